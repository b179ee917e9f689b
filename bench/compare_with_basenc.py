#!/usr/bin/env python3
"""Times valdren against basenc on the same text, and checks the figures.

Makes a line of random printable ASCII, encrypts it with valdren under the
key "+ 3" and decrypts the numerals back, and runs `basenc --base2msbf -w0`
and `basenc -d --base2msbf` on the same text, alternately, several times.
Prints the median times and their ratios, the peak resident memory of each
valdren command per byte of text (from /usr/bin/time -v), and the time per
MiB for lines from 1 MiB to 256 MiB. Every valdren result is checked byte
for byte. Exits with status 1 if a "must" figure is missed.

Usage: bench/compare_with_basenc.py [--valdren build/valdren] [--runs 5]
"""

import argparse
import mmap
import os
import random
import statistics
import subprocess
import sys
import tempfile
import time

MIB = 1 << 20
KEY = 3
TEXT_PROMPT = b"Please enter the encrypted text word: "
KEY_PROMPT = (b"Please enter the decrypt key (type '-' or '+' followed by space "
              b"and the number): ")


def make_text(size, seed):
    rng = random.Random(seed)
    printable = bytes(range(0x20, 0x7F))
    table = bytes(printable[i % len(printable)] for i in range(256))
    return b"".join(rng.randbytes(min(16 * MIB, size - start)).translate(table)
                    for start in range(0, size, 16 * MIB))


def numeral(byte):
    return format(byte + KEY, "b").encode()


def timed(command, stdin_path, stdout_path=os.devnull):
    with open(stdin_path, "rb") as stdin, open(stdout_path, "wb") as stdout:
        started = time.perf_counter()
        subprocess.run(command, stdin=stdin, stdout=stdout, check=True)
        return time.perf_counter() - started


def peak_kib(command, stdin_path):
    with open(stdin_path, "rb") as stdin:
        report = subprocess.run(["/usr/bin/time", "-v"] + command, stdin=stdin,
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                check=True).stderr.decode()
    for line in report.splitlines():
        if "Maximum resident set size" in line:
            return int(line.split(":")[1])
    raise RuntimeError("no peak memory in /usr/bin/time's report")


def line_after(path, prompt):
    """The offsets of the line that follows the last prompt in a file."""
    with open(path, "rb") as f, mmap.mmap(f.fileno(), 0, access=mmap.ACCESS_READ) as m:
        start = m.rfind(prompt) + len(prompt)
        return start, m.find(b"\n", start)


class Inputs:
    """A text of one size, valdren's inputs for it (the command repeated
    `lines` times in one session), and its checked numerals."""

    def __init__(self, folder, valdren, size, lines=1, seed=1):
        self.size, self.lines = size, lines
        self.text = make_text(size, seed)
        self.text_path = self.write(folder, "text", [self.text])
        self.encrypt_path = self.write(folder, "encrypt",
                                       [b"encrypt\n+ 3\n", self.text, b"\n"] * lines)

        # One command of each kind, to check valdren's results by.
        encrypt_once = self.write(folder, "encrypt-once", [b"encrypt\n+ 3\n", self.text, b"\n"])
        numerals_path = os.path.join(folder, f"numerals-{size}")
        timed([valdren], encrypt_once, numerals_path)
        start, end = line_after(numerals_path, TEXT_PROMPT)
        with open(numerals_path, "rb") as f, mmap.mmap(f.fileno(), 0,
                                                         access=mmap.ACCESS_READ) as m:
            numerals = memoryview(m)[start:end]
            self.check_numerals(numerals)
            decrypt_block = [b"decrypt\n", numerals, b"\n+ 3\n"]
            decrypt_once = self.write(folder, "decrypt-once", decrypt_block)
            self.decrypt_path = self.write(folder, "decrypt", decrypt_block * lines)
            numerals.release()
        self.check_decryption(folder, valdren, decrypt_once)
        for path in (encrypt_once, numerals_path, decrypt_once):
            os.remove(path)

    def write(self, folder, name, pieces):
        path = os.path.join(folder, f"{name}-{self.size}")
        with open(path, "wb") as f:
            for piece in pieces:
                f.write(piece)
        return path

    def check_numerals(self, numerals):
        expected_start = b" ".join(numeral(byte) for byte in self.text[:4096]) + b" "
        expected_length = sum(self.text.count(bytes([byte])) * (len(numeral(byte)) + 1)
                              for byte in range(0x20, 0x7F))
        if bytes(numerals[:len(expected_start)]) != expected_start or \
                len(numerals) != expected_length:
            sys.exit("valdren's numerals are wrong")

    def check_decryption(self, folder, valdren, decrypt_once):
        decrypted_path = os.path.join(folder, f"decrypted-{self.size}")
        timed([valdren], decrypt_once, decrypted_path)
        start, end = line_after(decrypted_path, KEY_PROMPT)
        with open(decrypted_path, "rb") as f, mmap.mmap(f.fileno(), 0,
                                                          access=mmap.ACCESS_READ) as m:
            if m[start:end] != self.text:
                sys.exit("valdren did not decrypt its own numerals back to the text")
        os.remove(decrypted_path)

    def remove(self):
        for path in (self.text_path, self.encrypt_path, self.decrypt_path):
            os.remove(path)


