#!/usr/bin/env bash
# Installs the packages the build, the tests and the benchmarks need, when any is missing (Debian/Ubuntu).
set -euo pipefail
# libpython3.11-testsuite ships the W3C canonical-XML documents that the XML viewer's tests read.
packages=(cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev libxml2-dev libxml2-utils
          libsqlite3-dev sqlite3 zlib1g-dev libcairo2-dev poppler-utils unixodbc-dev odbc-postgresql postgresql
          qt6-base-dev libxcb1-dev xvfb xauth fonts-dejavu-core clang-14 libclang-rt-14-dev libjemalloc-dev ccache openbox xdotool
          libpython3.11-testsuite)
missing=()
for package in "${packages[@]}"; do
  dpkg -s "$package" >/dev/null 2>&1 || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
