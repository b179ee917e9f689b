#!/usr/bin/env bash
# Runs a native build and a cross build of the program, the latter under an
# emulator, on the same inputs, and checks that each writes the same
# standard output and standard error, byte for byte, and exits with the same
# status: the dialogue fuzzer's seeds, and long inputs of both commands.
#
#   compare_with_emulated.sh NATIVE CROSS EMULATOR...
#
# for example: compare_with_emulated.sh build/valdren build-s390x/valdren
# qemu-s390x -L /usr/s390x-linux-gnu
set -euo pipefail
if [ "$#" -lt 3 ]; then
  echo "usage: $0 NATIVE CROSS EMULATOR..." >&2
  exit 2
fi
native=$1
cross=$2
shift 2
source_dir=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Each seed's first three bytes set up the fuzzer's run; the rest is
# standard input.
mkdir "$work/inputs"
for seed in "$source_dir"/fuzz/corpus/dialogue/*; do
  tail -c +4 "$seed" >"$work/inputs/seed_$(basename "$seed")"
done

# 300,000 random bytes but line feeds, encrypted under a key that keeps
# every code and one that loses some, which cross many of the program's
# input blocks and output chunks.
python3 - "$work/inputs" <<'EOF'
import random, sys
r = random.Random(3)
text = bytes(r.randrange(1, 256) for _ in range(300000)).replace(b'\n', b' ')
with open(sys.argv[1] + '/encrypt_long', 'wb') as f:
    f.write(b'encrypt\n+ 3\n' + text + b'\nencrypt\n- 200\n' + text + b'\n')
# Numerals of 1 to 20 digits, leading zeros among them, one space apart
# but now and then a tab, two spaces or a word that is no numeral, so that
# the scan in place stops and starts again anywhere in its blocks.
def numerals(count):
    words = []
    for _ in range(count):
        words.append(''.join(r.choice('01') for _ in range(r.randrange(1, 21))))
        gap = r.random()
        words.append(' ' if gap < 0.97 else '\t' if gap < 0.98 else '  ' if gap < 0.99 else ' 12x ')
    return ''.join(words).encode()
with open(sys.argv[1] + '/decrypt_mixed', 'wb') as f:
    f.write(b'decrypt\n' + numerals(150000) + b'\n+ 3\ndecrypt\n' + numerals(150000) + b'\n- 200\nexit\n')
EOF
# The numerals that encryption wrote, decrypted again under their keys.
"$native" <"$work/inputs/encrypt_long" 2>/dev/null | python3 -c "
import sys
prompt = b'Please enter the encrypted text word: '
lines = [l.split(prompt)[1] for l in sys.stdin.buffer.read().split(b'\n') if prompt in l]
sys.stdout.buffer.write(b''.join(b'decrypt\n' + l + b'\n' + k + b'\n' for l, k in zip(lines, (b'+ 3', b'- 200'))))
" >"$work/inputs/decrypt_long"
if [ ! -s "$work/inputs/decrypt_long" ]; then
  echo "the native build wrote no numerals to decrypt" >&2
  exit 1
fi

run() {
  local status=0
  "$@" <"$input" >"$work/out" 2>"$work/err" || status=$?
  printf '%s\n' "$status" >"$work/status"
}

compared=0
for input in "$work"/inputs/*; do
  run "$native"
  mv "$work/out" "$work/native.out" && mv "$work/err" "$work/native.err"
  mv "$work/status" "$work/native.status"
  run "$@" "$cross"
  for part in out err status; do
    if ! cmp -s "$work/native.$part" "$work/$part"; then
      echo "$(basename "$input"): the emulated build's $part differs from the native build's:" >&2
      cmp "$work/native.$part" "$work/$part" >&2 || true
      exit 1
    fi
  done
  compared=$((compared + 1))
done
echo "The emulated build writes what the native build writes on all $compared inputs"
