#!/usr/bin/env bash
# fuzz.sh [seconds]: builds the fuzz targets alone with clang, libFuzzer and the sanitizers (build-fuzz/).
# Without seconds it replays every corpus under tests/fuzz/corpus; with them it fuzzes each target that
# long, keeping new inputs in build-fuzz/corpus/<target> and crashing inputs in build-fuzz/crashes/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-0}
build="$root/build-fuzz"
CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVEX_FUZZ=ON >/dev/null
cmake --build "$build" --target fuzz_targets --parallel "$(nproc)"
if [ "$seconds" = 0 ]; then
  ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)"
  exit
fi
mkdir -p "$build/crashes"
status=0
for target in "$build"/bin/fuzz_*; do
  name=${target##*/fuzz_}
  mkdir -p "$build/corpus/$name"
  "$target" -max_total_time="$seconds" -artifact_prefix="$build/crashes/$name-" \
    "$build/corpus/$name" "$root/tests/fuzz/corpus/$name" || status=1
done
exit $status
