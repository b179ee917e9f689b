#!/usr/bin/env python3
"""Times a build without a trick against the build with it, in pairs.

Runs each command once, untimed, on the input and checks that both write
the same bytes; then times them in alternating pairs (without first in odd
pairs, with first in even ones), each run fed from the input file with its
output thrown away (`CMD < INPUT > /dev/null`), pinned to one core with
`taskset -c CORE` when --core is given. Prints the CPU (lscpu's model
name), each pair's times, and the median and quartiles of the pairs'
ratios, without over with (above 1 where the trick wins) and with over
without, of the processor time each run took (user and system, which a
shared machine's other work barely moves) and of the time that passed.

A trick earns its place when the lower quartile of without over with is
1.03 or more: in three pairs of four it saved 3% of the time or more.

Usage: bench/paired_ratio.py --without 'OLD_BUILD/valdren' --with 'NEW_BUILD/valdren'
                             --input FILE [--pairs 15] [--core N]
"""

import argparse
import filecmp
import os
import shlex
import statistics
import subprocess
import sys
import tempfile
import time


def cpu_model():
    try:
        listing = subprocess.run(["lscpu"], capture_output=True, text=True, check=True).stdout
    except (OSError, subprocess.CalledProcessError):
        return "unknown"
    for line in listing.splitlines():
        if line.startswith("Model name:"):
            return line.split(":", 1)[1].strip()
    return "unknown"


def timed_run(command, input_path, output_path=os.devnull):
    """Returns the run's processor time and the time that passed, in seconds."""
    with open(input_path, "rb") as stdin, open(output_path, "wb") as stdout:
        start = time.perf_counter()
        child = subprocess.Popen(command, stdin=stdin, stdout=stdout)
        _, _, usage = os.wait4(child.pid, 0)
        passed = time.perf_counter() - start
        child.returncode = 0  # reaped above
        return usage.ru_utime + usage.ru_stime, passed


def check_same_output(commands, input_path):
    with tempfile.TemporaryDirectory() as folder:
        paths = [os.path.join(folder, name) for name in ("without", "with")]
        for command, path in zip(commands, paths):
            timed_run(command, input_path, path)
        if not filecmp.cmp(*paths, shallow=False):
            sys.exit(f"paired_ratio: the two commands wrote different output on {input_path}")


def quartiles(values):
    low, middle, high = statistics.quantiles(values, n=4, method="inclusive")
    return low, middle, high


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--without", required=True, help="the command without the trick")
    parser.add_argument("--with", dest="with_", required=True, help="the command with the trick")
    parser.add_argument("--input", required=True, help="the file fed to both")
    parser.add_argument("--pairs", type=int, default=15, help="pairs of runs (default 15)")
    parser.add_argument("--core", help="pin every run to this core with taskset")
    args = parser.parse_args()

    pin = ["taskset", "-c", args.core] if args.core is not None else []
    without = pin + shlex.split(args.without)
    with_ = pin + shlex.split(args.with_)
    check_same_output([without, with_], args.input)

    print(f"CPU: {cpu_model()}; input {args.input}; core {args.core or 'any'}")
    ratios = {"processor": [], "passed": []}
    for pair in range(args.pairs):
        if pair % 2 == 0:
            times_without = timed_run(without, args.input)
            times_with = timed_run(with_, args.input)
        else:
            times_with = timed_run(with_, args.input)
            times_without = timed_run(without, args.input)
        for kind, time_without, time_with in zip(ratios, times_without, times_with):
            ratios[kind].append(time_without / time_with)
        print(f"pair {pair + 1:2}: processor without {times_without[0]:.4f} s, "
              f"with {times_with[0]:.4f} s, ratio {ratios['processor'][-1]:.3f}; passed "
              f"{times_without[1]:.4f} s, {times_with[1]:.4f} s, {ratios['passed'][-1]:.3f}",
              flush=True)

    for kind, values in ratios.items():
        low, middle, high = quartiles(values)
        inverse_low, inverse_middle, inverse_high = quartiles([1 / ratio for ratio in values])
        print(f"{kind} time, without/with: median {middle:.3f}, quartiles {low:.3f} to "
              f"{high:.3f}; with/without: median {inverse_middle:.3f}, quartiles "
              f"{inverse_low:.3f} to {inverse_high:.3f}")
    low = quartiles(ratios["processor"])[0]
    print("verdict on processor time: " + ("wins 3% or more" if low >= 1.03 else "under 3%"))


if __name__ == "__main__":
    main()
