#!/usr/bin/env bash
# Builds the client and starts it on the bundled example pages.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh

cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZELV_TESTS=OFF -DZELV_BENCH=OFF
cmake --build build-release -j "$(nproc)"

# The example configuration names the example folder as seen from the program's folder; a
# configuration saved by an earlier run (its window placement) is kept.
if [ ! -e build-release/bin/config.zpl ]; then
  cp examples/config.zpl build-release/bin/config.zpl
fi
cd examples && exec ../build-release/bin/Zelvarine95 "$@"
