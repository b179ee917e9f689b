#!/bin/sh
# Fails if a source file outside the platform room includes a header of the
# operating system or tests which platform it is built for: those belong in
# src/platform_posix.cpp and src/platform_windows.cpp alone.
src=$1
found=$(grep -n -E '#[[:space:]]*include[[:space:]]*<(unistd|fcntl|poll|windows|io|direct|process|signal|pthread|dlfcn|termios)\.h>|#[[:space:]]*include[[:space:]]*<(sys|linux|mach)/|_WIN32|__linux__|__APPLE__|__unix__|__MINGW' \
  $(ls "$src"/*.h "$src"/*.cpp | grep -v -E '/platform_(posix|windows)\.cpp$'))
if [ -n "$found" ]; then
  printf '%s\n' "$found"
  exit 1
fi
