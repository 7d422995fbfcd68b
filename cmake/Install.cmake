# `cmake --install` of the command: the program, its manual page, bash completion,
# licence and examples. Everything goes into the component "command", the one the
# Debian package holds, so that no library installing itself can slip into it.
if(NOT TARGET chromabind)
  return()
endif()
include(GNUInstallDirs)

set(CHROMABIND_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/chromabind)
install(TARGETS chromabind RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT command)
# The page's footer names the version.
set(CHROMABIND_MANUAL_PAGE ${CMAKE_BINARY_DIR}/generated/man/chromabind.1)
configure_file(${CHROMABIND_ROOT}/docs/chromabind.1.in ${CHROMABIND_MANUAL_PAGE} @ONLY)
# Installed compressed, as Debian keeps manual pages; -n leaves name and time out, so
# the same page gives the same bytes.
add_custom_command(OUTPUT ${CHROMABIND_MANUAL_PAGE}.gz
  COMMAND gzip -9nc ${CHROMABIND_MANUAL_PAGE} > ${CHROMABIND_MANUAL_PAGE}.gz
  DEPENDS ${CHROMABIND_MANUAL_PAGE}
  COMMENT "Compressing the manual page")
add_custom_target(manual_page ALL DEPENDS ${CHROMABIND_MANUAL_PAGE}.gz)
install(FILES ${CHROMABIND_MANUAL_PAGE}.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT command)
install(FILES ${CHROMABIND_ROOT}/packaging/chromabind.bash
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
        RENAME chromabind COMPONENT command)
install(FILES ${CHROMABIND_ROOT}/README.md DESTINATION ${CHROMABIND_DOC_DIR}
        COMPONENT command)
# Debian looks for a package's licence under this name; elsewhere it reads as well.
install(FILES ${CHROMABIND_ROOT}/LICENSE DESTINATION ${CHROMABIND_DOC_DIR}
        RENAME copyright COMPONENT command)
install(DIRECTORY ${CHROMABIND_ROOT}/examples/ DESTINATION ${CHROMABIND_DOC_DIR}/examples
        COMPONENT command)
