#!/usr/bin/env bash
# readme-pictures.sh [build-folder]: draws the README's pictures from the sample data with the
# programs themselves, on Qt's offscreen platform (no display needed): the orders outline in the data
# grid (docs/grid.png) and the sample document in the XML viewer (docs/viewer.png).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/${1:-build}"
[ -x "$build/bin/gridhost" ] || bash "$root/scripts/build.sh" "${1:-build}" -DCMAKE_BUILD_TYPE=RelWithDebInfo
mkdir -p "$root/docs"
# A machine of its own, so the pictures do not depend on the user's colour scheme or viewer settings.
machine=$(mktemp -d)
trap 'rm -rf "$machine"' EXIT
export ORVEX_ROOT="$machine/root" XDG_CONFIG_HOME="$machine/config" XDG_DATA_HOME="$machine/data"
export ORVEX_DRIVER=desktop QT_QPA_PLATFORM=offscreen
"$build/bin/gridhost" --picture "$root/docs/grid.png"
"$build/bin/viewerhost" --grid --picture "$root/docs/viewer.png"
echo "pictures written: docs/grid.png docs/viewer.png"
