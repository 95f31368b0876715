#!/usr/bin/env bash
# Builds everything and runs all tests:
# - build/: g++ with AddressSanitizer and UndefinedBehaviorSanitizer, every GoogleTest suite
#   and the replay of the fuzz seeds, windows under Xvfb;
# - build-bench/: the benchmarks in Release, built so that they cannot rot (not run);
# - build-fuzz/: clang with libFuzzer's coverage, ASan and UBSan in all code, every fuzz
#   entry run for a fixed number of inputs from its seeds.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh

jobs=$(nproc)
# A warning in the project's own code fails every tree.
cmake -S . -B build -G Ninja -DZELV_SANITIZE=ON -DZELV_TESTS=ON -DZELV_BENCH=OFF -DZELV_WERROR=ON
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DZELV_TESTS=OFF -DZELV_BENCH=ON \
  -DZELV_WERROR=ON
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DZELV_FUZZ=ON -DZELV_TESTS=ON -DZELV_BENCH=OFF \
  -DZELV_WERROR=ON
cmake --build build -j "$jobs"

# The suites spend much of their time on timers, displays and sockets: the other two trees
# build meanwhile, at the lowest priority so that the tests keep the processors they need.
extra_log=build/extra-builds.log
( nice -n 19 cmake --build build-bench -j "$jobs" &&
  nice -n 19 cmake --build build-fuzz --target zelv_fuzz_entries -j "$jobs" ) >"$extra_log" 2>&1 &
extra=$!

# Windows-facing tests need a display; xvfb-run gives each run its own.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_init_order=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --test-dir build --output-on-failure -j "$jobs" --timeout 600 | tee build/ctest.log || status=1

# The tests are done: what is left of the two builds takes the normal priority back (where
# the user may raise it; otherwise they go on as they are).
lift() {
  renice -n 0 -p "$1" >/dev/null 2>&1 || true
  for child in $(pgrep -P "$1" || true); do lift "$child"; done
}
lift "$extra"
if ! wait "$extra"; then
  tail -n 80 "$extra_log"
  echo "The benchmark or fuzz build failed (whole log: $extra_log)."
  exit 1
fi
echo "Benchmarks built in build-bench/bin/."

# Each entry's log is tests/fuzz/<entry>.log in build-fuzz; the lines after the run give the
# edges each entry reached.
rm -f build-fuzz/tests/fuzz/*.cov
ctest --test-dir build-fuzz -L fuzz --output-on-failure -j "$jobs" --timeout 600 | tee build-fuzz/ctest.log ||
  status=1
cat build-fuzz/tests/fuzz/*.cov 2>/dev/null || true

# One closing line for both runs, from ctest's "..., F tests failed out of T".
cat build/ctest.log build-fuzz/ctest.log |
  awk '/tests failed out of/ { failed += $(NF-5); total += $NF }
       END { printf "tests: %d passed, %d failed\n", total - failed, failed }'
exit "$status"
