#!/bin/sh
# Sets up, builds and runs the demonstration on a virtual desktop: both
# tools against fixture chat windows, their JSON printed, and a picture of
# the recognized boxes written to the file named at the end.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" default
exec "$root/scripts/demo.sh" "$root/build/default" "$@"
