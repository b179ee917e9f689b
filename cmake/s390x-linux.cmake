# Builds for 64-bit IBM Z Linux with Debian's cross compiler, and runs what
# it builds under qemu, so that the program and its tests are built and
# checked on a big-endian CPU from an x86 machine. Debian:
# g++-s390x-linux-gnu qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR s390x)

set(CMAKE_C_COMPILER s390x-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER s390x-linux-gnu-g++)

set(VALDREN_S390X_SYSROOT /usr/s390x-linux-gnu)
set(CMAKE_FIND_ROOT_PATH ${VALDREN_S390X_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Linked against the cross compiler's own libraries, which qemu finds
# under the sysroot that -L names.
find_program(VALDREN_QEMU NAMES qemu-s390x qemu-s390x-static REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${VALDREN_QEMU} -L ${VALDREN_S390X_SYSROOT})
