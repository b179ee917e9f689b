#!/usr/bin/env python3
"""Prints how much of src/ a coverage build's runs reached: for each file,
and in all, the lines run and the branches taken, from gcov's counts.

A branch to an exception handler is left out: almost every call has one,
and only a failing allocation takes it. gcov tells such a branch apart in
its JSON even where the code never ran, where its text leaves it unmarked,
so a function that one object never runs (src/main.cpp's main, renamed for
the tests) would count its calls' handlers as branches never taken. A line
or branch counts as reached when any object that holds it reached it. A
line of closing brackets alone that never ran is left out too: gcov gives
it the end of a function or loop that its code never falls off.

With --unreached, it lists each line never run and each line with a branch
never taken, the branches as taken counts in gcov's order.

Usage: coverage_figures.py [--unreached] SOURCE_DIR BUILD_DIR
"""
import glob
import json
import os
import subprocess
import sys


def gcov_files(gcda, source_dir):
    """gcov's JSON for the object whose counts are in `gcda`."""
    result = subprocess.run(
        ["gcov", "--json-format", "--stdout", "--branch-probabilities", "--object-directory",
         os.path.dirname(gcda), gcda],
        cwd=source_dir, check=True, capture_output=True, text=True)
    for document in result.stdout.splitlines():
        yield from json.loads(document)["files"]


def brackets_alone(text):
    return text.strip() != "" and text.strip().strip("});,") == ""


def gather(source_dir, build_dir):
    """{file: {line: [count, [branch counts]]}} for the files of src/."""
    source_root = os.path.realpath(os.path.join(source_dir, "src"))
    gathered = {}
    texts = {}
    for gcda in sorted(glob.glob(os.path.join(build_dir, "**", "*.gcda"), recursive=True)):
        for entry in gcov_files(gcda, source_dir):
            path = os.path.realpath(os.path.join(source_dir, entry["file"]))
            if os.path.dirname(path) != source_root:
                continue
            name = os.path.relpath(path, source_dir)
            if name not in texts:
                with open(path, encoding="utf-8") as f:
                    texts[name] = f.read().split("\n")
            lines = gathered.setdefault(name, {})
            for line in entry["lines"]:
                counts = [b["count"] for b in line["branches"] if not b["throw"]]
                held = lines.setdefault(line["line_number"], [0, [0] * len(counts)])
                held[0] += line["count"]
                if len(held[1]) < len(counts):
                    held[1] += [0] * (len(counts) - len(held[1]))
                for i, count in enumerate(counts):
                    held[1][i] += count
    for name, lines in gathered.items():
        for number in [n for n, (count, counts) in lines.items()
                       if count == 0 and not counts and brackets_alone(texts[name][n - 1])]:
            del lines[number]
    return gathered


def percent(part, whole):
    return f"{100 * part / whole:5.1f}%" if whole else "    --"


def main(arguments):
    unreached = arguments[:1] == ["--unreached"]
    source_dir, build_dir = arguments[1:] if unreached else arguments
    gathered = gather(source_dir, build_dir)
    totals = [0, 0, 0, 0]
    print(f"{'file':32} {'lines':>15} {'branches':>17}")
    for name in sorted(gathered):
        lines = gathered[name].values()
        if not lines:
            continue  # a header with nothing to run
        run = sum(1 for count, _ in lines if count > 0)
        branches = [count for _, counts in lines for count in counts]
        taken = sum(1 for count in branches if count > 0)
        figures = [run, len(lines), taken, len(branches)]
        totals = [t + f for t, f in zip(totals, figures)]
        print(f"{name:32} {run:4}/{len(lines):4} {percent(run, len(lines))}"
              f" {taken:4}/{len(branches):4} {percent(taken, len(branches))}")
    print(f"{'all of src/':32} {totals[0]:4}/{totals[1]:4} {percent(totals[0], totals[1])}"
          f" {totals[2]:4}/{totals[3]:4} {percent(totals[2], totals[3])}")
    if unreached:
        for name in sorted(gathered):
            for number, (count, counts) in sorted(gathered[name].items()):
                if count == 0 or 0 in counts:
                    print(f"{name}:{number}: run {count}, branches {counts}")


if __name__ == "__main__":
    main(sys.argv[1:])
