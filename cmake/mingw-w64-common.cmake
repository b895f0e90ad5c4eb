# What the mingw-w64 toolchain files share; they set TER_PICK_MINGW_PREFIX and
# CMAKE_SYSTEM_PROCESSOR first.
#
# The -posix compilers: their libstdc++ has std::thread and std::mutex (on winpthreads), which
# the tests use; the -win32 ones of GCC 12 lack them. Everything is linked statically (the C++
# runtime, libgcc and winpthreads too), so an executable needs only Windows' own DLLs.
set(CMAKE_SYSTEM_NAME Windows)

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
