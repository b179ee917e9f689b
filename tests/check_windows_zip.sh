#!/bin/sh
# Unpacks the Windows zip into an empty folder, checks that it holds
# valdren.exe with no DLL beside it and its documents with CR LF line ends,
# and holds the README's session with it under wine, which must write what
# the Linux build writes, with CR LF line ends; then runs the cmd examples
# of the Windows users' README there.
# Usage: check_windows_zip.sh PACKAGE.zip LINUX_VALDREN [WINE]
set -eu
package=$(realpath "$1")
native=$2
wine=${3:-wine64}
# The mingw test preset's prefix unless the caller names one: never ~/.wine.
WINEPREFIX=${WINEPREFIX:-$PWD/build-mingw/wine}
export WINEPREFIX
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
mkdir "$folder/unpacked"
(cd "$folder/unpacked" && unzip -q "$package")
program=$(find "$folder/unpacked" -name valdren.exe)
test -n "$program" || { echo "no valdren.exe in the zip"; exit 1; }
if find "$folder/unpacked" -iname '*.dll' | grep -q .; then
  echo "the zip holds DLLs: valdren.exe should need none"
  exit 1
fi
for document in README.md README-windows.txt LICENSE.txt CHANGELOG.md; do
  file=$(find "$folder/unpacked" -name "$document")
  test -n "$file" || { echo "no $document in the zip"; exit 1; }
  if grep -q "$(printf '[^\r]$')" "$file"; then
    echo "$document has lines that don't end in CR LF"
    exit 1
  fi
done

session='encrypt\n+ 3\nabc\ndecrypt\n1100100 1100101 1100110 \n+ 3\nexit\n'
printf "$session" | "$native" | sed 's/$/\r/' >"$folder/expected"
(cd "$(dirname "$program")" && printf "$session" | "$wine" ./valdren.exe) >"$folder/written"
cmp "$folder/expected" "$folder/written"
echo "The Windows zip's valdren.exe holds the session under wine"
python3 "$(dirname "$0")/check_windows_readme.py" "$(dirname "$program")" "$wine"
