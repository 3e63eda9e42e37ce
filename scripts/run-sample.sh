#!/usr/bin/env bash
# Installs what is missing, builds the project and runs its main job on the bundled sample data.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" build -DCMAKE_BUILD_TYPE=RelWithDebInfo
# The runtime layer is the most complete flow so far: run its checks.
ctest --test-dir "$root/build" --output-on-failure -R '^Variant'
