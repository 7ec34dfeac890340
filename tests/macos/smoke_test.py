#!/usr/bin/env python3
"""The smoke checks of the macOS workflow must catch a tool that misbehaves:
run against stand-in executables (small shell scripts) that behave well or
in one wrong way each."""

import io
import os
import stat
import sys
import tempfile
import unittest
from contextlib import redirect_stdout

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import smoke  # noqa: E402

ROSTER_ERROR = 'printf \'{"error":"请先打开并登录电脑微信。"}\''
ARGUMENT_MESSAGE = "printf '请指定群标题中的独有文字\\n' >&2; exit 2"
PERMISSION_MESSAGE = "printf '需要录屏权限：请在系统设置中添加\\n' >&2; exit 2"

# (check, executable, script body, passes)
CASES = [
    ("roster", "pane-roster", ROSTER_ERROR, True),
    ("roster", "pane-roster", "printf '{\"chats\":[]}'", True),
    ("roster", "pane-roster", "printf '{\"a\":1}{\"b\":2}'", False),
    ("roster", "pane-roster", "printf '[]'", False),
    ("roster", "pane-roster", ROSTER_ERROR + "; exit 1", False),
    ("roster", "pane-roster", ROSTER_ERROR + "; echo oops >&2", False),
    ("roster", "pane-roster", "exec sleep 30", False),
    ("reader-without-argument", "pane-reader", ARGUMENT_MESSAGE, True),
    ("reader-without-argument", "pane-reader",
     "printf '请填写群名称\\n' >&2; exit 2", False),
    ("reader-without-argument", "pane-reader",
     ARGUMENT_MESSAGE.replace("exit 2", "exit 1"), False),
    ("reader-with-fragment", "pane-reader", PERMISSION_MESSAGE, True),
    ("reader-with-fragment", "pane-reader",
     "printf 'one\\ntwo\\n' >&2; exit 2", False),
    ("reader-with-fragment", "pane-reader", "printf '\\n' >&2; exit 2", False),
    ("reader-with-fragment", "pane-reader", "echo '{}'; exit 0", False),
    ("reader-with-fragment", "pane-reader", "exec sleep 30", False),
]


class SmokeChecks(unittest.TestCase):
    def test_each_case(self):
        for check, executable, body, passes in CASES:
            with self.subTest(check=check, body=body), \
                    tempfile.TemporaryDirectory() as bin_dir:
                path = os.path.join(bin_dir, executable)
                with open(path, "w", encoding="utf-8") as script:
                    script.write(f"#!/bin/sh\n{body}\n")
                os.chmod(path, stat.S_IRWXU)
                with redirect_stdout(io.StringIO()):
                    if passes:
                        smoke.CHECKS[check](bin_dir, limit=5)
                    else:
                        with self.assertRaises(smoke.SmokeFailure):
                            smoke.CHECKS[check](bin_dir, limit=1)


if __name__ == "__main__":
    unittest.main()
