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
numerals of a 256 MiB line to decrypt, which takes a quarter of an hour or
so and up to 20 GiB in the temporary folder (TMPDIR sets it). Every
valdren result, and the floor's, is checked byte for byte.

The closing table gives each figure a "must", the limit it has to meet,
and a "target", the one it aims for; "met" says which it met, or NO.
Exits with status 1 if a "must" figure is missed.

Beside the dialogue it times the filters, `valdren encrypt +3 FILE` and
`valdren decrypt +3 FILE` (through pipes `cat FILE | valdren encrypt +3 |
cat`), on the same bytes as the dialogue's commands and basenc, and their
peak memory, decrypting one numeral of 200 MB too. It holds the 64 MiB
encryption against a limit, the hot writer (bench/hot_writer.cpp: as many
bytes written in the same writes from a buffer of numerals in the cache),
to a real file in the temporary folder and through pipes; dialogues of
100,000 short encryptions and decryptions against a plain program
(bench/short_commands.cpp), to /dev/null, a file and a pipe; and the
program preset's build, `valdren < /dev/null`, against /bin/true. It says
how loaded the machine was before and after, and closes with a line naming
every figure that missed its must.

With --baseline, it also times this build against another one in the same
way, as the ratio of their times: the build before a change, or the same
source built with another compiler or standard library. It may be given
more than once.

Usage: bench/compare_with_basenc.py [--valdren build-bench/valdren] [--runs 5]
                                    [--floor build-bench/bench/valdren_floor]
                                    [--size 64] [--via file|pipe|both]
                                    [--scaling] [--scale] [--cold-seconds 5]
                                    [--baseline OTHER_VALDREN ...]
                                    [--hot-writer build-bench/bench/valdren_hot_writer]
                                    [--short-commands build-bench/bench/valdren_short_commands]
                                    [--program build-program/valdren] [--startup-runs 200]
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
    through `cat FILE | command | cat`, and returns the seconds it took.
    With no stdin_path its input is /dev/null, and no `cat` feeds it."""
    with open(stdout_path, "wb") as stdout:
        started = time.perf_counter()
        if via == "file":
            with open(stdin_path or os.devnull, "rb") as stdin:
                subprocess.run(command, stdin=stdin, stdout=stdout, check=True)
        else:
            processes = []
            stdin = subprocess.DEVNULL
            if stdin_path is not None:
                processes.append(subprocess.Popen(["cat", stdin_path], stdout=subprocess.PIPE))
                stdin = processes[-1].stdout
            processes.append(subprocess.Popen(command, stdin=stdin, stdout=subprocess.PIPE))
            if stdin_path is not None:
                stdin.close()
            processes.append(subprocess.Popen(["cat"], stdin=processes[-1].stdout, stdout=stdout))
            processes[-2].stdout.close()
            for process in processes:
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


def compare(inputs, valdren, floor, hot_writer, basenc_encoded, via, runs):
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
        if hot_writer and figure == "encrypt":
            programs.append(("limit", lambda: run(hot_writer_program(hot_writer, inputs), None,
                                                  via)))
        times = rounds(programs, runs)
        rows += figure_rows(figure, via, times, LIMITS[via][figure], FLOOR_LIMITS)
        if "limit" in times:
            # Written to /dev/null from a file, the writes cost next to
            # nothing: the figure is shown, and its must is to a real file.
            rows += limit_rows(figure, via, times, LIMIT_LIMITS[via] if via == "pipe" else None)[:1]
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
        # Checked on these bytes too; the encryption's numerals are needed no more.
        filter_inputs = FilterInputs(folder, valdren, inputs)
        if figure == "encrypt":
            filter_inputs.remove()
        filter_path = inputs.text_path if figure == "encrypt" else filter_inputs.numerals_path
        programs = [("valdren", lambda: run([valdren], path, "file")),
                    ("basenc", lambda: run(basenc, basenc_input, "file")),
                    ("filter", lambda: run([valdren, figure, FILTER_KEY, filter_path], None,
                                           "file"))]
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
            times["dialogue"] = times["valdren"]
            rows += filter_rows(f"filter {figure}, {what}, {temperature}", figure, "file", times)
        if figure == "decrypt":
            filter_inputs.remove()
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

# The filters' figures, per way of feeding: (must, target). The filter's
# encryption writes what the dialogue's does, so it must keep its pace and
# stay ahead of basenc; its decryption has its key first and keeps nothing.
FILTER_LIMITS = {"encrypt / dialogue": (1.05, 1.0), "encrypt / basenc": (1.0, 0.5),
                 "decrypt / dialogue": (1.0, 0.9), "memory": (16, 8)}
# The one numeral whose decryption's peak memory is measured.
LONG_NUMERAL = 200_000_000
# valdren's encryption over the hot writer's, the writes alone: to a file,
# and through pipes.
LIMIT_LIMITS = {"file": (1.4, 1.2), "pipe": (1.2, 1.1)}
# The dialogues of short commands, valdren over the plain program.
SHORT_COMMANDS = 100_000
SHORT_LIMITS = {"encrypt": {"/dev/null": (3.0, 1.0), "file": (2.0, 1.0), "pipe": (2.0, 1.0)},
                "decrypt": {"/dev/null": (1.5, 1.0), "file": (1.5, 1.0), "pipe": (1.5, 1.0)}}
STARTUP_LIMITS = (1.5, 1.2)
FILTER_KEY = "+3"


def filter_command(valdren, command, path, via):
    """The filter over FILE named as its argument, or fed through pipes: a
    command and its input, for run()."""
    if via == "file":
        return [valdren, command, FILTER_KEY, path], None
    return [valdren, command, FILTER_KEY], path


class FilterInputs:
    """The filter's numerals of a text (the dialogue's, then a line end),
    checked against the dialogue's and decrypted back."""

    def __init__(self, folder, valdren, inputs):
        self.numerals_path = os.path.join(folder, f"filter-numerals-{inputs.size}")
        run([valdren, "encrypt", FILTER_KEY, inputs.text_path], None, "file", self.numerals_path)
        start, end = line_after(inputs.numerals_path, TEXT_PROMPT)
        with open(self.numerals_path, "rb") as f, mmap.mmap(f.fileno(), 0,
                                                              access=mmap.ACCESS_READ) as ours, \
                open(inputs.numerals_path, "rb") as n, \
                mmap.mmap(n.fileno(), 0, access=mmap.ACCESS_READ) as dialogue:
            if ours.size() != end - start + 1 or ours[:-1] != dialogue[start:end]:
                sys.exit("the filter's numerals differ from the dialogue's")
        decrypted = os.path.join(folder, "filter-decrypted")
        run([valdren, "decrypt", FILTER_KEY, self.numerals_path], None, "file", decrypted)
        with open(decrypted, "rb") as f:
            if f.read() != inputs.text:
                sys.exit("the filter did not decrypt its numerals back to the text")
        os.remove(decrypted)

    def remove(self):
        os.remove(self.numerals_path)


