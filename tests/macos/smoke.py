#!/usr/bin/env python3
"""Runs a built executable once the way the host application does and checks
what the host gets: standard output, standard error, exit status, and that
the run ended within a time limit. Used by the macOS workflow on a runner
that holds no permissions and shows no messenger.

    smoke.py BIN_DIR roster
        pane-roster prints one JSON object, nothing on standard error,
        exit status 0.
    smoke.py BIN_DIR reader-without-argument
        pane-reader prints the argument message, exit status 2.
    smoke.py BIN_DIR reader-with-fragment
        pane-reader with a title fragment reports one message line on
        standard error, nothing on standard output, exit status 2.

Prints what the run gave; exits 1 with the reason when a check fails."""

import json
import os
import subprocess
import sys

# The reader waits at most 10 s for each answer of the screen-recording
# service; a run past this limit is taken to hang.
LIMIT_SECONDS = 30

ARGUMENT_MESSAGE = "请指定群标题中的独有文字\n"
FRAGMENT = "产品群"


class SmokeFailure(Exception):
    pass


def run(executable, arguments, limit):
    try:
        completed = subprocess.run(
            [executable, *arguments], stdin=subprocess.DEVNULL,
            capture_output=True, timeout=limit, check=False)
    except subprocess.TimeoutExpired:
        raise SmokeFailure(f"{os.path.basename(executable)} did not end "
                           f"within {limit} s") from None
    print(f"exit status {completed.returncode}")
    print(f"stdout: {completed.stdout!r}")
    print(f"stderr: {completed.stderr!r}")
    return completed


def text(stream, name):
    try:
        return stream.decode("utf-8")
    except UnicodeDecodeError:
        raise SmokeFailure(f"{name} is not UTF-8") from None


def expect(condition, reason):
    if not condition:
        raise SmokeFailure(reason)


def check_roster(bin_dir, limit=LIMIT_SECONDS):
    completed = run(os.path.join(bin_dir, "pane-roster"), [], limit)
    expect(completed.returncode == 0, "pane-roster did not exit with 0")
    expect(completed.stderr == b"", "pane-roster wrote to standard error")
    try:
        # Parses the whole output: a second document or trailing text fails.
        document = json.loads(text(completed.stdout, "standard output"))
    except json.JSONDecodeError as error:
        raise SmokeFailure(f"standard output is not one JSON document: "
                           f"{error}") from None
    expect(isinstance(document, dict), "the document is not a JSON object")
    expect("error" in document or "chats" in document,
           "the document has neither an error nor a list")


def check_reader_without_argument(bin_dir, limit=LIMIT_SECONDS):
    completed = run(os.path.join(bin_dir, "pane-reader"), [], limit)
    expect(completed.returncode == 2, "pane-reader did not exit with 2")
    expect(completed.stdout == b"", "pane-reader wrote to standard output")
    expect(text(completed.stderr, "standard error") == ARGUMENT_MESSAGE,
           "standard error is not the argument message")


def check_reader_with_fragment(bin_dir, limit=LIMIT_SECONDS):
    completed = run(os.path.join(bin_dir, "pane-reader"), [FRAGMENT], limit)
    expect(completed.returncode == 2, "pane-reader did not exit with 2")
    expect(completed.stdout == b"", "pane-reader wrote to standard output")
    message = text(completed.stderr, "standard error")
    expect(message.endswith("\n") and message.count("\n") == 1
           and len(message) > 1,
           "standard error is not one message line")


CHECKS = {
    "roster": check_roster,
    "reader-without-argument": check_reader_without_argument,
    "reader-with-fragment": check_reader_with_fragment,
}


def main(arguments):
    if len(arguments) != 2 or arguments[1] not in CHECKS:
        print(f"usage: smoke.py BIN_DIR {{{'|'.join(CHECKS)}}}",
              file=sys.stderr)
        return 2
    try:
        CHECKS[arguments[1]](arguments[0])
    except SmokeFailure as failure:
        print(f"smoke check {arguments[1]} failed: {failure}", file=sys.stderr)
        return 1
    print(f"smoke check {arguments[1]} passed")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
