#!/usr/bin/env bash
# package-check.sh <build-folder>: installs that build into a scratch prefix and builds and runs a host
# application against it with find_package(Orvex), as a host developer would.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/$1"
prefix="$build/package-check/prefix"
rm -rf "$build/package-check"
cmake --install "$build" --prefix "$prefix" >/dev/null
cmake -S "$root/tests/package" -B "$build/package-check/host" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$build/package-check/host" >/dev/null
"$build/package-check/host/packagehost"
echo "package check: a host application builds and runs against the installed components"
