# Cross build for 64-bit Windows with Debian's mingw-w64:
#   cmake -S . -B build/win64 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
# CTest runs the executables under Wine (wine64); the environment chooses the Wine prefix.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TER_PICK_MINGW_PREFIX x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)

find_program(TER_PICK_WINE wine)
if(TER_PICK_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${TER_PICK_WINE})
endif()
