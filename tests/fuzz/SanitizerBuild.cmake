# Initial cache of the checking build: clang, AddressSanitizer and UndefinedBehaviorSanitizer,
# the fuzzers, warnings as errors and assertions on. Used by tools/check-sanitize and
# tools/fuzz-long: cmake -C tests/fuzz/SanitizerBuild.cmake -S . -B DIR
set(CMAKE_CXX_COMPILER clang++-14 CACHE STRING "" FORCE)
set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "" FORCE)
# No NDEBUG: the assertions are part of what is checked.
set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O1 -g" CACHE STRING "" FORCE)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON CACHE BOOL "" FORCE)
set(CHROMABIND_SANITIZE ON CACHE BOOL "" FORCE)
set(CHROMABIND_FUZZ ON CACHE BOOL "" FORCE)
set(CHROMABIND_WERROR ON CACHE BOOL "" FORCE)
