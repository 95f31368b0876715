#!/usr/bin/env bash
# Builds the client and starts it on the bundled example pages.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh

cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZELV_TESTS=OFF -DZELV_BENCH=OFF
cmake --build build-release -j "$(nproc)"

if [ -x build-release/bin/Zelvarine95 ]; then
  cd examples && exec ../build-release/bin/Zelvarine95 "$@"
else
  echo "Built the libraries in build-release/bin/; the client program is not part of the build yet."
fi
