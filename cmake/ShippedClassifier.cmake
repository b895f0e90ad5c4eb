# The national classifier that comes with the program: data/okato/*.json converted at build
# time by the import itself into ${TER_PICK_SHIPPED_CLASSIFIER}.
#
# The converter runs on the build machine. A native build uses its own okato_import. A cross
# build cannot run what it builds (Wine would need a prefix of its own at build time), so it
# builds okato_import once more for the build machine, as a core-only project of these same
# sources in <build>/host-tools; TER_PICK_HOST_OKATO_IMPORT names a ready one instead.
set(TER_PICK_SHIPPED_CLASSIFIER ${PROJECT_BINARY_DIR}/data/okato.spr)
file(GLOB shipped_json CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data/okato/*.json)

if(NOT CMAKE_CROSSCOMPILING)
    set(host_import $<TARGET_FILE:okato_import>)
    set(host_import_target okato_import)
elseif(TER_PICK_HOST_OKATO_IMPORT)
    set(host_import ${TER_PICK_HOST_OKATO_IMPORT})
    set(host_import_target)
else()
    include(ExternalProject)
    set(host_dir ${PROJECT_BINARY_DIR}/host-tools)
    ExternalProject_Add(host_okato_import
        SOURCE_DIR ${PROJECT_SOURCE_DIR}
        BINARY_DIR ${host_dir}
        CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DTER_PICK_GUI=OFF -DTER_PICK_BUILD_TESTS=OFF
                   -DTER_PICK_SHIP_CLASSIFIER=OFF
        BUILD_COMMAND ${CMAKE_COMMAND} --build ${host_dir} --target okato_import
        BUILD_BYPRODUCTS ${host_dir}/src/okatoimport/okato_import
        INSTALL_COMMAND ""
        # Its own build decides what is out of date, as for any other source change.
        BUILD_ALWAYS ON)
    set(host_import ${host_dir}/src/okatoimport/okato_import)
    set(host_import_target host_okato_import ${host_import})
endif()

# Quiet unless it fails: the summary is of no use in a build log.
add_custom_command(OUTPUT ${TER_PICK_SHIPPED_CLASSIFIER}
    COMMAND ${CMAKE_COMMAND} -DIMPORT=${host_import} -DSOURCE=${PROJECT_SOURCE_DIR}/data/okato
            -DOUTPUT=${TER_PICK_SHIPPED_CLASSIFIER} -P ${PROJECT_SOURCE_DIR}/cmake/RunImport.cmake
    DEPENDS ${shipped_json} ${host_import_target} ${PROJECT_SOURCE_DIR}/cmake/RunImport.cmake
    COMMENT "Converting the national classifier (data/okato) into okato.spr"
    VERBATIM)
add_custom_target(shipped_classifier ALL DEPENDS ${TER_PICK_SHIPPED_CLASSIFIER})
