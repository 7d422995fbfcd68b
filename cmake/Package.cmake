# Packages: the command as a Debian package (cpack in the native tree), the plug-in as
# a zip (a target of the Windows tree, built with everything else).
if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/PluginZip.cmake)
  return()
endif()
if(NOT TARGET chromabind)
  return()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME chromabind)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the Chromabind developers")
set(CPACK_PACKAGE_CONTACT "the Chromabind developers <chromabind@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "materials for CAD drawings by the ACI numbers of their wire colours")
set(CPACK_PACKAGE_DESCRIPTION
    "chromabind gives the objects of a scene file the materials that an ACI\n\
Material Table names for the ACI numbers of their wire colours, as the\n\
Chromabind utility plug-in does in its 3D host, and helps to check and draft\n\
such tables.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://www.example.org/chromabind")
set(CPACK_RESOURCE_FILE_LICENSE ${CHROMABIND_ROOT}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Only the command's files, whatever else the build tree would install.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};Chromabind;command;/")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps (package dpkg-dev) names the libraries the program links, with the
# versions its symbols need.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS bash-completion)

include(CPack)
