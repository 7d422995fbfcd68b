# The release's version, written once in project(), and the commit a checkout was
# configured at, for `chromabind --version`. (The plug-in's resources take the
# version from plugin/PluginVersion.h.in.)
#   #include "version/Version.h"

# A source tree unpacked inside some other repository must not take that one's commit.
set(CHROMABIND_COMMIT "")
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --show-toplevel --short HEAD
                  WORKING_DIRECTORY ${CHROMABIND_ROOT}
                  OUTPUT_VARIABLE checkout OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE status ERROR_QUIET)
  if(status EQUAL 0)
    string(REPLACE "\n" ";" checkout "${checkout}")
    list(GET checkout 0 toplevel)
    file(REAL_PATH "${toplevel}" toplevel)
    file(REAL_PATH "${CHROMABIND_ROOT}" source)
    if(toplevel STREQUAL source)
      list(GET checkout 1 CHROMABIND_COMMIT)
      # A new commit or checkout moves HEAD's log: configure again to take it up.
      execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --path-format=absolute
                              --git-path logs/HEAD
                      WORKING_DIRECTORY ${CHROMABIND_ROOT}
                      OUTPUT_VARIABLE head_log OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
      if(EXISTS "${head_log}")
        set_property(DIRECTORY ${CHROMABIND_ROOT} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                     "${head_log}")
      endif()
    endif()
  endif()
endif()

configure_file(${CMAKE_CURRENT_LIST_DIR}/Version.h.in
               ${CMAKE_BINARY_DIR}/generated/version/Version.h @ONLY)
add_library(chromabind_version INTERFACE)
target_include_directories(chromabind_version INTERFACE ${CMAKE_BINARY_DIR}/generated)
