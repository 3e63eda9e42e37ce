#!/usr/bin/env bash
# package-check.sh <build-folder>: installs that build into a scratch prefix and builds host programs
# against it as a host developer would, with g++ and with clang++ at -Wall -Wextra -Wpedantic -Werror:
# the README's host programs and CMake lines (taken from the README itself, so they cannot go stale), a
# host that creates the control by class name, every installed header, and a host built with pkg-config.
# Then runs them and the installed programs against the installed sample.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/$1"
work="$build/package-check"
prefix="$work/prefix"
rm -rf "$work"
cmake --install "$build" --prefix "$prefix" >/dev/null
fail() { echo "package check: $*" >&2; exit 1; }

# The README's blocks marked <!-- package-check: FILE -->, each into its file.
readme="$work/readme"
mkdir -p "$readme"
awk -v out="$readme" '
  /^<!-- package-check: .* -->$/ { file = $3; next }
  file != "" && /^```/ { if (writing) { writing = 0; file = "" } else { writing = 1 } ; next }
  writing { print > (out "/" file) }
' "$root/README.md"
for file in CMakeLists.txt terminalhost.cpp qtgridhost.cpp viewerhost.cpp; do
  [[ -s "$readme/$file" ]] || fail "the README has no block for $file"
done

flags="-Wall -Wextra -Wpedantic -Werror"
for cxx in g++ clang++; do
  cmake -S "$readme" -B "$work/readme-$cxx" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
  cmake --build "$work/readme-$cxx" >/dev/null
  # Qt out of reach (and cairo, which no package file asks for): the DataGrid still configures, builds and runs.
  cmake -S "$root/tests/package" -B "$work/check-$cxx" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_DISABLE_FIND_PACKAGE_Qt6Widgets=ON -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON \
    -DORVEX_INCLUDE_DIR="$prefix/include/orvex" >/dev/null
  cmake --build "$work/check-$cxx" >/dev/null
  "$work/check-$cxx/registrationhost" >/dev/null || fail "the control cannot be created by its class name"
done

# Without CMake: the flags pkg-config gives.
PKG_CONFIG_PATH="$prefix/lib/pkgconfig" g++ -std=c++20 $flags -o "$work/terminalhost-pkgconfig" \
  "$readme/terminalhost.cpp" $(PKG_CONFIG_PATH="$prefix/lib/pkgconfig" pkg-config --cflags --libs orvex-datagrid)

export ORVEX_DRIVER=console
sample="$prefix/share/orvex/sampledb"
for host in "$work/readme-g++/terminalhost" "$work/readme-clang++/terminalhost" "$work/terminalhost-pkgconfig"; do
  ORVEX_DATABASE="$sample" "$host" </dev/null | grep -q "Harbor Supply" || fail "$host shows no customer"
done
# Built outside the build tree, a host finds the sample under its installation prefix, or says what to set.
if ! (cd "$work" && env -u ORVEX_DATABASE "$work/readme-g++/terminalhost" </dev/null >/dev/null 2>"$work/nosample.txt"); then
  grep -q "ORVEX_DATABASE" "$work/nosample.txt" || fail "a host without the sample is not told of ORVEX_DATABASE"
fi
document="$prefix/share/orvex/documents/orders.xml"
"$work/readme-g++/viewerhost" "$document" </dev/null | grep -q "^XMLViewer - $document" || fail "the viewer host shows nothing"
if "$work/readme-g++/viewerhost" "$work/missing.xml" </dev/null 2>/dev/null; then fail "a failed open went unnoticed"; fi
# The installed programs: the sample database and the sample document of the installation.
env -u ORVEX_DATABASE "$prefix/bin/gridhost" </dev/null | grep -q "Harbor Supply" || fail "the installed gridhost shows no customer"
env -u ORVEX_DATABASE "$prefix/bin/viewerhost" --grid </dev/null | grep -qF "[XMLViewer - $document]" ||
  fail "the installed viewerhost does not open the installed sample document"
[[ -f "$prefix/share/doc/orvex/DATABASE.md" ]] || fail "DATABASE.md is not installed"
echo "package check: the README's hosts build with g++ and clang++ and run against the installed components"
