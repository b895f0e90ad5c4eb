# Installation.
#
# "cmake --install" lays out the program, the national classifier, its manual in English and
# in Russian, icon and desktop entry, the example callers, and the licence and changelog in
# the documentation directory. The Debian package (debian/) is laid out by the same rules;
# debhelper then compresses the manuals and changelogs and puts the licence in copyright.

set(data_dir ${PROJECT_SOURCE_DIR}/data)
configure_file(${data_dir}/ter_pick.1.in ${PROJECT_BINARY_DIR}/ter_pick.1 @ONLY)
# The Russian manual, installed under the same name in man/ru/man1.
configure_file(${data_dir}/ter_pick.ru.1.in ${PROJECT_BINARY_DIR}/ru/ter_pick.1 @ONLY)

install(TARGETS ter_pick RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)
install(FILES ${data_dir}/ter_pick.svg DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps
        COMPONENT program)
install(FILES ${data_dir}/ter_pick.desktop DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications COMPONENT program)
install(PROGRAMS ${PROJECT_SOURCE_DIR}/examples/call_ter_pick.sh ${PROJECT_SOURCE_DIR}/examples/call_ter_pick_print.sh
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples COMPONENT program)
# The batch file is for Windows users reading the documentation; it is not run here.
install(FILES ${PROJECT_SOURCE_DIR}/examples/call_ter_pick.bat DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples
        COMPONENT program)
# The national classifier, where the program looks for it relative to itself
# (datafiles/shippedclassifier.h).
if(TER_PICK_SHIP_CLASSIFIER)
    install(FILES ${TER_PICK_SHIPPED_CLASSIFIER} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/ter-pick COMPONENT program)
endif()

install(FILES ${PROJECT_BINARY_DIR}/ter_pick.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT docs)
install(FILES ${PROJECT_BINARY_DIR}/ru/ter_pick.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/ru/man1 COMPONENT docs)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/CHANGELOG.md DESTINATION ${CMAKE_INSTALL_DOCDIR}
        COMPONENT docs)
