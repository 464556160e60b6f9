#!/usr/bin/env bash
# Makes sure the Debian packages the build needs are on this machine: installs the missing
# ones when run as root, otherwise names them and stops.
# Usage: scripts/deps.sh [host] [win32]
set -euo pipefail

declare -A needs=(
  [host]="cmake g++ make libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev nlohmann-json3-dev clang libclang-rt-14-dev python3 mono-mcs mono-runtime"
  [win32]="cmake make python3 g++-mingw-w64-x86-64 wine wine64 googletest"
)

groups=("$@")
[ ${#groups[@]} -gt 0 ] || groups=(host)
missing=()
for group in "${groups[@]}"; do
  for package in ${needs[$group]}; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
  done
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing Debian packages: ${missing[*]}" >&2
  echo "Install them with: sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
echo "Installing: ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq >&2
apt-get install -y -qq "${missing[@]}" >&2
