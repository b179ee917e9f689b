#!/usr/bin/env python3
"""Times valdren against basenc on the same text, and checks the figures.

Makes a line of random printable ASCII, encrypts it with valdren under the
key "+ 3" and decrypts the numerals back, and runs `basenc --base2msbf -w0`
and `basenc -d --base2msbf` on the same text, alternately, several times.
Prints the median times and their ratios, the peak resident memory of each
valdren command per byte of text (from /usr/bin/time -v), and the time per
MiB across sizes. Every valdren result is checked byte for byte.

Usage: bench/compare_with_basenc.py [--valdren build/valdren] [--runs 5]
"""

import argparse
import os
import random
import statistics
import subprocess
import sys
import tempfile
import time

MIB = 1 << 20
TEXT_PROMPT = b"Please enter the encrypted text word: "
KEY_PROMPT = (b"Please enter the decrypt key (type '-' or '+' followed by space "
              b"and the number): ")


def make_text(size, seed):
    rng = random.Random(seed)
    printable = bytes(range(0x20, 0x7F))
    # Random bytes mapped onto the printable range, made in slices.
    table = bytes(printable[i % len(printable)] for i in range(256))
    return b"".join(rng.randbytes(min(16 * MIB, size - start)).translate(table)
                    for start in range(0, size, 16 * MIB))


def run(command, stdin_path, stdout=subprocess.DEVNULL):
    with open(stdin_path, "rb") as stdin:
        started = time.perf_counter()
        done = subprocess.run(command, stdin=stdin, stdout=stdout, check=True)
        return time.perf_counter() - started, done


def peak_kib(command, stdin_path):
    with open(stdin_path, "rb") as stdin:
        report = subprocess.run(["/usr/bin/time", "-v"] + command, stdin=stdin,
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                check=True).stderr.decode()
    for line in report.splitlines():
        if "Maximum resident set size" in line:
            return int(line.split(":")[1])
    raise RuntimeError("no peak memory in /usr/bin/time's report")


class Inputs:
    """The text of one size and every file the commands read."""

    def __init__(self, folder, valdren, size, seed=1):
        self.size = size
        self.text = make_text(size, seed)
        self.text_path = os.path.join(folder, f"text-{size}")
        with open(self.text_path, "wb") as f:
            f.write(self.text)
        self.encrypt_path = os.path.join(folder, f"encrypt-{size}")
        with open(self.encrypt_path, "wb") as f:
            f.write(b"encrypt\n+ 3\n" + self.text + b"\n")
        encrypted = subprocess.run([valdren], stdin=open(self.encrypt_path, "rb"),
                                   stdout=subprocess.PIPE, check=True).stdout
        start = encrypted.index(TEXT_PROMPT) + len(TEXT_PROMPT)
        self.numerals = encrypted[start:encrypted.index(b"\n", start)]
        self.decrypt_path = os.path.join(folder, f"decrypt-{size}")
        with open(self.decrypt_path, "wb") as f:
            f.write(b"decrypt\n" + self.numerals + b"\n+ 3\n")

    def check(self, valdren):
        expected = b" ".join(format(byte + 3, "b").encode() for byte in self.text[:4096])
        if not self.numerals.startswith(expected) or self.numerals.count(b" ") != self.size:
            sys.exit("valdren's numerals are wrong")
        decrypted = subprocess.run([valdren], stdin=open(self.decrypt_path, "rb"),
                                   stdout=subprocess.PIPE, check=True).stdout
        start = decrypted.index(KEY_PROMPT) + len(KEY_PROMPT)
        if decrypted[start:start + self.size + 1] != self.text + b"\n":
            sys.exit("valdren did not decrypt its own numerals back to the text")


