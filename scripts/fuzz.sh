#!/bin/sh
# Builds the libFuzzer targets (the "fuzz" CMake preset, clang) and runs each
# of them for a short while from its seed corpus.
#
#   scripts/fuzz.sh [seconds per target]   (default 20)
#
# New inputs that libFuzzer finds go to build/fuzz/corpus/<target>/, crash
# reproducers to build/fuzz/artifacts/; the seed corpus in fuzz/corpus/ is
# only read. Exits non-zero as soon as a target finds a failure.
set -eu

seconds="${1:-20}"
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/fuzz"
targets="fuzz_text fuzz_json"

cd "$root"
cmake --preset fuzz >/dev/null
# shellcheck disable=SC2086  # the target list is meant to split
cmake --build --preset fuzz -j2 --target $targets

mkdir -p "$build/artifacts"
for target in $targets; do
  corpus="$build/corpus/$target"
  log="$build/$target.log"
  mkdir -p "$corpus"
  rm -f "$build/artifacts/$target-"*
  echo "== $target: ${seconds}s"
  if "$build/bin/$target" -max_total_time="$seconds" -print_final_stats=1 \
      -dict="$root/fuzz/$target.dict" \
      -artifact_prefix="$build/artifacts/$target-" \
      "$corpus" "$root/fuzz/corpus/$target" >"$log" 2>&1; then
    status=0
  else
    status=$?
  fi
  grep -E '^(stat::number_of_executed_units|stat::average_exec_per_sec|stat::peak_rss_mb|stat::new_units_added|Done )' "$log" || true
  if [ "$status" -ne 0 ]; then
    tail -n 40 "$log" >&2
    echo "$target failed (status $status); full log: $log" >&2
    exit "$status"
  fi
done
