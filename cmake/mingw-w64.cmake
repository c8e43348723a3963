# Cross build for Windows with Debian's MinGW-w64 (POSIX threads flavour,
# so std::thread and std::mutex work), for the processor that the toolchain
# file including this one sets: mingw-w64-x86_64.cmake (64-bit Windows) or
# mingw-w64-i686.cmake (32-bit Windows), e.g.
#   cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
# The C and C++ runtimes and winpthread are linked statically, so that the
# executables need no DLL beyond the system's. The project runs the programs
# it builds (payload generator, tests) under Wine of the same width
# (cmake/wine.sh).
set(CMAKE_SYSTEM_NAME Windows)

set(triple ${CMAKE_SYSTEM_PROCESSOR}-w64-mingw32)
set(CMAKE_C_COMPILER ${triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
set(CMAKE_RC_COMPILER ${triple}-windres)

# Headers and libraries (zlib from libz-mingw-w64-dev, which has both
# architectures') come from the MinGW tree only; programs run at build time
# come from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The static zlib, not the import library of zlib1.dll.
set(ZLIB_USE_STATIC_LIBS ON)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
