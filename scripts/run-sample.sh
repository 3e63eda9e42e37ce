#!/usr/bin/env bash
# Installs what is missing, builds the project and runs its main job on the bundled sample data.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" build -DCMAKE_BUILD_TYPE=RelWithDebInfo
# The main job: a data grid loaded from the bundled sample database, as a person would see it.
"$root/build/bin/gridhost"
