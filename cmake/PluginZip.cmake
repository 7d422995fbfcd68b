# The plug-in for people who have the host: Chromabind.dlu, the host core library it
# imports, a README saying where it goes and the licence, in
# Chromabind-VERSION-win32.zip at the top of the build tree.
set(CHROMABIND_ZIP_NAME Chromabind-${PROJECT_VERSION}-win32)
set(CHROMABIND_ZIP ${CMAKE_BINARY_DIR}/${CHROMABIND_ZIP_NAME}.zip)
set(stage ${CMAKE_BINARY_DIR}/plugin-zip)
set(folder ${stage}/${CHROMABIND_ZIP_NAME})

# "4, 0, 0, 16", as the version resource's texts give it.
set(CHROMABIND_VERSION_TEXT
    "${PROJECT_VERSION_MAJOR}, ${PROJECT_VERSION_MINOR}, ${PROJECT_VERSION_PATCH}, ${PROJECT_VERSION_TWEAK}")
# Notepad of the Windows versions the host runs on shows LF-only text on one line.
configure_file(${CHROMABIND_ROOT}/packaging/windows/README.txt.in
               ${CMAKE_BINARY_DIR}/generated/plugin-zip/README.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(${CHROMABIND_ROOT}/LICENSE
               ${CMAKE_BINARY_DIR}/generated/plugin-zip/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)

add_custom_command(OUTPUT ${CHROMABIND_ZIP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:chromabind_plugin> $<TARGET_FILE:hostcore>
          ${CMAKE_BINARY_DIR}/generated/plugin-zip/README.txt
          ${CMAKE_BINARY_DIR}/generated/plugin-zip/LICENSE.txt ${folder}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${CHROMABIND_ZIP}
  COMMAND ${CMAKE_COMMAND} -E chdir ${stage}
          ${CMAKE_COMMAND} -E tar cf ${CHROMABIND_ZIP} --format=zip ${CHROMABIND_ZIP_NAME}
  DEPENDS chromabind_plugin hostcore ${CMAKE_BINARY_DIR}/generated/plugin-zip/README.txt
          ${CMAKE_BINARY_DIR}/generated/plugin-zip/LICENSE.txt
  COMMENT "Packing ${CHROMABIND_ZIP_NAME}.zip"
  VERBATIM)
add_custom_target(plugin_zip ALL DEPENDS ${CHROMABIND_ZIP})
