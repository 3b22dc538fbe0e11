#!/usr/bin/env bash
# The test command: installs what is missing, configures, builds and runs
# every test. Exits non-zero on any failure.
#   tools/check.sh            release build in build/
#   tools/check.sh sanitize   address and undefined-behaviour sanitizers in build-sanitize/
#   tools/check.sh fuzz       libFuzzer targets (clang) in build-fuzz/, each run briefly
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
mode=${1:-release}
jobs=${EK_JOBS:-$(nproc)}

bash tools/setup-debian.sh

case "$mode" in
  release)
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build build -j "$jobs"
    ctest --test-dir build --output-on-failure -j "$jobs" --timeout 300
    ;;
  sanitize)
    cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DEK_SANITIZE=ON -DEK_BENCH=OFF
    cmake --build build-sanitize -j "$jobs"
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      ctest --test-dir build-sanitize --output-on-failure -j "$jobs" --timeout 600
    ;;
  fuzz)
    CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DEK_FUZZ=ON -DEK_TESTS=OFF -DEK_BENCH=OFF
    cmake --build build-fuzz -j "$jobs"
    seconds=${EK_FUZZ_SECONDS:-15}
    shopt -s nullglob
    for f in build-fuzz/bin/fuzz_*; do
      name=$(basename "$f"); stem=${name#fuzz_}
      seeds=tests/fuzz/corpus/$stem
      work=$(mktemp -d)
      [ -d "$seeds" ] && cp -r "$seeds"/. "$work"/
      echo "== $name for ${seconds}s"
      "$f" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 \
        -artifact_prefix="$work/" "$work" 2>&1 | tail -n 3
      rm -rf "$work"
    done
    ;;
  *)
    echo "unknown mode: $mode" >&2; exit 2 ;;
esac
