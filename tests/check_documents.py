#!/usr/bin/env python3
"""Runs every example in the README and the manual page against the built
program, and compares what it writes with what the documents show, byte for
byte.

An example is a block of lines, some of which start with "$ ": a command, run
with bash in a scratch folder where `valdren` and `build-program/valdren`
are the built program. The lines after a command, up to the next one, are
what it writes, standard output and standard error together. A command that
is the program alone is a terminal session: what the user types is what the
document shows after the program's output each time the program waits for
input.

In the README, examples are the fenced blocks marked `console`. In the
manual page, they are the .EX/.EE blocks of EXAMPLES, where a line that ends
in a backslash is folded and goes on in the next. In what `valdren --help`
writes, they are the indented lines after "Examples:". The messages that EXIT
STATUS and DIAGNOSTICS list are each brought about, and must be what the
program writes.

Usage: check_documents.py VALDREN README.md valdren.1
"""

import os
import re
import select
import subprocess
import sys
import tempfile
import time


def readme_examples(path):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    return [block.split("\n")[:-1]
            for block in re.findall(r"^```console\n(.*?)^```$", text, re.S | re.M)]


def help_examples(program):
    """The examples of --help, as one block of lines."""
    usage = subprocess.run([program, "--help"], stdout=subprocess.PIPE, check=True,
                           timeout=60).stdout.decode()
    lines = usage.split("\n")
    if "Examples:" not in lines:
        return []
    block = []
    for line in lines[lines.index("Examples:") + 1:]:
        if not line.startswith("  "):
            break
        block.append(line[2:])
    return [block]


def unescape_roff(line, italic=None):
    """The text that roff shows for line; with italic given, each italic
    span, which stands for any text, is italic instead."""
    if italic is not None:
        line = re.sub(r"\\fI.*?\\fP", italic, line)
    line = re.sub(r"\\f[BIRP]", "", line)
    return line.replace("\\-", "-").replace("\\(aq", "'").replace("\\&", "").replace("\\e", "\\")


def manual_sections(path):
    """The manual's sections, each as its list of source lines."""
    sections, name = {}, None
    with open(path, encoding="utf-8") as f:
        for line in f.read().split("\n"):
            if line.startswith(".SH "):
                name = line[4:].strip('"')
                sections[name] = []
            elif name:
                sections[name].append(line)
    return sections


def display_blocks(lines, italic=None):
    """The .EX/.EE blocks among lines, unescaped, with folded lines joined."""
    blocks, block = [], None
    for line in lines:
        if line == ".EX":
            block = []
        elif line == ".EE":
            joined = "\n".join(block).replace("\\\n", "")
            blocks.append(joined.split("\n"))
            block = None
        elif block is not None:
            block.append(unescape_roff(line, italic))
    return blocks


def commands_and_outputs(lines):
    """Pairs of a command and the text it writes, in order."""
    pairs = []
    for line in lines:
        if line.startswith("$ "):
            pairs.append([line[2:], []])
        elif pairs:
            pairs[-1][1].append(line)
        else:
            raise ValueError(f"output before any command: {line!r}")
    return [(command, "".join(out + "\n" for out in output)) for command, output in pairs]


def waiting_for_input(pid):
    """Whether the process is blocked in a read of its standard input."""
    try:
        with open(f"/proc/{pid}/syscall") as f:
            fields = f.read().split()
        with open(f"/proc/{pid}/exe", "rb") as f:
            elf_machine = int.from_bytes(f.read(20)[18:20], "little")
    except OSError:
        return False
    read_call = {"x86_64": "0", "aarch64": "63"}.get(os.uname().machine, "0")
    if elf_machine == 3:  # a 32-bit x86 program makes i386 system calls on any x86 kernel
        read_call = "3"
    return len(fields) > 1 and fields[0] == read_call and int(fields[1], 16) == 0


def session(program, expected, folder):
    """Holds the dialogue that the transcript expected shows, typing each
    line the transcript shows the user typing once the program waits for
    it, and returns the transcript as it went, or a reason it went wrong."""
    process = subprocess.Popen([program], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                               stderr=subprocess.STDOUT, cwd=folder)
    shown = b""
    wanted = expected.encode()
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline:
        ready, _, _ = select.select([process.stdout], [], [], 0.02)
        if ready:
            chunk = os.read(process.stdout.fileno(), 65536)
            if not chunk:
                break
            shown += chunk
            continue
        if process.poll() is not None or not waiting_for_input(process.pid):
            continue
        # Waiting, with everything written so far read: the rest of the
        # transcript's line is what the user typed.
        if not wanted.startswith(shown):
            break
        end = wanted.find(b"\n", len(shown))
        if end < 0:
            process.stdin.close()
            continue
        typed = wanted[len(shown):end + 1]
        process.stdin.write(typed)
        process.stdin.flush()
        shown += typed
    if not process.stdin.closed:
        process.stdin.close()
    process.wait(timeout=10)
    return shown.decode(errors="replace")


