#!/bin/sh
# Sets up, builds and runs every test: the unit, recognizer, end-to-end and
# macOS-syntax tests of the normal build; the unit tests again under the
# address and undefined-behaviour sanitizers; the Debian package, linted
# and its tools run unpacked; and a short run of each fuzz target.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

"$root/scripts/setup.sh"

echo "== build and test (default preset)"
"$root/scripts/build.sh" default
ctest --preset default -j 2

echo "== Debian package (lintian, manual pages, the unpacked tools)"
"$root/scripts/check-package.sh" "$root/build/default"

echo "== build and test (address + undefined-behaviour sanitizers)"
"$root/scripts/build.sh" asan
ctest --preset asan -j 2

echo "== fuzz"
"$root/scripts/fuzz.sh"
