#!/usr/bin/env python3
"""Types commands at an interactive cmd prompt under Wine, on a terminal of its own, as a user
would: each one after the prompt shows. A command's output must come before the next prompt,
and %ERRORLEVEL% must then be its exit status. In a window that --print opens, xdotool clicks
"Выход" or chooses an entry of the shipped classifier. Every wait is bounded.

Usage: prompt_wine.py DIRECTORY  (cmd starts there; `ter_pick` is typed without extension)
Prints PASS/FAIL lines; exits 1 when a case failed."""
import os
import pty
import re
import select
import subprocess
import sys
import termios
import time

PROMPT = re.compile(r"[A-Z]:\\[^\n>]*>$")
ESCAPES = re.compile(r"\x1b\[[0-9;?]*[A-Za-z]|\x1b\][^\x07]*\x07")


class Prompt:
    def __init__(self, directory):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.chdir(directory)
            os.execvp("wine", ["wine", "cmd"])
        self.buffer = ""
        self.read_to_prompt()

    def read_to_prompt(self, seconds=60):
        """The text up to the next prompt, without terminal escapes and CRs."""
        deadline = time.monotonic() + seconds
        while True:
            text = ESCAPES.sub("", self.buffer).replace("\r", "")
            # Wine's console takes the terminal out of line mode a moment after the prompt
            # shows; what is typed before is lost.
            if PROMPT.search(text) and not termios.tcgetattr(self.fd)[3] & termios.ICANON:
                self.buffer = ""
                return PROMPT.sub("", text)
            left = deadline - time.monotonic()
            if left <= 0:
                raise TimeoutError("no prompt; the terminal shows: " + text[-300:])
            ready, _, _ = select.select([self.fd], [], [], left)
            if ready:
                self.buffer += os.read(self.fd, 4096).decode("utf-8", "replace")

    def run(self, command, while_running=None):
        """The lines the command printed, and the %ERRORLEVEL% after it."""
        os.write(self.fd, command.encode() + b"\r")
        if while_running:
            while_running()
        # The command as typed, its lines, the empty line cmd writes before a prompt, and the
        # start of the prompt's line.
        output = self.read_to_prompt().split("\n")[1:-1]
        if output and output[-1] == "":
            output.pop()
        os.write(self.fd, b"echo status %ERRORLEVEL%\r")
        status = self.read_to_prompt().split("\n")[1:2]
        return output, status[0] if status else ""

    def close(self):
        os.write(self.fd, b"exit\r")
        os.waitpid(self.pid, 0)


def program_window():
    """The window of --print, focused, or None."""
    found = subprocess.run(["timeout", "30", "xdotool", "search", "--sync", "--onlyvisible", "--classname",
                            "^ter_pick\\.exe$"], capture_output=True, text=True).stdout.split()
    if not found:
        return None
    subprocess.run(["timeout", "5", "xdotool", "windowfocus", "--sync", found[0]])
    time.sleep(1)
    return found[0]


def leave_window():
    """Clicks "Выход"."""
    window = program_window()
    if window:
        subprocess.run(["xdotool", "mousemove", "--window", window, "521", "458", "click", "1"])


def choose_entry():
    """Finds a settlement of the shipped classifier by its code and chooses it with Enter."""
    window = program_window()
    if window:
        subprocess.run(["xdotool", "mousemove", "--window", window, "70", "425", "click", "1"])
        time.sleep(0.3)
        subprocess.run(["xdotool", "type", "--delay", "60", "46208804002"])
        subprocess.run(["xdotool", "key", "Return"])
        time.sleep(0.3)
        subprocess.run(["xdotool", "key", "Return"])


def main():
    prompt = Prompt(sys.argv[1])
    version = open(os.path.join(os.path.dirname(__file__), "..", "..", "CMakeLists.txt")).read()
    version = re.search(r"project\(ter_pick VERSION (\S+)", version).group(1)
    # command, the pattern its output must match (lines joined by "|"), exit status, window
    cases = [
        ("ter_pick --version", re.escape("ter_pick " + version), "0", None),
        ("ter_pick --help", r"(Usage|Использование): ter_pick .*\|.*ter_pick\.ini.*", "0", None),
        ("ter_pick --bogus", r"ter_pick: (unknown option|неизвестный параметр) .--bogus.; .*", "2", None),
        ("ter_pick --import missing.csv", r"ter_pick --import: missing\.csv: .*", "2", None),
        ("ter_pick --print 46", r"\|\|", "1", leave_window),
        # The choice's Cyrillic reaches the console whole through the companion.
        ("ter_pick --print 46", r"46208804002000\|с Белый Раст\|.*район *", "0", choose_entry),
    ]
    failed = 0
    for command, pattern, expected, while_running in cases:
        if while_running:
            command_shown = f"{command}, then {while_running.__name__}"
        else:
            command_shown = command
        try:
            output, status = prompt.run(command, while_running)
        except TimeoutError as error:
            print(f"FAIL: at the prompt: {command_shown}: {error}")
            return 1
        if re.fullmatch(pattern, "|".join(output), re.S) and status == "status " + expected:
            print(f"PASS: at the prompt: {command_shown}")
        else:
            failed += 1
            print(f"FAIL: at the prompt: {command_shown}: {status!r} (expected status {expected})")
            for line in output:
                print("  | " + line)
    prompt.close()
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