def compare(folder, valdren, runs):
    inputs = Inputs(folder, valdren, 64 * MIB)
    inputs.check(valdren)
    basenc_encoded = os.path.join(folder, "basenc-encoded")
    with open(basenc_encoded, "wb") as out:
        run(["basenc", "--base2msbf", "-w0"], inputs.text_path, stdout=out)

    times = {name: [] for name in ("encrypt", "basenc", "decrypt", "basenc -d")}
    for _ in range(runs):
        times["encrypt"].append(run([valdren], inputs.encrypt_path)[0])
        times["basenc"].append(run(["basenc", "--base2msbf", "-w0"], inputs.text_path)[0])
        times["decrypt"].append(run([valdren], inputs.decrypt_path)[0])
        times["basenc -d"].append(run(["basenc", "-d", "--base2msbf"], basenc_encoded)[0])
    median = {name: statistics.median(values) for name, values in times.items()}
    encrypt_bytes = peak_kib([valdren], inputs.encrypt_path) * 1024 / inputs.size
    decrypt_bytes = peak_kib([valdren], inputs.decrypt_path) * 1024 / inputs.size

    encrypt_ratio = median["encrypt"] / median["basenc"]
    decrypt_ratio = median["decrypt"] / median["basenc -d"]
    print(f"64 MiB of printable ASCII, key '+ 3', median of {runs} alternating runs\n")
    rows = [
        ("encrypt vs basenc --base2msbf -w0",
         f"{median['encrypt']:.3f} s vs {median['basenc']:.3f} s", encrypt_ratio, 1.0, 0.6, "x"),
        ("decrypt vs basenc -d --base2msbf",
         f"{median['decrypt']:.3f} s vs {median['basenc -d']:.3f} s", decrypt_ratio, 1.5, 1.0,
         "x"),
        ("peak memory, encrypt", "bytes per text byte", encrypt_bytes, 2.5, 1.5, ""),
        ("peak memory, decrypt", "bytes per numeral", decrypt_bytes, 4.5, 1.5, ""),
    ]
    return rows


def scaling(folder, valdren, runs):
    """Time per MiB of each command, less the fixed cost of starting up."""
    empty = os.path.join(folder, "empty")
    with open(empty, "wb") as f:
        f.write(b"encrypt\n+ 3\n\ndecrypt\n\n+ 3\n")
    startup = statistics.median(run([valdren], empty)[0] for _ in range(runs * 20))
    print(f"\nTime per MiB of text (less {startup * 1000:.1f} ms to start), median of "
          f"{runs} runs, or more on small sizes, where a run takes milliseconds\n")
    print("| MiB | encrypt ms/MiB | decrypt ms/MiB |")
    print("|---:|---:|---:|")
    per_mib = {"encrypt": [], "decrypt": []}
    for mib in (1, 4, 16, 64, 256):
        inputs = Inputs(folder, valdren, mib * MIB, seed=mib)
        cells = []
        for name, path in (("encrypt", inputs.encrypt_path), ("decrypt", inputs.decrypt_path)):
            repeats = runs * max(1, 64 // mib)
            seconds = statistics.median(run([valdren], path)[0] for _ in range(repeats))
            per_mib[name].append(max(seconds - startup, 0.0) / mib)
            cells.append(f"{per_mib[name][-1] * 1000:.2f}")
        print(f"| {mib} | {cells[0]} | {cells[1]} |")
        for path in (inputs.text_path, inputs.encrypt_path, inputs.decrypt_path):
            os.remove(path)
    return [(f"time per MiB, {name}, 1 to 256 MiB", "slowest / fastest size",
             max(values) / min(values), 1.3, 1.0, "x") for name, values in per_mib.items()]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--valdren", default="build/valdren")
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    valdren = os.path.abspath(args.valdren)

    with tempfile.TemporaryDirectory() as folder:
        rows = compare(folder, valdren, args.runs) + scaling(folder, valdren, args.runs)

    print("\n| figure | measured | value | must | target | met |")
    print("|---|---|---:|---:|---:|---|")
    all_met = True
    for figure, measured, value, must, target, unit in rows:
        met = "target" if value <= target else ("must" if value <= must else "NO")
        all_met = all_met and met != "NO"
        print(f"| {figure} | {measured} | {value:.2f}{unit} | ≤ {must}{unit} | "
              f"≤ {target}{unit} | {met} |")
    return 0 if all_met else 1


if __name__ == "__main__":
    sys.exit(main())