def compare(folder, valdren, runs):
    inputs = Inputs(folder, valdren, 64 * MIB)
    basenc_encoded = os.path.join(folder, "basenc-encoded")
    timed(["basenc", "--base2msbf", "-w0"], inputs.text_path, basenc_encoded)

    times = {name: [] for name in ("encrypt", "basenc", "decrypt", "basenc -d")}
    for _ in range(runs):
        times["encrypt"].append(timed([valdren], inputs.encrypt_path))
        times["basenc"].append(timed(["basenc", "--base2msbf", "-w0"], inputs.text_path))
        times["decrypt"].append(timed([valdren], inputs.decrypt_path))
        times["basenc -d"].append(timed(["basenc", "-d", "--base2msbf"], basenc_encoded))
    median = {name: statistics.median(values) for name, values in times.items()}
    encrypt_bytes = peak_kib([valdren], inputs.encrypt_path) * 1024 / inputs.size
    decrypt_bytes = peak_kib([valdren], inputs.decrypt_path) * 1024 / inputs.size
    inputs.remove()
    os.remove(basenc_encoded)

    print(f"64 MiB of printable ASCII on one line, key '+ 3', median of {runs} "
          f"alternating runs; output to /dev/null")
    for name, values in times.items():
        print(f"  {name:10} " + " ".join(f"{value:.3f}" for value in values))
    return [
        ("encrypt vs basenc --base2msbf -w0",
         f"{median['encrypt']:.3f} s vs {median['basenc']:.3f} s",
         median["encrypt"] / median["basenc"], 1.0, 0.6, "x"),
        ("decrypt vs basenc -d --base2msbf",
         f"{median['decrypt']:.3f} s vs {median['basenc -d']:.3f} s",
         median["decrypt"] / median["basenc -d"], 1.5, 1.0, "x"),
        ("peak memory, encrypt", "bytes per text byte", encrypt_bytes, 2.5, 1.5, ""),
        ("peak memory, decrypt", "bytes per numeral", decrypt_bytes, 4.5, 1.5, ""),
    ]


def scaling(folder, valdren, runs):
    """Time per MiB of text for lines of each size. Smaller lines come several
    to a session, 64 MiB in all, so that starting the program, which takes
    longer than a 1 MiB line does, weighs the same on every size."""
    print(f"\nTime per MiB of text, lines of each size, median of {runs} runs\n")
    print("| line MiB | lines per run | encrypt ms/MiB | decrypt ms/MiB |")
    print("|---:|---:|---:|---:|")
    per_mib = {"encrypt": [], "decrypt": []}
    for mib in (1, 4, 16, 64, 256):
        lines = max(1, 64 // mib)
        inputs = Inputs(folder, valdren, mib * MIB, lines, seed=mib)
        cells = []
        for name, path in (("encrypt", inputs.encrypt_path), ("decrypt", inputs.decrypt_path)):
            seconds = statistics.median(timed([valdren], path) for _ in range(runs))
            per_mib[name].append(seconds / (mib * lines))
            cells.append(f"{per_mib[name][-1] * 1000:.2f}")
        print(f"| {mib} | {lines} | {cells[0]} | {cells[1]} |")
        inputs.remove()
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
