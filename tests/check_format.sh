#!/bin/sh
# Fails if a tracked C++ file is laid out otherwise than .clang-format says,
# naming each place, so that the quick loop finds what CI's check would.
git=$1
clang_format=$2
cd "$3" || exit 1
"$git" ls-files -z '*.cpp' '*.h' | xargs -0 "$clang_format" --dry-run -Werror
