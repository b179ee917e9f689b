#!/bin/sh
# Runs the README's install and uninstall commands with a home folder of
# their own, and checks that the program and its manual page land where a
# user looks for them, and that uninstalling leaves nothing behind but what
# was there before: a home that holds nothing else stays, empty, and so does
# a ~/.local/bin that was empty before.
set -eu
cmake_command=$1
build=$2
readme=$3
# Any words after those are the command that runs the built program, such
# as a cross build's emulator.
shift 3
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT

# The README's two commands, run on this build with this cmake.
install_command=$(grep '^    for d in .*cmake --install' "$readme" | sed 's/^    //')
uninstall_command=$(grep '^    xargs rm -f < build-program/install_manifest.txt' "$readme" | sed 's/^    //')
test -n "$install_command" && test -n "$uninstall_command" || { echo "no commands in $readme"; exit 1; }
run_from_readme() {
  (cd "$build/.." && HOME=$home && export HOME &&
   eval "$(printf '%s\n' "$1" | sed "s#build-program#$build#g; s#cmake --install#\"$cmake_command\" --install#")")
}

# Any words given are the command that runs the installed program.
check_installed() {
  prefix=$home/.local
  test -x "$prefix/bin/valdren" || { echo "no bin/valdren under ~/.local"; exit 1; }
  manual=$(find "$prefix" -path '*/man1/valdren.1*' | head -n 1)
  test -n "$manual" || { echo "no man1/valdren.1 under ~/.local"; exit 1; }
  MANPATH="$prefix/share/man" man -w valdren >/dev/null || { echo "man doesn't find the page"; exit 1; }
  printf 'exit\n' | "$@" "$prefix/bin/valdren" | tail -n 1 | grep -qx 'Bye~'
}

# What the home holds, one path a line.
holds() {
  (cd "$home" && find . -mindepth 1 | sort)
}

# A home that holds nothing: it stays, and holds nothing again.
run_from_readme "$install_command" >/dev/null
check_installed "$@"
run_from_readme "$uninstall_command"
test -d "$home" || { echo "uninstalling removed the home folder"; exit 1; }
left=$(holds)
test -z "$left" || { echo "uninstalling left behind: $left"; exit 1; }

# A home with an empty ~/.local/bin, and a folder of the user's beside the
# install's: both stay.
mkdir -p "$home/.local/bin" "$home/.local/share/kept"
before=$(holds)
run_from_readme "$install_command" >/dev/null
check_installed "$@"
run_from_readme "$uninstall_command"
after=$(holds)
test "$before" = "$after" || { echo "uninstalling changed the home: $before / $after"; exit 1; }
