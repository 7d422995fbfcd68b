# nlohmann-json for the cross build: the Debian package's headers, reached through a
# folder that holds nothing else, so that mingw's own C headers stay first.
if(NOT TARGET nlohmann_json::nlohmann_json)
  set(_nlohmann_include ${CMAKE_BINARY_DIR}/mingw-include)
  if(NOT EXISTS ${_nlohmann_include}/nlohmann)
    file(MAKE_DIRECTORY ${_nlohmann_include})
    file(CREATE_LINK /usr/include/nlohmann ${_nlohmann_include}/nlohmann SYMBOLIC)
  endif()
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES ${_nlohmann_include})
  unset(_nlohmann_include)
endif()
set(nlohmann_json_FOUND TRUE)
