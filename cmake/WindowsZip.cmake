# The Windows build's default target also makes ter_pick-<version>-win64.zip (win32 for a
# 32-bit build): a folder of that name holding ter_pick.exe, its console companion
# ter_pick.com, the national classifier okato.spr beside them, where the program looks for
# it, README.txt (cmake/WindowsReadme.cmake) and the example batch caller in examples/.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(zip_name ter_pick-${PROJECT_VERSION}-win64)
else()
    set(zip_name ter_pick-${PROJECT_VERSION}-win32)
endif()
set(zip_stage ${PROJECT_BINARY_DIR}/zip)
# README.txt, for the zip and the MSI.
set(TER_PICK_WINDOWS_README ${PROJECT_BINARY_DIR}/README.txt)
add_custom_command(OUTPUT ${TER_PICK_WINDOWS_README}
    COMMAND ${CMAKE_COMMAND} -DREADME=${PROJECT_SOURCE_DIR}/README.md -DOUTPUT=${TER_PICK_WINDOWS_README}
            -DVERSION=${PROJECT_VERSION} -P ${PROJECT_SOURCE_DIR}/cmake/WindowsReadme.cmake
    DEPENDS ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/cmake/WindowsReadme.cmake
    COMMENT "Writing README.txt"
    VERBATIM)
set(TER_PICK_WINDOWS_ZIP ${PROJECT_BINARY_DIR}/${zip_name}.zip)
file(MAKE_DIRECTORY ${zip_stage})
add_custom_command(OUTPUT ${TER_PICK_WINDOWS_ZIP}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${zip_stage}/${zip_name}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${zip_stage}/${zip_name}/examples
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:ter_pick> $<TARGET_FILE:ter_pick_console> ${TER_PICK_SHIPPED_CLASSIFIER} ${zip_stage}/${zip_name}
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/examples/call_ter_pick.bat ${zip_stage}/${zip_name}/examples
    COMMAND ${CMAKE_COMMAND} -E copy ${TER_PICK_WINDOWS_README} ${zip_stage}/${zip_name}
    COMMAND ${CMAKE_COMMAND} -E tar cf ${TER_PICK_WINDOWS_ZIP} --format=zip ${zip_name}
    WORKING_DIRECTORY ${zip_stage}
    DEPENDS ter_pick ter_pick_console ${TER_PICK_SHIPPED_CLASSIFIER} ${TER_PICK_WINDOWS_README}
            ${PROJECT_SOURCE_DIR}/examples/call_ter_pick.bat
    COMMENT "Packing ${zip_name}.zip"
    VERBATIM)
add_custom_target(windows_zip ALL DEPENDS ${TER_PICK_WINDOWS_ZIP})
