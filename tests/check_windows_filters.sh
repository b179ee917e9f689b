#!/bin/sh
# Runs the filters of the Windows build under wine as a user would, over
# files, files named in UTF-8, standard input and pipes, and holds each run
# against the Linux build's: the same standard output and standard error,
# but for the platform's line ends (decryption's bytes have none of their
# own), and the same exit status.
# Usage: check_windows_filters.sh LINUX_VALDREN WINDOWS_VALDREN [WINE]
set -eu
native=$(realpath "$1")
windows=$(realpath "$2")
wine=${3:-wine64}
# The mingw test preset's prefix unless the caller names one: never ~/.wine.
WINEPREFIX=${WINEPREFIX:-$PWD/build-mingw/wine}
WINEDEBUG=-all
# Wine hands the program its arguments as the locale encodes them.
LC_ALL=C.UTF-8
export WINEPREFIX WINEDEBUG LC_ALL
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder"

# Every byte, twice, and a CR LF; the same under a name in UTF-8; the
# numerals of it, and numerals apart by every white space.
perl -e 'print map { chr } 0 .. 255, 0 .. 255; print "\r\n"' >bytes.bin
cp bytes.bin "café 中文.txt"
"$native" encrypt +3 bytes.bin >numerals.txt 2>/dev/null
printf '1001011\t1101100\r\n100100\v10000\f1101 12 1101\n' >spaced.txt
mkdir folder
failures=0

run() {
  if [ "$1" = windows ]; then
    shift
    "$wine" "$windows" "$@"
  else
    shift
    "$native" "$@"
  fi
}

# The Linux build's text with the Windows build's line ends.
with_crlf() {
  perl -pe 's/\n/\r\n/g' "$1"
}

# Holds what the builds wrote, in BUILD.out and BUILD.err, and their
# statuses against each other; `translated` says whether standard output
# has line ends of the platform's.
compare() {
  what=$1
  translated=$2
  with_crlf native.err >expected.err
  if [ "$translated" = yes ]; then
    with_crlf native.out >expected.out
  else
    cp native.out expected.out
  fi
  if ! cmp -s expected.out windows.out || ! cmp -s expected.err windows.err ||
    [ "$(cat native.status)" != "$(cat windows.status)" ]; then
    echo "valdren $what: the Windows build differs (status $(cat windows.status), Linux $(cat native.status))"
    cmp expected.out windows.out || true
    cmp expected.err windows.err || true
    failures=$((failures + 1))
  fi
}

# Runs both builds with the arguments after `input`, a file for standard
# input, and `translated`, and compares what they did.
check() {
  input=$1
  translated=$2
  shift 2
  for build in native windows; do
    status=0
    run "$build" "$@" <"$input" >"$build.out" 2>"$build.err" || status=$?
    echo "$status" >"$build.status"
  done
  compare "$*" "$translated"
}

check /dev/null yes encrypt +3 bytes.bin
check /dev/null yes encrypt - 100 "café 中文.txt" bytes.bin
check bytes.bin yes encrypt +-5 -- "café 中文.txt" - bytes.bin
check /dev/null yes encrypt +3
check /dev/null no decrypt +3 numerals.txt
check numerals.txt no decrypt + 3 -
check /dev/null no decrypt -3 spaced.txt numerals.txt "café 中文.txt"
check /dev/null yes encrypt +3 missing.txt bytes.bin "missing 中文.txt" '*.txt'
check /dev/null no decrypt +3 folder numerals.txt
check /dev/null yes decrypt x3 numerals.txt
check /dev/null yes encrypt + 99999999999 bytes.bin
check /dev/null yes nonsense
check /dev/null yes --version
check /dev/null yes --help

# As check does, but with a pipe on either side of each build; the status
# is kept inside the pipe, as a pipe's own is its last command's.
check_piped() {
  input=$1
  translated=$2
  shift 2
  for build in native windows; do
    cat "$input" | {
      status=0
      run "$build" "$@" 2>"$build.err" || status=$?
      echo "$status" >"$build.status"
    } | cat >"$build.out"
  done
  compare "$* (piped)" "$translated"
}

check_piped bytes.bin yes encrypt +3
check_piped numerals.txt no decrypt +3

# The file that standard output adds to is no input. Under wine only a
# Windows program's handles know their file's volume, so cmd redirects
# the Windows build's output; wine's cmd won't redirect input from the
# same file, which the tests of the platform room cover instead.
cp "$windows" valdren.exe
for build in native windows; do
  printf 'abc' >adding.txt
  status=0
  if [ "$build" = windows ]; then
    "$wine" cmd /c "valdren.exe encrypt +3 bytes.bin adding.txt >> adding.txt 2> windows.err" ||
      status=$?
  else
    "$native" encrypt +3 bytes.bin adding.txt >>adding.txt 2>native.err || status=$?
  fi
  echo "$status" >"$build.status"
  tail -c +4 adding.txt >"$build.out"
done
compare "encrypt +3 bytes.bin adding.txt (adding to adding.txt)" yes

if [ "$failures" -ne 0 ]; then
  echo "$failures runs of the Windows build's filters differ from the Linux build's"
  exit 1
fi
echo "The Windows build's filters write what the Linux build's do, under wine"
