#!/bin/sh
# Starts one wine server that stays up for the Windows tests under wine, so
# that each program starts in tens of milliseconds rather than seconds, in
# the prefix that the mingw test preset uses. Stop it with
# `/usr/lib/wine/wineserver -k` (with the same WINEPREFIX).
# Usage: start_wine_server.sh [PREFIX]   (default: build-mingw/wine)
set -eu
wine_dir=/usr/lib/wine  # where Debian puts wine's programs, outside PATH
WINEPREFIX=$(realpath -m "${1:-build-mingw/wine}")
WINEDEBUG=-all
export WINEPREFIX WINEDEBUG
mkdir -p "$WINEPREFIX"
# Making a fresh prefix takes seconds, longer than listing a test program's
# tests may; it is made once, before anything runs in it.
"$wine_dir/wine64" wineboot --init </dev/null >/dev/null 2>&1
"$wine_dir/wineserver" -w
"$wine_dir/wineserver" -p
# The first program under the server starts wine's own services, which then
# hold whatever output that program had: a command that writes nowhere
# starts them, so that no test's output pipe stays open behind them.
"$wine_dir/wine64" cmd /c exit </dev/null >/dev/null 2>&1
