# Installation and the Debian package.
#
# "cmake --install" lays out the program, the national classifier, its manual in English and
# in Russian, icon and desktop entry, the example callers, and the licence and changelog in
# the documentation directory. The Debian package takes the same files but carries, in
# place of the plain documents, what Debian's policy asks for: copyright, changelog.gz and
# compressed manuals.

set(data_dir ${PROJECT_SOURCE_DIR}/data)
set(debian_docs ${PROJECT_BINARY_DIR}/debian-docs)
configure_file(${data_dir}/ter_pick.1.in ${PROJECT_BINARY_DIR}/ter_pick.1 @ONLY)
# The Russian manual, installed under the same name in man/ru/man1.
configure_file(${data_dir}/ter_pick.ru.1.in ${PROJECT_BINARY_DIR}/ru/ter_pick.1 @ONLY)

# Compressed as Debian's own tools do: best compression, no name or time in the header.
find_program(GZIP_PROGRAM gzip REQUIRED)
add_custom_command(
    OUTPUT ${debian_docs}/changelog.gz ${debian_docs}/ter_pick.1.gz ${debian_docs}/ru/ter_pick.1.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${debian_docs}/ru
    COMMAND ${CMAKE_COMMAND} -E copy ${data_dir}/debian/changelog ${PROJECT_BINARY_DIR}/ter_pick.1 ${debian_docs}
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_BINARY_DIR}/ru/ter_pick.1 ${debian_docs}/ru
    COMMAND ${GZIP_PROGRAM} -9nf ${debian_docs}/changelog ${debian_docs}/ter_pick.1 ${debian_docs}/ru/ter_pick.1
    DEPENDS ${data_dir}/debian/changelog ${PROJECT_BINARY_DIR}/ter_pick.1 ${PROJECT_BINARY_DIR}/ru/ter_pick.1
    VERBATIM)
add_custom_target(debian_docs ALL
                  DEPENDS ${debian_docs}/changelog.gz ${debian_docs}/ter_pick.1.gz ${debian_docs}/ru/ter_pick.1.gz)

# Both layouts.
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

# The plain layout only.
install(FILES ${PROJECT_BINARY_DIR}/ter_pick.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT docs)
install(FILES ${PROJECT_BINARY_DIR}/ru/ter_pick.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/ru/man1 COMPONENT docs)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/CHANGELOG.md DESTINATION ${CMAKE_INSTALL_DOCDIR}
        COMPONENT docs)

# The Debian package only.
install(FILES ${debian_docs}/ter_pick.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT debian
        EXCLUDE_FROM_ALL)
install(FILES ${debian_docs}/ru/ter_pick.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/ru/man1 COMPONENT debian
        EXCLUDE_FROM_ALL)
install(FILES ${data_dir}/debian/copyright ${debian_docs}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR}
        COMPONENT debian EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ter-pick)
set(CPACK_PACKAGE_VENDOR "The ter_pick developers")
set(CPACK_PACKAGE_CONTACT "The ter_pick developers <ter-pick@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "lookup tool for the Russian OKATO classifier")
set(CPACK_PACKAGE_DESCRIPTION [=[
ter_pick lets the user of another program choose an entry of OKATO, the Russian
classifier of administrative-territorial objects. The calling program starts it
in its working directory, optionally with a region code; the user narrows the
region's entries by district and text, orders them by name or code, searches
and chooses. The code, the name and the district's name of the choice are
written in Windows-1251 to Sel_ok.prm in that directory for the caller to read.]=])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL program debian)
set(CPACK_DEBIAN_PACKAGE_NAME ter-pick)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# As dpkg-deb compresses by default: the shipped classifier adds 1.1 MB so, 1.8 MB with gzip.
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# The layout's fonts map to Liberation, whose metrics its fixed places are made for: without
# it another family takes their place and captions are cut off. CPack puts it before the
# libraries dpkg-shlibdeps finds. Qt's translations put its own texts in Russian.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
