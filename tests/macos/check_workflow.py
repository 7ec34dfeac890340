#!/usr/bin/env python3
"""Checks the macOS workflow: valid YAML, a macos-14 job, and the steps that
install icu4c, build both executables and run the unit tests without the
tests that need permissions. Exits non-zero with the reason otherwise."""

import sys

try:
    import yaml
except ImportError:
    print("PyYAML is not installed: workflow not checked", file=sys.stderr)
    sys.exit(77)  # CTest's "skipped"


def main(path):
    with open(path, encoding="utf-8") as file:
        workflow = yaml.safe_load(file)
    jobs = workflow.get("jobs") or {}
    macos_jobs = [job for job in jobs.values() if job.get("runs-on") == "macos-14"]
    if not macos_jobs:
        return "no job runs on macos-14"
    commands = "\n".join(
        step.get("run", "") for job in macos_jobs for step in job.get("steps", [])
    )
    for needed in ("brew install icu4c", "brew --prefix icu4c", "cmake --build",
                   "pane-reader", "pane-roster", "ctest", "permissions"):
        if needed not in commands:
            return f"no step does {needed!r}"
    return None


if __name__ == "__main__":
    problem = main(sys.argv[1])
    if problem:
        print(f"{sys.argv[1]}: {problem}", file=sys.stderr)
        sys.exit(1)
