#!/usr/bin/env python3
"""Times valdren against basenc and the floor on the same text, and checks the figures.

Makes a line of random printable ASCII (64 MiB unless --size says), encrypts
it with valdren under the key "+ 3" and decrypts the numerals back; runs
`basenc --base2msbf -w0` and `basenc -d --base2msbf` on the same text, and
the floor (bench/floor.cpp: the least work each job needs under valdren's
design) on the same input as valdren, in alternating rounds, fed from a
file (`prog < FILE > /dev/null`) or through pipes
(`cat FILE | prog | cat > /dev/null`). Quotes the median of the rounds'
ratios, valdren's peak resident memory (from /usr/bin/time) encrypting a
256 MiB line and per numeral decrypting, and with --scaling the time per
MiB for lines from 1 MiB to 256 MiB. With --scale it also times the large
inputs from a file, warm and cold: a 1 GiB line to encrypt, and the 256 Mi
numerals of a 256 MiB line to decrypt, which takes ten minutes or so and up
to 10 GiB in the temporary folder (TMPDIR sets it). Every valdren result, and the floor's, is checked
byte for byte.

The closing table gives each figure a "must", the limit it has to meet,
and a "target", the one it aims for; "met" says which it met, or NO.
Exits with status 1 if a "must" figure is missed.

With --baseline, it also times this build against another one in the same
way, as the ratio of their times: the build before a change, or the same
source built with another compiler or standard library. It may be given
more than once.

Usage: bench/compare_with_basenc.py [--valdren build-bench/valdren] [--runs 5]
                                    [--floor build-bench/bench/valdren_floor]
                                    [--size 64] [--via file|pipe|both]
                                    [--scaling] [--scale] [--cold-seconds 5]
                                    [--baseline OTHER_VALDREN ...]
"""

import argparse
import mmap
import os
import platform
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

# figure: (must, target), per way of feeding. How close valdren can come to
# basenc depends on the CPU, which the floor's own ratio shows; the targets
# are what valdren within 1.3x of the floor gave on an AMD EPYC.
LIMITS = {
    "file": {"encrypt": (0.5, 0.30), "decrypt": (0.7, 0.30),
             "encrypt memory": (16, 8), "decrypt memory": (1.1, 1.1)},
    "pipe": {"encrypt": (0.5, 0.45), "decrypt": (0.7, 0.30),
             "encrypt memory": (16, 8), "decrypt memory": (1.1, 1.1)},
}
# The line whose encryption's peak memory is measured.
LONG_LINE = 256 * MIB
SCALE_LIMITS = {"encrypt": (0.7, 0.5), "decrypt": (0.8, 0.6)}
# valdren's time over the floor's, on every figure.
FLOOR_LIMITS = (1.2, 1.1)


def make_text(size, seed):
    rng = random.Random(seed)
    printable = bytes(range(0x20, 0x7F))
    table = bytes(printable[i % len(printable)] for i in range(256))
    return b"".join(rng.randbytes(min(16 * MIB, size - start)).translate(table)
                    for start in range(0, size, 16 * MIB))


def numeral(byte):
    return format(byte + 3, "b").encode()


def run(command, stdin_path, via, stdout_path=os.devnull):
    """Runs command with stdin_path as its input, straight from the file or
    through `cat FILE | command | cat`, and returns the seconds it took."""
    with open(stdout_path, "wb") as stdout:
        started = time.perf_counter()
        if via == "file":
            with open(stdin_path, "rb") as stdin:
                subprocess.run(command, stdin=stdin, stdout=stdout, check=True)
        else:
            feeder = subprocess.Popen(["cat", stdin_path], stdout=subprocess.PIPE)
            program = subprocess.Popen(command, stdin=feeder.stdout, stdout=subprocess.PIPE)
            feeder.stdout.close()
            drain = subprocess.Popen(["cat"], stdin=program.stdout, stdout=stdout)
            program.stdout.close()
            for process in (feeder, program, drain):
                if process.wait() != 0:
                    raise RuntimeError(f"{process.args} failed")
        return time.perf_counter() - started


