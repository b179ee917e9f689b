#!/usr/bin/env python3
"""Runs the Windows build under wine on a pseudo-terminal, which wine makes
the program's console, and checks what a console user meets: text typed at
the console is encrypted as the Linux build encrypts its UTF-8 bytes,
numerals the Linux build made decrypt to that text on the screen, and a
line of Ctrl-Z ends the input; the filters read a typed line's CR LF as a
line feed, and tell on the screen why a file can't be read.

Usage: check_windows_console.py LINUX_VALDREN VALDREN_EXE CONSOLE_TYPIST [WINE]

Wine runs in WINEPREFIX, or in the folder `wine` beside VALDREN_EXE, the
mingw test preset's prefix, so nothing is made in ~/.wine.
"""

import fcntl
import os
import pty
import re
import select
import struct
import subprocess
import sys
import tempfile
import termios
import time

TEXTS = ["Hello, world", "caf\u00e9 \u4e2d\u6587", "Gr\u00fc\u00dfe, \u0395\u03bb\u03bb\u03ac\u03b4\u03b1",
         "\u65e5\u672c\u8a9e\u306e\u30c6\u30ad\u30b9\u30c8"]
# A console read takes 8192 UTF-16 units: this line's pair is cut by the
# first read, and a console write takes 8189 bytes: this line's characters
# of two and three bytes are cut by every write.
PAIR_CUT_BY_A_READ = "a" * 8191 + "\U0001F600" + "b" * 50
CUT_BY_EVERY_WRITE = "\u00e9\u20ac" * 3000
WAIT_SECONDS = 60
# Wide enough that no line the tests show wraps.
COLUMNS = 30000


def linux(native, session, merge_stderr=False):
    done = subprocess.run([native], input=session, capture_output=True, timeout=WAIT_SECONDS)
    written = done.stdout + done.stderr if merge_stderr else done.stdout
    return written, done.returncode


def with_crlf(written):
    return written.replace(b"\n", b"\r\n")


def numerals_of(native, text, key):
    written, _ = linux(native, f"encrypt\n{key}\n{text}\nexit\n".encode())
    line = written.split(b"\n")[3]
    return line[line.rindex(b": ") + 2:].decode()


class Console:
    """A pseudo-terminal for wine to make the program's console of."""

    def __init__(self):
        self.master, self.slave = pty.openpty()
        fcntl.ioctl(self.slave, termios.TIOCSWINSZ, struct.pack("HHHH", 50, COLUMNS, 0, 0))
        self.screen = b""

    def start(self, command, stdin, stdout):
        process = subprocess.Popen(command, stdin=stdin, stdout=stdout, stderr=self.slave,
                                   start_new_session=True)
        os.close(self.slave)
        return process

    def read_screen(self, seconds):
        ready, _, _ = select.select([self.master], [], [], seconds)
        if not ready:
            return False
        try:
            more = os.read(self.master, 1 << 16)
        except OSError:  # every process on the terminal has gone
            return False
        self.screen += more
        return bool(more)

    def wait_for_raw_mode(self):
        """Waits until wine's console has the terminal in raw mode. Keys
        typed before then would be cooked by the terminal itself: an Enter
        turned into a line feed, which the console doesn't take for one."""
        deadline = time.monotonic() + WAIT_SECONDS
        while termios.tcgetattr(self.master)[3] & termios.ICANON:
            if time.monotonic() > deadline:
                raise TimeoutError("wine never made the terminal its console")
            self.read_screen(0.05)

    def finish(self, process):
        """Reads the screen until the program ends, so that the terminal
        never fills, and returns its status."""
        deadline = time.monotonic() + WAIT_SECONDS
        while process.poll() is None and time.monotonic() < deadline:
            self.read_screen(0.05)
        if process.poll() is None:
            process.kill()
            raise TimeoutError(f"{process.args} never ended")
        while self.read_screen(0.2):
            pass
        os.close(self.master)
        return process.returncode




def typed(command, lines, folder):
    """Runs `command` at the console and types `lines` once wine has made the
    terminal its console; returns its standard output, sent to a file, and
    its status."""
    console = Console()
    output = os.path.join(folder, "typed")
    with open(output, "wb") as stdout:
        process = console.start(command, console.slave, stdout)
    if lines:
        console.wait_for_raw_mode()
    for line in lines:
        os.write(console.master, line.encode() + b"\r")
    status = console.finish(process)
    return open(output, "rb").read(), status


def typist(wine, typist_program, program, keys):
    """The command that types `keys` into the console, then runs `program`."""
    return [wine, typist_program, keys.encode("utf-16-be").hex(), program]


