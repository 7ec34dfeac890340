#!/usr/bin/env python3
"""Checks the macOS workflow: valid YAML, a macos-14 job, and the steps that
install icu4c, build both executables, run the unit tests without the tests
that need permissions, run the backend's own tests, check what pane-roster
links, and run the smoke checks of the real executables. Exits non-zero with
the reason otherwise."""

import os
import sys

try:
    import yaml
except ImportError:
    print("PyYAML is not installed: workflow not checked", file=sys.stderr)
    sys.exit(77)  # CTest's "skipped"

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import smoke  # noqa: E402

# Text that some step of the job must run.
NEEDED = (
    "brew install icu4c",
    "brew --prefix icu4c",
    "cmake --build",
    "permissions",
    "-L macos",
    "otool -L build/default/bin/pane-roster",
    "ScreenCaptureKit|Vision",
)


def main(path):
    with open(path, encoding="utf-8") as file:
        workflow = yaml.safe_load(file)
    jobs = workflow.get("jobs") or {}
    macos_jobs = [job for job in jobs.values() if job.get("runs-on") == "macos-14"]
    if not macos_jobs:
        return "no job runs on macos-14"
    runs = [step.get("run", "") for job in macos_jobs
            for step in job.get("steps", [])]
    commands = "\n".join(runs)
    for needed in NEEDED:
        if needed not in commands:
            return f"no step does {needed!r}"
    if not any(run.startswith("ctest") and "-LE" in run for run in runs):
        return "no step runs the unit tests"
    # Every smoke check, each in a step of its own after the build.
    build = next(index for index, run in enumerate(runs) if "cmake --build" in run)
    for check in smoke.CHECKS:
        command = f"python3 tests/macos/smoke.py build/default/bin {check}"
        steps = [index for index, run in enumerate(runs) if run.strip() == command]
        if not steps:
            return f"no step runs {command!r}"
        if steps[0] < build:
            return f"{command!r} runs before the build"
    return None


if __name__ == "__main__":
    problem = main(sys.argv[1])
    if problem:
        print(f"{sys.argv[1]}: {problem}", file=sys.stderr)
        sys.exit(1)
