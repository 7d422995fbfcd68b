# What makes a release: the version in the programs, install rules and packages.
include(${CMAKE_CURRENT_LIST_DIR}/Version.cmake)
if(TARGET chromabind)
  target_link_libraries(chromabind PRIVATE chromabind_version)
endif()
include(${CMAKE_CURRENT_LIST_DIR}/Install.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/Package.cmake)
