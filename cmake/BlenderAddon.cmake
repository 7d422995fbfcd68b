# The Blender add-on as Blender installs it: the folder chromabind/ with the add-on's
# files (blender/) and the core's Python module, in build/blender/ for the tests, and
# packed as Chromabind-VERSION-blender-pyXY-ARCH.zip at the top of the build tree for
# Blender's add-on preferences (Install...).
if(NOT TARGET chromabind_python)
  return()
endif()

set(addon_dir ${CMAKE_BINARY_DIR}/blender/chromabind)
file(GLOB addon_sources CONFIGURE_DEPENDS ${CHROMABIND_ROOT}/blender/*.py)
set(addon_files)
foreach(source IN LISTS addon_sources)
  get_filename_component(name ${source} NAME)
  if(name STREQUAL "__init__.py")
    # The version is written once, in project(): bl_info takes it here.
    file(READ ${source} text)
    string(REPLACE "." ", " version_tuple ${PROJECT_VERSION})
    string(REGEX REPLACE "\"version\": \\([0-9, ]*\\)" "\"version\": (${version_tuple})"
           text "${text}")
    file(WRITE ${CMAKE_BINARY_DIR}/generated/blender/__init__.py "${text}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
    configure_file(${CMAKE_BINARY_DIR}/generated/blender/__init__.py ${addon_dir}/${name} COPYONLY)
  else()
    configure_file(${source} ${addon_dir}/${name} COPYONLY)
  endif()
  list(APPEND addon_files chromabind/${name})
endforeach()
configure_file(${CHROMABIND_ROOT}/LICENSE ${addon_dir}/LICENSE COPYONLY)
list(APPEND addon_files chromabind/LICENSE)

set(CHROMABIND_BLENDER_ZIP
    ${CMAKE_BINARY_DIR}/Chromabind-${PROJECT_VERSION}-blender-py${CHROMABIND_PYTHON_VERSION_TAG}-${CMAKE_SYSTEM_PROCESSOR}.zip)
# Named one by one: a Python that ran the add-on from here left its caches beside them.
add_custom_command(OUTPUT ${CHROMABIND_BLENDER_ZIP}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${CHROMABIND_BLENDER_ZIP}
  COMMAND ${CMAKE_COMMAND} -E chdir ${CMAKE_BINARY_DIR}/blender
          ${CMAKE_COMMAND} -E tar cf ${CHROMABIND_BLENDER_ZIP} --format=zip
          ${addon_files} chromabind/$<TARGET_FILE_NAME:chromabind_python>
  DEPENDS chromabind_python ${addon_sources} ${CHROMABIND_ROOT}/LICENSE
  COMMENT "Packing the Blender add-on"
  VERBATIM)
add_custom_target(blender_addon ALL DEPENDS ${CHROMABIND_BLENDER_ZIP})
