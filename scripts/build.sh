#!/usr/bin/env bash
# build.sh <build-folder> [cmake options...]: configures (once) and builds the project with Ninja.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
folder=$1
shift
cmake -S "$root" -B "$root/$folder" -G Ninja "$@" >/dev/null
cmake --build "$root/$folder" --parallel "$(nproc)"