def make_long_numeral(folder):
    """One numeral of LONG_NUMERAL digits, whose last eight are 'z' + 3."""
    path = os.path.join(folder, "long-numeral")
    last = format(ord("z") + 3, "08b").encode()
    with open(path, "wb") as f:
        for start in range(0, LONG_NUMERAL - 8, 16 * MIB):
            f.write(b"10" * (min(16 * MIB, LONG_NUMERAL - 8 - start) // 2))
        f.write(last + b"\n")
    return path


def compare_filters(inputs, filter_inputs, long_numeral, valdren, basenc_encoded, via, runs):
    """The filters against the dialogue's commands and basenc, on the same bytes."""
    print(f"\nThe filters ('valdren encrypt {FILTER_KEY}', 'valdren decrypt {FILTER_KEY}'), fed "
          f"{'FILE by name' if via == 'file' else 'through pipes'}, {runs} alternating rounds "
          "(seconds):")
    rows = []
    for figure, ours, dialogue, basenc, basenc_input in (
            ("encrypt", inputs.text_path, inputs.encrypt_path,
             ["basenc", "--base2msbf", "-w0"], inputs.text_path),
            ("decrypt", filter_inputs.numerals_path, inputs.decrypt_path,
             ["basenc", "-d", "--base2msbf"], basenc_encoded)):
        print(f"  {figure}")
        command, stdin_path = filter_command(valdren, figure, ours, via)
        times = rounds((("filter", lambda c=command, i=stdin_path: run(c, i, via)),
                        ("dialogue", lambda d=dialogue: run([valdren], d, via)),
                        ("basenc", lambda b=basenc, i=basenc_input: run(b, i, via))), runs)
        rows += filter_rows(f"filter {figure}", figure, via, times)
    for what, job, path in (
            (f"encrypting {inputs.size // MIB} MiB", "encrypt", inputs.text_path),
            (f"decrypting {inputs.size // MIB} Mi numerals", "decrypt", filter_inputs.numerals_path),
            (f"decrypting one numeral of {LONG_NUMERAL // 1_000_000} MB", "decrypt",
             long_numeral)):
        command, stdin_path = filter_command(valdren, job, path, via)
        rows.append((f"filter memory: peak RSS {what}", via,
                     peak_kib(command, stdin_path, via) / 1024, " MiB", "",
                     FILTER_LIMITS["memory"]))
    rows.append((f"dialogue memory: peak RSS decrypting {inputs.size // MIB} Mi numerals", via,
                 peak_kib([valdren], inputs.decrypt_path, via) / 1024, " MiB", "", None))
    return rows


def filter_rows(figure, job, via, times):
    """The filter's time over the dialogue's, and over basenc's for
    encryption (the filter's decryption has no must against basenc)."""
    rows = [(f"{figure} time / the dialogue's", via, median_ratio(times, "filter", "dialogue"),
             "x", medians(times, "filter", "dialogue"), FILTER_LIMITS[f"{job} / dialogue"])]
    rows.append((f"{figure} time / basenc's", via, median_ratio(times, "filter", "basenc"), "x",
                 medians(times, "filter", "basenc"),
                 FILTER_LIMITS["encrypt / basenc"] if job == "encrypt" else None))
    return rows


# valdren's write size in KiB: to a regular file, and to anything else.
FILE_WRITE_KIB = 1024
OTHER_WRITE_KIB = 64


def hot_writer_program(hot_writer, inputs, write_kib=OTHER_WRITE_KIB):
    """The hot writer standing for valdren's encryption: as many bytes as
    valdren writes, in writes of its size, from the first write's worth of
    what it writes."""
    return [hot_writer, str(os.path.getsize(inputs.numerals_path)), inputs.numerals_path,
            str(write_kib)]


def check_hot_writer(command, inputs, folder):
    written = os.path.join(folder, "hot-written")
    run(command, None, "file", written)
    right = os.path.getsize(written) == os.path.getsize(inputs.numerals_path)
    os.remove(written)
    if not right:
        sys.exit("the hot writer wrote more or less than valdren")


def compare_to_file(inputs, valdren, floor, hot_writer, folder, runs):
    """The 64 MiB encryption written to a real file in the temporary folder,
    against the writes alone (the hot writer) and the floor."""
    written = os.path.join(folder, "written")
    print(f"\nEncrypting to a file in {folder}, fed from a file, {runs} alternating rounds "
          "(seconds):")
    programs = [("valdren", lambda: run([valdren], inputs.encrypt_path, "file", written)),
                ("limit", lambda: run(hot_writer_program(hot_writer, inputs, FILE_WRITE_KIB),
                                      None, "file", written))]
    if floor:
        programs.append(("floor", lambda: run([floor, "encrypt"], inputs.encrypt_path, "file",
                                              written)))
    times = rounds(programs, runs)
    os.remove(written)
    return limit_rows("encrypt to a file", "file", times, LIMIT_LIMITS["file"])


def limit_rows(figure, via, times, limits):
    """valdren's time over the hot writer's, and over the floor's beside it."""
    rows = [(f"{figure} time / the hot writer's", via, median_ratio(times, "valdren", "limit"),
             "x", medians(times, "valdren", "limit"), limits)]
    if "floor" in times:
        rows.append((f"{figure} time / the floor's", via, median_ratio(times, "valdren", "floor"),
                     "x", medians(times, "valdren", "floor"), FLOOR_LIMITS))
    return rows


def short_dialogues(folder, valdren):
    """Dialogues of SHORT_COMMANDS short encryptions (8 to 24 bytes of
    printable ASCII each) and of the decryptions of their numerals."""
    rng = random.Random(8)
    texts = [bytes(rng.randrange(0x20, 0x7F) for _ in range(rng.randint(8, 24)))
             for _ in range(SHORT_COMMANDS)]
    encrypts = os.path.join(folder, "short-encrypts")
    with open(encrypts, "wb") as f:
        f.write(b"".join(b"encrypt\n+ 3\n" + text + b"\n" for text in texts))
    written = os.path.join(folder, "short-written")
    run([valdren], encrypts, "file", written)
    with open(written, "rb") as f:
        numerals = [line.split(TEXT_PROMPT, 1)[1] for line in f.read().split(b"\n")
                    if TEXT_PROMPT in line]
    os.remove(written)
    decrypts = os.path.join(folder, "short-decrypts")
    with open(decrypts, "wb") as f:
        f.write(b"".join(b"decrypt\n" + line + b"\n+ 3\n" for line in numerals))
    return encrypts, decrypts


def check_same_output(programs, path, folder):
    outputs = []
    for name, command in programs:
        outputs.append(os.path.join(folder, f"short-{name}"))
        run(command, path, "file", outputs[-1])
    same = subprocess.run(["cmp", "-s"] + outputs).returncode == 0
    for output in outputs:
        os.remove(output)
    if not same:
        sys.exit(f"the plain program writes other bytes than valdren for {path}")


def compare_short(folder, valdren, plain, runs):
    """valdren against the plain program on many short commands, to
    /dev/null, to a file and through pipes."""
    rows = []
    encrypts, decrypts = short_dialogues(folder, valdren)
    written = os.path.join(folder, "short-written")
    for figure, path in (("encrypt", encrypts), ("decrypt", decrypts)):
        check_same_output((("valdren", [valdren]), ("plain", [plain])), path, folder)
        for to in ("/dev/null", "file", "pipe"):
            via, output = ("pipe", os.devnull) if to == "pipe" else \
                ("file", written if to == "file" else os.devnull)
            print(f"\n{SHORT_COMMANDS:,} short {figure}s to {to}, {runs} alternating rounds "
                  "(seconds):")
            times = rounds((("valdren", lambda p=path, v=via, o=output: run([valdren], p, v, o)),
                            ("plain", lambda p=path, v=via, o=output: run([plain], p, v, o))),
                           runs)
            rows.append((f"{SHORT_COMMANDS:,} short {figure}s time / the plain program's", to,
                         median_ratio(times, "valdren", "plain"), "x",
                         medians(times, "valdren", "plain"), SHORT_LIMITS[figure][to]))
    for path in (encrypts, decrypts, written):
        if os.path.exists(path):
            os.remove(path)
    return rows


def spawn_seconds(command):
    """The seconds from starting command, reading /dev/null and writing to
    it, to its end, with as little of Python's own work between as can be."""
    actions = [(os.POSIX_SPAWN_OPEN, 0, os.devnull, os.O_RDONLY, 0),
               (os.POSIX_SPAWN_OPEN, 1, os.devnull, os.O_WRONLY, 0)]
    started = time.perf_counter()
    pid = os.posix_spawn(command[0], command, os.environ, file_actions=actions)
    _, status = os.waitpid(pid, 0)
    seconds = time.perf_counter() - started
    if status != 0:
        raise RuntimeError(f"{command} failed")
    return seconds


def compare_startup(program, runs):
    """`valdren < /dev/null` against `/bin/true`: starting, the banner and
    'Bye~', and ending."""
    ours, theirs = [], []
    for round_number in range(runs):
        pair = ((ours, [program]), (theirs, ["/bin/true"]))
        for times, command in (pair if round_number % 2 == 0 else pair[::-1]):
            times.append(spawn_seconds(command))
    print(f"\nStart-up, {runs} alternating runs: {program} < /dev/null, median "
          f"{statistics.median(ours) * 1e6:.0f} µs; /bin/true, median "
          f"{statistics.median(theirs) * 1e6:.0f} µs")
    return [("start-up: `valdren < /dev/null` time / /bin/true's", "-",
             statistics.median(a / b for a, b in zip(ours, theirs)), "x",
             f"{statistics.median(ours) * 1e6:.0f} µs vs {statistics.median(theirs) * 1e6:.0f} µs",
             STARTUP_LIMITS)]


def load_line(when):
    one, five, _ = os.getloadavg()
    cores = os.cpu_count()
    return one / cores, f"load average {when}: {one:.2f} (1 min), {five:.2f} (5 min) on {cores} cores"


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
    parser.add_argument("--hot-writer", default="build-bench/bench/valdren_hot_writer",
                        help="the program that only writes, the limit of the encryption figures, "
                             "if it is there (the bench preset builds it); '' for none")
    parser.add_argument("--short-commands", default="build-bench/bench/valdren_short_commands",
                        help="the plain program for dialogues of short commands, if it is there "
                             "(the bench preset builds it); '' for none")
    parser.add_argument("--program", default="build-program/valdren",
                        help="the build whose start-up is timed against /bin/true, if it is "
                             "there (the program preset builds it); '' for none")
    parser.add_argument("--startup-runs", type=int, default=200, metavar="RUNS",
                        help="alternating runs of the start-up figure")
    parser.add_argument("--cold-seconds", type=float, default=5.0, metavar="SECONDS",
                        help="the pause before each cold run of --scale")
    parser.add_argument("--size", type=int, default=64, metavar="MIB",
                        help="the line's size for the main figures, in MiB")
    parser.add_argument("--via", choices=("file", "pipe", "both"), default="both",
                        help="feed from a file, through pipes, or both")
    parser.add_argument("--scaling", action="store_true",
                        help="also time lines of 1 to 256 MiB")
    parser.add_argument("--scale", action="store_true",
                        help="also time a 1 GiB line and 256 Mi numerals: a quarter of an hour "
                             "or so, and up to 20 GiB in TMPDIR")
    parser.add_argument("--baseline", metavar="VALDREN", action="append", default=[],
                        help="also time this build against another one, such as the last release")
    args = parser.parse_args()
    valdren = os.path.abspath(args.valdren)
    floor, hot_writer, plain, program = (
        optional_program(path, what) for path, what in (
            (args.floor, "floor"), (args.hot_writer, "hot writer"),
            (args.short_commands, "plain program for short commands"),
            (args.program, "program preset's build")))

    describe_machine()
    load_before, said_before = load_line("before")
    print(said_before.capitalize())
    print(f"{args.size} MiB of printable ASCII on one line, key '+ 3', output thrown away")
    rows = []
    with tempfile.TemporaryDirectory() as folder:
        inputs = Inputs(folder, valdren, args.size * MIB)
        inputs.make_long_encryption(folder)
        filter_inputs = FilterInputs(folder, valdren, inputs)
        long_numeral = make_long_numeral(folder)
        check_long_numeral(valdren, long_numeral, folder)
        basenc_encoded = os.path.join(folder, "basenc-encoded")
        run(["basenc", "--base2msbf", "-w0"], inputs.text_path, "file", basenc_encoded)
        if floor:
            for figure, path in (("encrypt", inputs.encrypt_path),
                                 ("decrypt", inputs.decrypt_path)):
                check_floor(floor, figure, path, inputs)
        if hot_writer:
            check_hot_writer(hot_writer_program(hot_writer, inputs), inputs, folder)
        for via in (("file", "pipe") if args.via == "both" else (args.via,)):
            rows += compare(inputs, valdren, floor, hot_writer, basenc_encoded, via, args.runs)
            if via == "file" and hot_writer:
                rows += compare_to_file(inputs, valdren, floor, hot_writer, folder, args.runs)
            rows += compare_filters(inputs, filter_inputs, long_numeral, valdren, basenc_encoded,
                                    via, args.runs)
            for baseline in args.baseline:
                rows += compare_builds(inputs, valdren, os.path.abspath(baseline), via, args.runs)
        inputs.remove()
        filter_inputs.remove()
        os.remove(long_numeral)
        os.remove(basenc_encoded)
        if plain:
            rows += compare_short(folder, valdren, plain, args.runs)
        if program:
            rows += compare_startup(program, args.startup_runs)
        if args.scaling:
            rows += scaling(folder, valdren, args.runs)
        if args.scale:
            rows += scale(folder, valdren, floor, args.runs, args.cold_seconds)

    print("\n| figure | fed | value | must | target | met | medians |")
    print("|---|---|---:|---:|---:|---|---|")
    missed = []
    for figure, via, value, unit, medians, limits in rows:
        if limits is None:
            must = target = met = ""
        else:
            met = "target" if value <= limits[1] else ("must" if value <= limits[0] else "NO")
            if met == "NO":
                missed.append(f"{figure} ({via}, {value:.2f}{unit})")
            must, target = f"≤ {limits[0]}{unit}", f"≤ {limits[1]}{unit}"
        print(f"| {figure} | {via} | {value:.2f}{unit} | {must} | {target} | {met} | {medians} |")
    load_after, said_after = load_line("after")
    print(f"\nMachine: {said_before}; {said_after}."
          + (" The machine was loaded while this ran (a load over a quarter of its cores):"
             " others' work weighs on these figures." if max(load_before, load_after) > 0.25
             else ""))
    print("Missed musts: " + ("; ".join(missed) if missed else "none") + ".")
    return 1 if missed else 0


def optional_program(path, what):
    """The absolute path of a program to time beside valdren, or None where
    none was named or none is there."""
    if path and os.path.exists(path):
        return os.path.abspath(path)
    if path:
        print(f"No {what} at {path}: build it (README, Performance); timing without it")
    return None


def check_long_numeral(valdren, long_numeral, folder):
    decrypted = os.path.join(folder, "long-numeral-decrypted")
    run([valdren, "decrypt", FILTER_KEY, long_numeral], None, "file", decrypted)
    with open(decrypted, "rb") as f:
        if f.read() != b"z":
            sys.exit("the filter decrypted the long numeral wrong")
    os.remove(decrypted)


if __name__ == "__main__":
    sys.exit(main())