def peak_kib(command, stdin_path, via):
    with tempfile.NamedTemporaryFile() as report:
        run(["/usr/bin/time", "-f", "%M", "-o", report.name] + command, stdin_path, via)
        return int(report.read().split()[-1])


def line_after(path, prompt):
    """The offsets of the line that follows the last prompt in a file."""
    with open(path, "rb") as f, mmap.mmap(f.fileno(), 0, access=mmap.ACCESS_READ) as m:
        start = m.rfind(prompt) + len(prompt)
        return start, m.find(b"\n", start)


class Inputs:
    """A text of one size, valdren's inputs for it (the command repeated
    `lines` times in one session), and its checked numerals."""

    def __init__(self, folder, valdren, size, lines=1, seed=1, decrypts=True):
        self.size, self.lines = size, lines
        self.text = make_text(size, seed)
        self.text_path = self.write(folder, "text", [self.text])
        self.encrypt_path = self.write(folder, "encrypt",
                                       [b"encrypt\n+ 3\n", self.text, b"\n"] * lines)
        self.long_encrypt_path = None

        # One command of each kind, to check valdren's results by.
        encrypt_once = self.write(folder, "encrypt-once", [b"encrypt\n+ 3\n", self.text, b"\n"])
        self.numerals_path = os.path.join(folder, f"numerals-{size}")
        run([valdren], encrypt_once, "file", self.numerals_path)
        os.remove(encrypt_once)
        self.decrypt_path = None
        if decrypts:
            self.make_decryption(folder, valdren)

    def make_decryption(self, folder, valdren):
        start, end = line_after(self.numerals_path, TEXT_PROMPT)
        with open(self.numerals_path, "rb") as f, mmap.mmap(f.fileno(), 0,
                                                              access=mmap.ACCESS_READ) as m:
            numerals = memoryview(m)[start:end]
            self.check_numerals(numerals)
            decrypt_block = [b"decrypt\n", numerals, b"\n+ 3\n"]
            decrypt_once = self.write(folder, "decrypt-once", decrypt_block)
            self.decrypt_path = self.write(folder, "decrypt", decrypt_block * self.lines)
            numerals.release()
        self.check_decryption(folder, valdren, decrypt_once)
        os.remove(decrypt_once)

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
        run([valdren], decrypt_once, "file", decrypted_path)
        start, end = line_after(decrypted_path, KEY_PROMPT)
        with open(decrypted_path, "rb") as f, mmap.mmap(f.fileno(), 0,
                                                          access=mmap.ACCESS_READ) as m:
            if m[start:end] != self.text:
                sys.exit("valdren did not decrypt its own numerals back to the text")
        os.remove(decrypted_path)

    def make_long_encryption(self, folder):
        """The text repeated into a line of LONG_LINE bytes, to encrypt."""
        repeats = -(-LONG_LINE // self.size)
        self.long_encrypt_path = self.write(
            folder, "encrypt-long", [b"encrypt\n+ 3\n", (self.text * repeats)[:LONG_LINE], b"\n"])

    def remove(self):
        for path in (self.text_path, self.encrypt_path, self.decrypt_path, self.numerals_path,
                     self.long_encrypt_path):
            if path is not None:
                os.remove(path)


def rounds(programs, runs, pause=0.0):
    """Runs the programs, (name, function returning seconds) pairs, in turn,
    `runs` rounds, and returns each one's times. A fresh page costs many
    times more on some machines once the memory behind it has gone cold, so
    which program runs after which would weigh on the figures: each timed
    run comes right after an untimed run of the same program, which leaves
    as much memory just freed, warm. With a pause, each timed run waits that
    many seconds instead, so that its memory is cold."""
    times = {name: [] for name, _ in programs}
    for _ in range(runs):
        for name, timed in programs:
            if pause:
                time.sleep(pause)
            else:
                timed()
            times[name].append(timed())
    width = max(len(name) for name in times)
    for name, seconds in times.items():
        print(f"    {name:<{width}}  " + " ".join(f"{t:.3f}" for t in seconds))
    return times


def median_ratio(times, ours, theirs):
    """The median over the rounds of ours' time over theirs'."""
    return statistics.median(a / b for a, b in zip(times[ours], times[theirs]))


def medians(times, *names):
    return " vs ".join(f"{statistics.median(times[name]):.3f} s" for name in names)


def compare_builds(inputs, valdren, baseline, via, runs):
    """valdren's time over another build's, on the same inputs."""
    print(f"\nThis build against {baseline}, fed {'from a file' if via == 'file' else 'through pipes'}"
          f", {runs} alternating rounds (seconds):")
    rows = []
    for figure, path in (("encrypt", inputs.encrypt_path), ("decrypt", inputs.decrypt_path)):
        print(f"  {figure}")
        ours, theirs = f"this build ({valdren})", f"baseline ({baseline})"
        times = rounds(((ours, lambda: run([valdren], path, via)),
                        (theirs, lambda: run([baseline], path, via))), runs)
        rows.append((f"{figure} time / {baseline}'s", via, median_ratio(times, ours, theirs), "x",
                     medians(times, ours, theirs), None))
    return rows


def figure_rows(figure, via, times, limits, floor_limits):
    """valdren's time over basenc's and over the floor's, and the floor's
    over basenc's, from one set of rounds."""
    rows = [(f"{figure} time / basenc's", via, median_ratio(times, "valdren", "basenc"), "x",
             medians(times, "valdren", "basenc"), limits)]
    if "floor" in times:
        rows.append((f"{figure}: floor time / basenc's", via,
                     median_ratio(times, "floor", "basenc"), "x",
                     medians(times, "floor", "basenc"), None))
        rows.append((f"{figure} time / the floor's", via, median_ratio(times, "valdren", "floor"),
                     "x", medians(times, "valdren", "floor"), floor_limits))
    return rows


def compare(inputs, valdren, floor, basenc_encoded, via, runs):
    print(f"\nFed {'from a file' if via == 'file' else 'through pipes'}, "
          f"{runs} alternating rounds (seconds):")
    rows = []
    for figure, path, basenc, basenc_input in (
            ("encrypt", inputs.encrypt_path, ["basenc", "--base2msbf", "-w0"], inputs.text_path),
            ("decrypt", inputs.decrypt_path, ["basenc", "-d", "--base2msbf"], basenc_encoded)):
        print(f"  {figure}")
        programs = [("valdren", lambda path=path: run([valdren], path, via)),
                    ("basenc", lambda b=basenc, i=basenc_input: run(b, i, via))]
        if floor:
            programs.append(("floor", lambda path=path, f=figure: run([floor, f], path, via)))
        times = rounds(programs, runs)
        rows += figure_rows(figure, via, times, LIMITS[via][figure], FLOOR_LIMITS)
    # Encryption streams, so its memory is one figure whatever the line;
    # decryption keeps a byte per numeral.
    peak_mib = peak_kib([valdren], inputs.long_encrypt_path, via) / 1024
    rows.append((f"encrypt memory: peak RSS, {LONG_LINE // MIB} MiB line", via, peak_mib, " MiB",
                 "", LIMITS[via]["encrypt memory"]))
    per_numeral = peak_kib([valdren], inputs.decrypt_path, via) * 1024 / inputs.size
    rows.append(("decrypt memory: peak RSS per numeral", via, per_numeral, "", "",
                 LIMITS[via]["decrypt memory"]))
    return rows


def scaling(folder, valdren, runs):
    """Time per MiB of text for lines of each size. Smaller lines come several
    to a session, 64 MiB in all, so that starting the program, which takes
    longer than a 1 MiB line does, weighs the same on every size."""
    print(f"\nTime per MiB of text, lines of each size, from a file, median of {runs} runs\n")
    print("| line MiB | lines per run | encrypt ms/MiB | decrypt ms/MiB |")
    print("|---:|---:|---:|---:|")
    per_mib = {"encrypt": [], "decrypt": []}
    for mib in (1, 4, 16, 64, 256):
        lines = max(1, 64 // mib)
        inputs = Inputs(folder, valdren, mib * MIB, lines, seed=mib)
        cells = []
        for name, path in (("encrypt", inputs.encrypt_path), ("decrypt", inputs.decrypt_path)):
            seconds = statistics.median(run([valdren], path, "file") for _ in range(runs))
            per_mib[name].append(seconds / (mib * lines))
            cells.append(f"{per_mib[name][-1] * 1000:.2f}")
        print(f"| {mib} | {lines} | {cells[0]} | {cells[1]} |")
        inputs.remove()
    return [(f"{name} time per MiB, slowest / fastest line size", "file",
             max(values) / min(values), "x", "", (1.3, 1.0)) for name, values in per_mib.items()]


def first_line_with(path, prefix, default="unknown"):
    try:
        with open(path) as f:
            return next((line.split(":", 1)[1].strip() for line in f if line.startswith(prefix)),
                        default)
    except OSError:
        return default


def describe_machine():
    try:
        with open("/sys/kernel/mm/transparent_hugepage/enabled") as f:
            huge_pages = f.read().strip()
    except OSError:
        huge_pages = "unknown"
    cpu = first_line_with("/proc/cpuinfo", "model name")
    print(f"Machine: {cpu}, {os.cpu_count()} cores, {platform.system()} {platform.release()}, "
          f"page size {os.sysconf('SC_PAGE_SIZE')} bytes, transparent huge pages: {huge_pages}")
    print("Ratios move between CPUs: compare figures measured in the same run only.")


def scale(folder, valdren, floor, runs, cold_seconds):
    """The large inputs, from a file: a 1 GiB line to encrypt, and the 256 Mi
    numerals of a 256 MiB line to decrypt, each against basenc and the
    floor on the same text; each twice, warm (right after an untimed run of
    the same program freed its memory) and cold (after a pause), since fresh
    pages cost several times more on some machines once they have gone
    cold."""
    rows = []
    print(f"\nLarge inputs, fed from a file, {runs} alternating rounds (seconds):")
    for figure, size in (("encrypt", 1024 * MIB), ("decrypt", 256 * MIB)):
        inputs = Inputs(folder, valdren, size, seed=size, decrypts=figure == "decrypt")
        if figure == "encrypt":
            path, basenc, basenc_input = inputs.encrypt_path, ["basenc", "--base2msbf", "-w0"], \
                inputs.text_path
            what = "a 1 GiB line"
        else:
            basenc_input = os.path.join(folder, "basenc-encoded-large")
            run(["basenc", "--base2msbf", "-w0"], inputs.text_path, "file", basenc_input)
            path, basenc = inputs.decrypt_path, ["basenc", "-d", "--base2msbf"]
            what = "256 Mi numerals"
        if floor:
            check_floor(floor, figure, path, inputs)
        programs = [("valdren", lambda: run([valdren], path, "file")),
                    ("basenc", lambda: run(basenc, basenc_input, "file"))]
        if floor:
            programs.append(("floor", lambda: run([floor, figure], path, "file")))
        for temperature, pause in (("warm", 0.0), ("cold", cold_seconds)):
            print(f"  {figure} {what}, {temperature}")
            times = rounds(programs, runs, pause)
            # Cold, fresh pages cost what the machine makes them cost, which
            # basenc, holding no line, hardly pays: the floor tells there.
            rows += figure_rows(f"{figure}, {what}, {temperature}", "file", times,
                                SCALE_LIMITS[figure] if temperature == "warm" else None,
                                FLOOR_LIMITS)
        inputs.remove()
        if figure == "decrypt":
            os.remove(basenc_input)
    return rows


def check_floor(floor, figure, path, inputs):
    """The floor must write what valdren does, or its time means nothing."""
    with tempfile.NamedTemporaryFile() as written:
        run([floor, figure], path, "file", written.name)
        with open(written.name, "rb") as f, mmap.mmap(f.fileno(), 0, access=mmap.ACCESS_READ) as m:
            if figure == "decrypt":
                right = m.size() == inputs.size + 1 and m[:inputs.size] == inputs.text
            else:
                start, end = line_after(inputs.numerals_path, TEXT_PROMPT)
                with open(inputs.numerals_path, "rb") as n, \
                        mmap.mmap(n.fileno(), 0, access=mmap.ACCESS_READ) as numerals:
                    right = m.size() == end - start + 1 and m[:-1] == numerals[start:end]
    if not right:
        sys.exit(f"the floor's {figure} result differs from valdren's")


def main():
    parser = argparse.ArgumentParser(
        description=__doc__.split("\n\n")[0],
        epilog="The table's must is the limit a figure has to meet and target the one it "
               "aims for; a must that is missed shows NO, and the script then exits with "
               "status 1.",
        formatter_class=argparse.ArgumentDefaultsHelpFormatter)
    parser.add_argument("--valdren", default="build-bench/valdren",
                        help="the valdren to time (the bench preset builds it)")
    parser.add_argument("--runs", type=int, default=5, help="alternating rounds per figure")
    parser.add_argument("--floor", default="build-bench/bench/valdren_floor",
                        help="the floor program to time beside valdren, if it is there "
                             "(the bench preset builds it); '' for none")
    parser.add_argument("--cold-seconds", type=float, default=5.0, metavar="SECONDS",
                        help="the pause before each cold run of --scale")
    parser.add_argument("--size", type=int, default=64, metavar="MIB",
                        help="the line's size for the main figures, in MiB")
    parser.add_argument("--via", choices=("file", "pipe", "both"), default="both",
                        help="feed from a file, through pipes, or both")
    parser.add_argument("--scaling", action="store_true",
                        help="also time lines of 1 to 256 MiB")
    parser.add_argument("--scale", action="store_true",
                        help="also time a 1 GiB line and 256 Mi numerals: ten minutes or so, "
                             "and up to 10 GiB in TMPDIR")
    parser.add_argument("--baseline", metavar="VALDREN", action="append", default=[],
                        help="also time this build against another one, such as the last release")
    args = parser.parse_args()
    valdren = os.path.abspath(args.valdren)
    floor = os.path.abspath(args.floor) if args.floor and os.path.exists(args.floor) else None
    if args.floor and not floor:
        print(f"No floor at {args.floor}: build it with the bench preset; timing without it")

    describe_machine()
    print(f"{args.size} MiB of printable ASCII on one line, key '+ 3', output thrown away")
    rows = []
    with tempfile.TemporaryDirectory() as folder:
        inputs = Inputs(folder, valdren, args.size * MIB)
        inputs.make_long_encryption(folder)
        basenc_encoded = os.path.join(folder, "basenc-encoded")
        run(["basenc", "--base2msbf", "-w0"], inputs.text_path, "file", basenc_encoded)
        if floor:
            for figure, path in (("encrypt", inputs.encrypt_path),
                                 ("decrypt", inputs.decrypt_path)):
                check_floor(floor, figure, path, inputs)
        for via in (("file", "pipe") if args.via == "both" else (args.via,)):
            rows += compare(inputs, valdren, floor, basenc_encoded, via, args.runs)
            for baseline in args.baseline:
                rows += compare_builds(inputs, valdren, os.path.abspath(baseline), via, args.runs)
        inputs.remove()
        os.remove(basenc_encoded)
        if args.scaling:
            rows += scaling(folder, valdren, args.runs)
        if args.scale:
            rows += scale(folder, valdren, floor, args.runs, args.cold_seconds)

    print("\n| figure | fed | value | must | target | met | medians |")
    print("|---|---|---:|---:|---:|---|---|")
    all_met = True
    for figure, via, value, unit, medians, limits in rows:
        if limits is None:
            must = target = met = ""
        else:
            met = "target" if value <= limits[1] else ("must" if value <= limits[0] else "NO")
            all_met = all_met and met != "NO"
            must, target = f"≤ {limits[0]}{unit}", f"≤ {limits[1]}{unit}"
        print(f"| {figure} | {via} | {value:.2f}{unit} | {must} | {target} | {met} | {medians} |")
    return 0 if all_met else 1


if __name__ == "__main__":
    sys.exit(main())
