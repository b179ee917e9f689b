# Builds for 32-bit x86 Linux with Debian's cross compiler, so that the
# program and its tests are built and checked where size_t and pointers are
# 32 bits wide and the address space is 4 GiB. An x86-64 kernel runs what it
# builds directly, with the 32-bit C library of libc6-i386 beside it.
# Debian: g++-i686-linux-gnu libc6-i386.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(CMAKE_C_COMPILER i686-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER i686-linux-gnu-g++)

set(VALDREN_I686_SYSROOT /usr/i686-linux-gnu)
set(CMAKE_FIND_ROOT_PATH ${VALDREN_I686_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
