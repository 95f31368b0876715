#!/usr/bin/env bash
# Builds everything and runs all tests:
# - build/: g++ with AddressSanitizer and UndefinedBehaviorSanitizer, every GoogleTest suite
#   and the replay of the fuzz seeds, windows under Xvfb;
# - build-bench/: the benchmarks in Release, built so that they cannot rot (not run).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh

jobs=$(nproc)
cmake -S . -B build -G Ninja -DZELV_SANITIZE=ON -DZELV_TESTS=ON -DZELV_BENCH=OFF
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DZELV_TESTS=OFF -DZELV_BENCH=ON
cmake --build build -j "$jobs"

# The suites spend much of their time on timers, displays and sockets: the benchmarks
# build meanwhile, at the lowest priority so that the tests keep the processors they need.
extra_log=build/extra-builds.log
nice -n 19 cmake --build build-bench -j "$jobs" >"$extra_log" 2>&1 &
extra=$!

# Windows-facing tests need a display; xvfb-run gives each run its own.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_init_order=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --test-dir build --output-on-failure -j "$jobs" --timeout 600 || status=$?

if ! wait "$extra"; then
  tail -n 80 "$extra_log"
  echo "The benchmark build failed (whole log: $extra_log)."
  exit 1
fi
echo "Benchmarks built in build-bench/bin/."

exit "$status"
