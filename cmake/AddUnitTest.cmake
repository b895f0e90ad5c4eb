# add_unit_test(NAME name SOURCES ... LIBS ... [QT])
# Declares a test executable and registers it with CTest. QT tests run on the
# offscreen platform with no desktop theme, a private HOME and a private runtime
# directory (mode 0700, as Qt requires of one).
function(add_unit_test)
    cmake_parse_arguments(ARG "QT" "NAME" "SOURCES;LIBS" ${ARGN})
    add_executable(${ARG_NAME} ${ARG_SOURCES})
    target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS})
    add_test(NAME ${ARG_NAME} COMMAND ${ARG_NAME})
    if(ARG_QT)
        set(home ${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}.home)
        set(runtime ${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}.runtime)
        file(MAKE_DIRECTORY ${home} ${runtime})
        file(CHMOD ${runtime} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
        set_tests_properties(${ARG_NAME} PROPERTIES ENVIRONMENT
            "QT_QPA_PLATFORM=offscreen;QT_QPA_PLATFORMTHEME=;HOME=${home};XDG_RUNTIME_DIR=${runtime};ASAN_OPTIONS=detect_leaks=0")
    endif()
endfunction()
