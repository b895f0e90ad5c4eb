# Cross build for 32-bit Windows with Debian's mingw-w64:
#   cmake -S . -B build/win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake
# It builds only: running the tests needs a 32-bit Wine (wine32:i386), which 64-bit Debian
# does not have unless the i386 architecture is added. With it, CTest runs them under Wine.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(TER_PICK_MINGW_PREFIX i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)

if(EXISTS /usr/lib/wine/wine)
    set(CMAKE_CROSSCOMPILING_EMULATOR /usr/lib/wine/wine)
endif()
