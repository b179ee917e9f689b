#!/usr/bin/env bash
# Runs the program on this machine and under an emulator of an x86-64 CPU
# without AVX-512, on a decryption of numerals and an encryption of a text
# long enough for the vector kernels of both commands, and checks that the
# two write the same: a program that chose its AVX-512 kernels on a CPU
# without them would die there of an illegal instruction.
#
#   check_without_avx512.sh VALDREN EMULATOR...
#
# for example: check_without_avx512.sh build/valdren qemu-x86_64 -cpu Haswell
set -euo pipefail
if [ "$#" -lt 2 ]; then
  echo "usage: $0 VALDREN EMULATOR..." >&2
  exit 2
fi
valdren=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# 400 numerals of 1 to 15 digits one space apart, and 2000 bytes of text.
awk 'BEGIN {
  printf "decrypt\n"
  value = 1
  for (n = 0; n < 400; ++n) {
    value = (value * 75 + 74) % 65537
    digits = ""
    for (v = value % 32768; v > 0; v = int(v / 2)) digits = (v % 2) digits
    printf "%s ", (digits == "" ? "0" : digits)
  }
  printf "\n+ 3\nencrypt\n+ 1000\n"
  for (n = 0; n < 2000; ++n) printf "%c", 32 + n % 95
  printf "\nexit\n"
}' >"$work/input"

run() {
  local status=0
  "$@" <"$work/input" >"$work/out" 2>"$work/err" || status=$?
  echo "$status" >>"$work/out"
}

run "$valdren"
if [ "$(tail -n 1 "$work/out")" != 0 ]; then
  echo "The program ended with status $(tail -n 1 "$work/out") on this machine" >&2
  exit 1
fi
mv "$work/out" "$work/native.out" && mv "$work/err" "$work/native.err"
run "$@" "$valdren"
# The emulator's own warnings about the CPU it stands for are not the
# program's.
grep -v "^$(basename "$1"): " "$work/err" >"$work/emulated.err" || true
if ! cmp -s "$work/native.out" "$work/out" || ! cmp -s "$work/native.err" "$work/emulated.err"; then
  echo "Under $* the program writes otherwise than on this machine (its status last):" >&2
  diff "$work/native.out" "$work/out" | head -n 5 >&2 || true
  diff "$work/native.err" "$work/emulated.err" | head -n 5 >&2 || true
  exit 1
fi
echo "Under $* the program decrypts and encrypts as on this machine"