def screen_lines(screen):
    """The lines a terminal shows for `screen`, with their trailing blanks
    left off, as a console shows blanks at a line's end no differently."""
    text = screen.decode("utf-8", "replace")
    lines, row, column = [[]], 0, 0
    at = 0
    while at < len(text):
        sequence = re.match(r"\x1b\[(\?)?(\d*)([A-Za-z])", text[at:])
        if sequence:
            private, count, kind = sequence.groups()
            if kind == "K" and not private:
                del lines[row][column:]
            elif kind == "C" and not private:
                column += int(count or 1)
            elif not private:
                raise ValueError(f"a terminal sequence the check doesn't know: {sequence.group(0)!r}")
            at += len(sequence.group(0))
            continue
        character = text[at]
        at += 1
        if character == "\r":
            column = 0
        elif character == "\n":
            row, column = row + 1, 0
            if row == len(lines):
                lines.append([])
        else:
            line = lines[row]
            line.extend(" " * (column + 1 - len(line)))
            line[column] = character
            column += 1
    shown = ["".join(line).rstrip() for line in lines]
    while shown and not shown[-1]:
        shown.pop()
    return shown


def shown(wine, program, session):
    """Pipes `session` in and returns the lines the console shows."""
    console = Console()
    process = console.start([wine, program], subprocess.PIPE, console.slave)
    process.stdin.write(session)
    process.stdin.close()
    status = console.finish(process)
    return screen_lines(console.screen), status


def shown_errors(wine, program, arguments, folder):
    """Runs the program with `arguments`, standard output to a file, and
    returns the lines the console shows of standard error, and the status."""
    console = Console()
    with open(os.path.join(folder, "output"), "wb") as stdout:
        process = console.start([wine, program] + arguments, subprocess.DEVNULL, stdout)
    status = console.finish(process)
    return screen_lines(console.screen), status


def check(failures, name, got, expected):
    if got == expected:
        print(f"ok: {name}")
        return
    failures.append(name)
    print(f"FAILED: {name}\n  expected: {expected!r}\n  got:      {got!r}"[:4000])


def main():
    if len(sys.argv) not in (4, 5):
        sys.exit(__doc__.strip().split("\n\n")[1])
    native, program, typist_program = sys.argv[1:4]
    wine = sys.argv[4] if len(sys.argv) == 5 else "wine64"
    program_folder = os.path.dirname(os.path.abspath(program))
    os.environ.setdefault("WINEPREFIX", os.path.join(program_folder, "wine"))
    os.environ["WINEDEBUG"] = "-all"
    # Wine's terminal speaks the locale's character set.
    os.environ["LC_ALL"] = "C.UTF-8"
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        for text in TEXTS + [PAIR_CUT_BY_A_READ]:
            lines = ["encrypt", "+ 3", text, "exit"]
            session = "\n".join(lines).encode() + b"\n"
            expected, status = linux(native, session)
            check(failures, f"typed {text[:20]!r} encrypts as on Linux",
                  typed([wine, program], lines, folder), (with_crlf(expected), status))
        for text in TEXTS + [CUT_BY_EVERY_WRITE]:
            session = f"decrypt\n{numerals_of(native, text, '+ 200')}\n+ 200\nexit\n".encode()
            expected, status = linux(native, session, merge_stderr=True)
            expected_lines = [line.rstrip() for line in expected.decode("utf-8", "replace").split("\n")]
            while expected_lines and not expected_lines[-1]:
                expected_lines.pop()
            check(failures, f"numerals of {text[:20]!r} from Linux decrypt to it on the screen",
                  shown(wine, program, session), (expected_lines, status))
        expected, status = linux(native, b"encrypt\n+ 3\nabc\n")
        check(failures, "a line of Ctrl-Z ends the input",
              typed(typist(wine, typist_program, program, "encrypt\r+ 3\rabc\r\x1a\rdecrypt\rexit\r"),
                    [], folder),
              (with_crlf(expected), status))
        done = subprocess.run([native, "encrypt", "+3"], input="Hi!\n".encode(),
                              capture_output=True, timeout=WAIT_SECONDS)
        check(failures, "the filter reads a line typed at the console as its text and a line feed",
              typed(typist(wine, typist_program, f"{program} encrypt +3", "Hi!\r\x1a\r"), [],
                    folder),
              (with_crlf(done.stdout), done.returncode))
        done = subprocess.run([native, "decrypt", "+3", "missing.txt"], capture_output=True,
                              timeout=WAIT_SECONDS)
        check(failures, "the filter tells on the screen why a file can't be read",
              shown_errors(wine, program, ["decrypt", "+3", "missing.txt"], folder),
              (done.stderr.decode().splitlines(), done.returncode))
    if failures:
        sys.exit(f"{len(failures)} console checks failed")
    print("The Windows console reads and shows text as the Linux build does")


if __name__ == "__main__":
    main()