def is_session(command):
    return re.fullmatch(r"(\S*/)?valdren", command) is not None


def run(command, folder):
    result = subprocess.run(["bash", "-c", command], cwd=folder, stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT, timeout=60,
                            env=dict(os.environ, PATH=folder + "/bin:" + os.environ["PATH"]))
    return result.stdout.decode(errors="replace")


def check_example(name, lines, program, failures):
    with tempfile.TemporaryDirectory() as folder:
        for place in ("bin", "build-program"):
            os.mkdir(os.path.join(folder, place))
            os.symlink(program, os.path.join(folder, place, "valdren"))
        for command, expected in commands_and_outputs(lines):
            if is_session(command):
                got = session(program, expected, folder)
            else:
                got = run(command, folder)
            if got != expected:
                failures.append(f"{name}: $ {command}\n--- shown:\n{expected}--- written:\n{got}")


# What brings about each message that the manual's EXIT STATUS lists, and
# each warning that DIAGNOSTICS lists, found by a part of its text; an
# italic part there stands for any text. Each cause writes that one line
# alone on standard error.
ITALIC = "\x01"
MESSAGE_CAUSES = {
    "key amount: not a number": "printf 'encrypt\\n+ x\\nabc\\n' | valdren",
    "key amount: out of range": "printf 'encrypt\\n+ 99999999999\\nabc\\n' | valdren",
    "read error: ": "valdren <&-",
    "write error: ": "valdren </dev/null >/dev/full",
    "out of memory":
        "{ printf 'decrypt\\n'; yes 1 | tr '\\n' ' ' | head -c 100000000; } | (ulimit -v 30000; valdren)",
    ITALIC + ": " + ITALIC: "valdren encrypt +1 missing.txt",
    "input file is output file": "printf a > text; valdren encrypt +1 text >> text",
    "unknown option": "valdren --frobnicate",
    "unknown command": "valdren frobnicate",
    "missing key after": "valdren decrypt",
    "bad key": "valdren encrypt 3",
    "key amount out of range in": "valdren encrypt +99999999999",
}
WARNING_CAUSES = {
    "won't decrypt back": "printf 'encrypt\\n- 100\\nHello world\\n' | valdren",
    "after the key's amount": "printf 'encrypt\\n+ 3 abc\\nab\\n' | valdren",
    "not binary numerals": "printf 'decrypt\\nhello 102 abc\\n+ 3\\n' | valdren",
    "is neither": "printf 'decrypt\\n1100100\\n* 3\\n' | valdren",
    "input ended before the key": "printf 'decrypt\\n1100100\\n' | valdren",
}
def check_messages(section, lines, causes, program, failures):
    listed = [line for block in display_blocks(lines, ITALIC) for line in block if line]
    if len(listed) != len(causes):
        failures.append(f"{section} lists {len(listed)} messages, the check knows "
                        f"{len(causes)}: {listed}")
    with tempfile.TemporaryDirectory() as folder:
        os.mkdir(os.path.join(folder, "bin"))
        os.symlink(program, os.path.join(folder, "bin", "valdren"))
        for message in listed:
            pattern = ".+".join(re.escape(part) for part in message.split(ITALIC))
            cause = next((c for m, c in causes.items() if m in message), None)
            errors = cause and subprocess.run(
                ["bash", "-c", cause], cwd=folder, stdout=subprocess.DEVNULL,
                stderr=subprocess.PIPE, timeout=60,
                env=dict(os.environ, PATH=folder + "/bin:" + os.environ["PATH"])).stderr.decode(
                    errors="replace")
            if not cause or not re.fullmatch(pattern + "\n", errors):
                failures.append(f"{section}: {message!r}: the program wrote {errors!r}")


def main():
    program, readme, manual = (os.path.abspath(arg) for arg in sys.argv[1:4])
    failures = []
    examples = readme_examples(readme)
    for number, lines in enumerate(examples, 1):
        check_example(f"README example {number}", lines, program, failures)
    sections = manual_sections(manual)
    manual_examples = display_blocks(sections.get("EXAMPLES", []))
    for number, lines in enumerate(manual_examples, 1):
        check_example(f"manual example {number}", lines, program, failures)
    usage_examples = help_examples(program)
    for number, lines in enumerate(usage_examples, 1):
        check_example(f"--help example {number}", lines, program, failures)
    check_messages("EXIT STATUS", sections.get("EXIT STATUS", []), MESSAGE_CAUSES, program,
                   failures)
    check_messages("DIAGNOSTICS", sections.get("DIAGNOSTICS", []), WARNING_CAUSES, program,
                   failures)
    if not examples or not manual_examples or not usage_examples:
        failures.append("no examples found: the README's console blocks, the manual's EXAMPLES "
                        "or --help's")
    for failure in failures:
        print(failure, end="\n\n")
    print(f"{len(examples)} README examples, {len(manual_examples)} manual examples, "
          f"{len(usage_examples)} --help examples, {len(failures)} failing")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
