# Builds for 64-bit Windows with MinGW-w64 on Linux, and runs what it builds
# (the tests) under wine. Debian: g++-mingw-w64-x86-64-posix, and wine64 for
# the tests.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The tests run under wine, the program alone needs none. Wine runs in the
# build's own prefix, the one tests/start_wine_server.sh makes, so that
# nothing is made in ~/.wine. Debian puts wine64 outside PATH.
if(NOT DEFINED BUILD_TESTING OR BUILD_TESTING)
  find_program(VALDREN_WINE NAMES wine64 wine PATHS /usr/lib/wine REQUIRED)
  set(CMAKE_CROSSCOMPILING_EMULATOR env WINEDEBUG=-all WINEPREFIX=${CMAKE_BINARY_DIR}/wine ${VALDREN_WINE})
endif()
