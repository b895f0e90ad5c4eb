# Cross build for 64-bit Windows with Debian's mingw-w64:
#   cmake -S . -B build/win64 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
#
# The -posix compilers: their libstdc++ has std::thread and std::mutex (on winpthreads), which
# the tests use; the -win32 ones of GCC 12 lack them. Everything is linked statically (the C++
# runtime, libgcc and winpthreads too), so an executable needs only Windows' own DLLs.
# CTest runs the executables under Wine; the environment chooses the Wine prefix.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TER_PICK_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TER_PICK_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TER_PICK_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${TER_PICK_MINGW_PREFIX}-windres)
find_program(CMAKE_OBJDUMP ${TER_PICK_MINGW_PREFIX}-objdump REQUIRED)

# Libraries and headers of the target only; programs of the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${TER_PICK_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

find_program(TER_PICK_WINE wine)
if(TER_PICK_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${TER_PICK_WINE})
endif()
