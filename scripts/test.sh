#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: the normal build (build/) and the
# sanitizer build with AddressSanitizer and UndefinedBehaviorSanitizer (build-sanitize/); last, the fuzz
# targets built with clang and libFuzzer replay their corpora (build-fuzz/).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
jobs=$(nproc)
bash "$root/scripts/build.sh" build -DCMAKE_BUILD_TYPE=RelWithDebInfo
ctest --test-dir "$root/build" --output-on-failure --parallel "$jobs"
bash "$root/scripts/package-check.sh" build
bash "$root/scripts/build.sh" build-sanitize -DCMAKE_BUILD_TYPE=Debug -DORVEX_SANITIZE=ON
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions="$root/tests/sanitizer/lsan.supp" \
  UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir "$root/build-sanitize" --output-on-failure --parallel "$jobs"
bash "$root/scripts/fuzz.sh"
