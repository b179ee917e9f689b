#!/bin/sh
# Installs the build into a fresh prefix and checks that the program and its
# manual page land where a user looks for them, and that the README's
# uninstall command leaves nothing behind.
# Any words after the build are the command that runs the built program,
# such as a cross build's emulator.
set -eu
cmake_command=$1
build=$2
shift 2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
"$cmake_command" --install "$build" --prefix "$prefix" >/dev/null
test -x "$prefix/bin/valdren" || { echo "no bin/valdren under the prefix"; exit 1; }
manual=$(find "$prefix" -path '*/man1/valdren.1*' | head -n 1)
test -n "$manual" || { echo "no man1/valdren.1 under the prefix"; exit 1; }
MANPATH="$prefix/share/man" man -w valdren >/dev/null || { echo "man doesn't find the page"; exit 1; }
printf 'exit\n' | "$@" "$prefix/bin/valdren" | tail -n 1 | grep -qx 'Bye~'
# The README's uninstall command, with the prefix's manifest.
manifest=$build/install_manifest.txt
mkdir "$prefix/kept"  # a folder of the user's, which stays
xargs rm -f < "$manifest" && xargs -n 1 dirname < "$manifest" | sort -u | xargs rmdir -p 2>/dev/null || true
left=$(cd "$prefix" && find . -mindepth 1 ! -name kept)
test -z "$left" || { echo "uninstalling left behind: $left"; exit 1; }
