# add_unit_test(NAME name SOURCES ... LIBS ... [QT] [PREFIX dir])
# Declares a test executable and registers it with CTest. QT tests run on the
# offscreen platform with no desktop theme, a private HOME and a private runtime
# directory (mode 0700, as Qt requires of one). With PREFIX the executable is copied to
# dir/bin after each build and runs from there, as an installed program would.
function(add_unit_test)
    cmake_parse_arguments(ARG "QT" "NAME;PREFIX" "SOURCES;LIBS" ${ARGN})
    add_executable(${ARG_NAME} ${ARG_SOURCES})
    target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS})
    if(ARG_PREFIX)
        add_custom_command(TARGET ${ARG_NAME} POST_BUILD
            COMMAND ${CMAKE_COMMAND} -E make_directory ${ARG_PREFIX}/bin
            COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${ARG_NAME}> ${ARG_PREFIX}/bin/)
        add_test(NAME ${ARG_NAME} COMMAND ${ARG_PREFIX}/bin/$<TARGET_FILE_NAME:${ARG_NAME}>)
    else()
        add_test(NAME ${ARG_NAME} COMMAND ${ARG_NAME})
    endif()
    if(ARG_QT)
        set(home ${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}.home)
        set(runtime ${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}.runtime)
        file(MAKE_DIRECTORY ${home} ${runtime})
        file(CHMOD ${runtime} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
        set_tests_properties(${ARG_NAME} PROPERTIES ENVIRONMENT
            "QT_QPA_PLATFORM=offscreen;QT_QPA_PLATFORMTHEME=;HOME=${home};XDG_RUNTIME_DIR=${runtime};ASAN_OPTIONS=detect_leaks=0")
    endif()
endfunction()
