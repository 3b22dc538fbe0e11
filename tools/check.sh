#!/usr/bin/env bash
# The test command: installs what is missing, configures, builds and runs
# every test. Exits non-zero on any failure.
#   tools/check.sh            release build in build/
#   tools/check.sh sanitize   address and undefined-behaviour sanitizers in build-sanitize/
#   tools/check.sh tsan       thread sanitizer in build-tsan/, the tests that run threads
#   tools/check.sh fuzz       libFuzzer targets (clang) in build-fuzz/, each run for
#                             EK_FUZZ_SECONDS (default 10)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
mode=${1:-release}
jobs=${EK_JOBS:-$(nproc)}

bash tools/setup-debian.sh

# Runs every fuzz target for EK_FUZZ_SECONDS (default 10) on its committed
# corpus plus the seeds the writers make, EK_FUZZ_PARALLEL (default half the
# cores) at once, since each is bound by its own time and not by the machine.
# A clean run prints one line; a finding prints the whole run, the
# reproducer's path, and fails.
fuzz_one() {
  local f=$1 seconds=$2 seeds=$3 findings=$4
  local name stem work log
  name=$(basename "$f"); stem=${name#fuzz_}
  work=$(mktemp -d); log=$findings/$stem.log
  mkdir -p "$findings/$stem"
  [ -d "tests/fuzz/corpus/$stem" ] && cp -r "tests/fuzz/corpus/$stem"/. "$work"/
  [ -d "$seeds/$stem" ] && cp -r "$seeds/$stem"/. "$work"/
  if "$f" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
       -artifact_prefix="$PWD/$findings/$stem/" "$work" >"$log" 2>&1; then
    echo clean >"$findings/$stem.result"
  else
    echo failed >"$findings/$stem.result"
  fi
  rm -rf "$work"
}

fuzz_targets() {
  local seconds=${EK_FUZZ_SECONDS:-10}
  local parallel=${EK_FUZZ_PARALLEL:-$(( jobs > 1 ? jobs / 2 : 1 ))}
  local seeds=build-fuzz/seeds findings=build-fuzz/findings
  rm -rf "$seeds" "$findings" && mkdir -p "$seeds" "$findings"
  build-fuzz/bin/ekfuzzseeds "$seeds"
  export ASAN_OPTIONS=abort_on_error=0:detect_leaks=1:halt_on_error=1
  export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
  export LSAN_OPTIONS=suppressions=$PWD/tools/lsan.supp:print_suppressions=0
  local failed=0 running=0 f stem log unit
  shopt -s nullglob
  local targets=(build-fuzz/bin/fuzz_*)
  for f in "${targets[@]}"; do
    if [ "$running" -ge "$parallel" ]; then wait -n || true; running=$((running - 1)); fi
    fuzz_one "$f" "$seconds" "$seeds" "$findings" &
    running=$((running + 1))
  done
  wait || true
  for f in "${targets[@]}"; do
    stem=$(basename "$f"); stem=${stem#fuzz_}
    log=$findings/$stem.log
    if [ "$(cat "$findings/$stem.result" 2>/dev/null)" = clean ]; then
      echo "fuzz $stem: ${seconds}s, $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true) runs, clean"
    else
      failed=1
      cat "$log" 2>/dev/null || true
      echo "fuzz $stem: FAILED"
      unit=$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$log" 2>/dev/null | tail -n 1)
      if [ -n "$unit" ]; then
        echo "reproducer: $unit"
        echo "  replay: $f $unit"
        echo "  once mended, keep it: cp $unit tests/fuzz/corpus/$stem/"
      fi
    fi
  done
  return "$failed"
}

# Line tables are enough for a report's stack, and keep the trees small: with
# full debug records every test program carries the whole client, and the
# release and sanitizer trees came to 30 GB.
release_flags="-O2 -g1 -DNDEBUG"

case "$mode" in
  release)
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DEK_WERROR=ON \
      "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=$release_flags" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=$release_flags"
    cmake --build build -j "$jobs"
    ctest --test-dir build --output-on-failure -j "$jobs" --timeout 300
    ;;
  sanitize)
    cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DEK_SANITIZE=ON -DEK_BENCH=OFF -DEK_WERROR=ON \
      -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1
    cmake --build build-sanitize -j "$jobs"
    # intercept_tls_get_addr=0: the sanitizer's record of a plug-in's dynamic
    # TLS block can come out as a range that is not mapped (glibc 2.36), and
    # the leak check at exit then crashes reading it.
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0 \
      LSAN_OPTIONS=suppressions=$PWD/tools/lsan.supp:print_suppressions=0 \
      UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      ctest --test-dir build-sanitize --output-on-failure -j "$jobs" --timeout 600
    ;;
  tsan)
    cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DEK_TSAN=ON -DEK_BENCH=OFF -DEK_WERROR=ON
    cmake --build build-tsan -j "$jobs"
    # The tests whose code runs more than one thread: the platform's threads,
    # events and sockets, the archive and report writers, the event and task
    # managers, the crash reporter, the map loader, the network client, the
    # log-in and role scenes on a test server, the world and scripted runs,
    # the sound and media plug-ins. Each test carries its program's name
    # as its label.
    threaded='^(platform_(Event|File|Socket|Thread|NamedMutex)Test|platform_audio_|base_(ArchiveReader|Report)Test'
    threaded+='|engine_core_(CrashReporter|EventManager|TaskMgr|TaskMgrSdl|EngineStart|ShutDown)Test'
    threaded+='|client_world_MapLoadTest|client_shell_net_|client_login_LoginSceneTest|client_role_RoleRunTest'
    threaded+='|client_app_|plugins_(cinevox|sonarix)_|ui_controls_ChatOutputTest)'
    TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1" \
      ctest --test-dir build-tsan --output-on-failure -j "$jobs" --timeout 900 -L "$threaded"
    ;;
  fuzz)
    CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DEK_FUZZ=ON -DEK_TESTS=OFF -DEK_BENCH=OFF -DEK_WERROR=ON
    cmake --build build-fuzz -j "$jobs"
    fuzz_targets
    ;;
  *)
    echo "unknown mode: $mode" >&2; exit 2 ;;
esac
