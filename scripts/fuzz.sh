#!/usr/bin/env bash
# fuzz.sh [seconds]: builds the fuzz targets alone with clang, libFuzzer and the sanitizers (build-fuzz/).
# Without seconds it replays every corpus under tests/fuzz/corpus; with them it fuzzes each target that
# long, keeping new inputs in build-fuzz/corpus/<target> and crashing inputs in build-fuzz/crashes/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-0}
# The longest input each target is given, fit for its format: left to itself libFuzzer keeps inputs as
# short as the longest seed, and the bounds that matter lie beyond that. An XML document holds the
# deepest nesting allowed (2,048 levels, about 15 KB) and an element over the bound on attributes
# (32,767 of them, about 200 KB); a grid file or a hive thousands of records; a form file or an update
# list a few dozen entries; an escaped text a long cell or value; a conversion, a stored setting, a field
# value, a path, a connection string or a command line one short text; SQL text a long statement.
declare -A max_len=(
  [XmlDocument]=262144 [SaxReader]=262144 [TextView]=262144
  [GridFile]=65536 [RegistryHive]=65536
  [PropertyBag]=16384 [UpdateLists]=16384 [BackslashCodec]=4096
  [Conversions]=1024 [SettingNumbers]=1024
  [DataGridXml]=262144 [SqlText]=16384 [CodePage]=4096
  [ConnectionString]=1024 [Paths]=1024 [RegCommand]=1024 [FieldWriter]=64
)
build="$root/build-fuzz"
CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVEX_FUZZ=ON >/dev/null
cmake --build "$build" --target fuzz_targets --parallel "$(nproc)"
if [ "$seconds" = 0 ]; then
  ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)"
  exit
fi
for target in "$build"/bin/fuzz_*; do
  name=${target##*/fuzz_}
  if [ -z "${max_len[$name]:-}" ]; then
    echo "fuzz.sh: no -max_len for fuzz_$name: give its format one in max_len above" >&2
    exit 2
  fi
done
mkdir -p "$build/crashes"
status=0
for target in "$build"/bin/fuzz_*; do
  name=${target##*/fuzz_}
  mkdir -p "$build/corpus/$name"
  "$target" -max_total_time="$seconds" -max_len="${max_len[$name]}" -artifact_prefix="$build/crashes/$name-" \
    "$build/corpus/$name" "$root/tests/fuzz/corpus/$name" || status=1
done
exit $status
