# Finds a GoogleTest source tree, for builds that compile GoogleTest themselves because
# no build of it for their target is installed (the Windows cross build). Debian's
# googletest package puts one in /usr/src/googletest; another is given with
#   -DGOOGLETEST_SOURCE_DIR=PATH
# Sets GoogleTestSources_FOUND and the cache path GOOGLETEST_SOURCE_DIR, the folder to
# add with add_subdirectory.

# Not below the cross build's find root: the sources are the build machine's.
find_path(GOOGLETEST_SOURCE_DIR
  NAMES googletest/src/gtest-all.cc
  PATHS /usr/src/googletest /usr/local/src/googletest
  DOC "GoogleTest source tree (the folder that holds googletest/ and CMakeLists.txt)"
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(GoogleTestSources
  REQUIRED_VARS GOOGLETEST_SOURCE_DIR
  REASON_FAILURE_MESSAGE "install Debian's googletest package or set GOOGLETEST_SOURCE_DIR")
