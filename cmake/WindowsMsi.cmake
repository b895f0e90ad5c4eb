# The 64-bit Windows build's default target also makes ter_pick-<version>-win64.msi, with
# msitools' wixl, from data/windows/ter_pick.wxs: ter_pick.exe, ter_pick.com, okato.spr and
# README.txt installed for all users in Program Files\ter_pick.
find_program(TER_PICK_WIXL wixl)

# An MSI of the given version in output, made by the target of that name.
function(ter_pick_windows_msi target version output)
    # wixl takes the files by the names the .wxs gives them, in the .wxs's folder.
    set(stage ${PROJECT_BINARY_DIR}/msi/${version})
    file(MAKE_DIRECTORY ${stage})
    add_custom_command(OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:ter_pick> $<TARGET_FILE:ter_pick_console>
                ${TER_PICK_SHIPPED_CLASSIFIER} ${TER_PICK_WINDOWS_README} ${PROJECT_SOURCE_DIR}/data/ter_pick.ico
                ${PROJECT_SOURCE_DIR}/data/windows/ter_pick.wxs ${stage}
        COMMAND ${TER_PICK_WIXL} -a x64 -D Version=${version} -o ${output} ter_pick.wxs
        WORKING_DIRECTORY ${stage}
        DEPENDS ter_pick ter_pick_console ${TER_PICK_SHIPPED_CLASSIFIER} ${TER_PICK_WINDOWS_README}
                ${PROJECT_SOURCE_DIR}/data/ter_pick.ico ${PROJECT_SOURCE_DIR}/data/windows/ter_pick.wxs
        COMMENT "Packing ${output}"
        VERBATIM)
    add_custom_target(${target} ALL DEPENDS ${output})
endfunction()

if(CMAKE_SIZEOF_VOID_P EQUAL 8 AND TER_PICK_WIXL)
    set(TER_PICK_WINDOWS_MSI ${PROJECT_BINARY_DIR}/ter_pick-${PROJECT_VERSION}-win64.msi)
    ter_pick_windows_msi(windows_msi ${PROJECT_VERSION} ${TER_PICK_WINDOWS_MSI})
elseif(CMAKE_SIZEOF_VOID_P EQUAL 8)
    message(STATUS "wixl (Debian's package wixl) not found: no MSI")
endif()
