#!/usr/bin/env python3
"""Runs the cmd examples of the Windows users' README, as unpacked from the
zip, under wine's cmd in the zip's folder, and checks that each writes what
the README shows.

An example is a line `    C:\\Valdren> COMMAND` and the lines shown after
it, up to a blank line: those that start with `valdren: ` are standard
error, the others standard output, and the status is 1 where there is
standard error and 0 otherwise. Lines are held without their trailing
spaces, and every line end written must be CR LF. An example whose shown
lines include a typed Ctrl-Z (`^Z`) is typed at a console, which
check_windows_console.py covers, and is left out. The loop shown without a
prompt runs too, and must write notes.num as the example before it shows.

Usage: check_windows_readme.py FOLDER WINE, where FOLDER holds valdren.exe
and README-windows.txt.
"""

import os
import re
import subprocess
import sys

PROMPT = "    C:\\Valdren> "
NOTES = b"Hi!\r\n"  # the notes.txt that the README's examples read


def examples(readme):
    """The README's examples: a command and the lines it shows."""
    found = []
    lines = readme.split("\r\n")
    for i, line in enumerate(lines):
        command = None
        if line.startswith(PROMPT):
            command = line[len(PROMPT):]
        elif re.match(r"    for %f in ", line):
            command = line[4:]
        if command is None:
            continue
        shown = []
        for following in lines[i + 1:]:
            if not following.startswith("    ") or following.startswith(PROMPT):
                break
            shown.append(following[4:])
        found.append((command, shown))
    return found


def run_in_cmd(folder, wine, command):
    """What `command` writes and its status, typed at cmd in `folder`."""
    # A batch file takes the command as typed, with no quoting of wine's in
    # between, and then its loop variables doubled.
    batch = os.path.join(folder, "example.bat")
    with open(batch, "w", newline="") as file:
        file.write("@echo off\r\n" + command.replace("%", "%%") + "\r\n")
    ran = subprocess.run([wine, "cmd", "/c", "example.bat"], cwd=folder,
                         stdin=subprocess.DEVNULL, capture_output=True)
    os.remove(batch)
    return ran.stdout, ran.stderr, ran.returncode


def lines_of(written, what, failures):
    text = written.decode("utf-8", "replace")
    if re.search(r"(?<!\r)\n", text) or (text and not text.endswith("\r\n")):
        failures.append(f"{what}: a line end that is not CR LF: {written!r}")
    return [line.rstrip(" ") for line in text.split("\r\n")[:-1]]


def main():
    folder, wine = sys.argv[1], sys.argv[2]
    with open(os.path.join(folder, "README-windows.txt"), encoding="utf-8", newline="") as file:
        readme = file.read()
    with open(os.path.join(folder, "notes.txt"), "wb") as file:
        file.write(NOTES)
    failures = []
    ran = 0
    shown_numerals = None
    for command, shown in examples(readme):
        if "^Z" in shown:
            continue
        output, errors, status = run_in_cmd(folder, wine, command)
        ran += 1
        if command.startswith("for "):
            with open(os.path.join(folder, "notes.num"), "rb") as file:
                numerals = lines_of(file.read(), command, failures)
            if numerals != shown_numerals:
                failures.append(f"{command}: notes.num holds {numerals}, not {shown_numerals}")
            continue
        if command == "type notes.num":
            shown_numerals = shown
        expected_errors = [line for line in shown if line.startswith("valdren: ")]
        expected_output = [line for line in shown if not line.startswith("valdren: ")]
        written = (lines_of(output, command, failures) if output else [],
                   lines_of(errors, command, failures) if errors else [],
                   status)
        expected = (expected_output, expected_errors, 1 if expected_errors else 0)
        if written != expected:
            failures.append(f"{command}: wrote {written}, the README shows {expected}")
    for failure in failures:
        print(failure)
    if failures or ran < 5:
        print(f"The Windows README's examples ({ran} run) don't all hold")
        return 1
    print(f"The Windows README's {ran} cmd examples hold under wine")
    return 0


if __name__ == "__main__":
    sys.exit(main())
