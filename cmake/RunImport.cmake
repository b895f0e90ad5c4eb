# cmake -DIMPORT=okato_import -DSOURCE=dir -DOUTPUT=file -P RunImport.cmake
# Runs the import, showing its messages only when it fails.
get_filename_component(output_dir ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${output_dir})
execute_process(COMMAND ${IMPORT} ${SOURCE} --output ${OUTPUT}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "The import of ${SOURCE} failed (${status}):\n${out}${err}")
endif()
