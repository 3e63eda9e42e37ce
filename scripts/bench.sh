#!/usr/bin/env bash
# Builds the benchmarks (optimised, no sanitizers) and runs every one of them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" build-bench -DCMAKE_BUILD_TYPE=Release -DORVEX_BUILD_BENCHMARKS=ON -DORVEX_BUILD_TESTS=OFF
for program in "$root"/build-bench/bin/bench_*; do
  [ -x "$program" ] && "$program" "$@"
done
