#!/usr/bin/env bash
# Makes sure the Debian packages the build needs are on this machine: installs the missing
# ones when run as root, otherwise names them and stops. Then unpacks the packages of another
# architecture that cannot be installed beside the machine's own.
# Usage: scripts/deps.sh [host] [win32] [arm]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

declare -A needs=(
  [host]="cmake g++ make libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev nlohmann-json3-dev clang libclang-rt-14-dev python3 mono-mcs mono-runtime dpkg-dev pkgconf man-db lintian python3-venv python3-setuptools python3-wheel python3-pip cli-common"
  # locales: the sources of the Japanese locale under which one Windows run has code page 932.
  [win32]="cmake make python3 unzip g++-mingw-w64-x86-64 g++-mingw-w64-i686 wine wine64 wine32:i386 googletest locales"
  # The armhf run-time the tests run on under qemu-arm, with an armhf libpython for the Python tests;
  # the armel cross compiler, which compiles the DLL's sources for the handheld's processor class.
  [arm]="cmake make g++-arm-linux-gnueabihf g++-arm-linux-gnueabi qemu-user googletest libcli11-dev nlohmann-json3-dev mono-mcs mono-runtime libc6:armhf libstdc++6:armhf libpython3.11:armhf"
)
# Debian's Mono runtime has no Multi-Arch: the armhf one is unpacked, at the version of the
# machine's own, where the arm build's tests run it under the emulator (cmake/target_programs.cmake).
declare -A unpacks=(
  [arm]="mono-runtime-sgen:armhf mono-runtime-common:armhf"
)
declare -A unpack_into=(
  [arm]="$root/build/target-root/arm-linux-gnueabihf"
)

groups=("$@")
[ ${#groups[@]} -gt 0 ] || groups=(host)
missing=()
for group in "${groups[@]}"; do
  for package in ${needs[$group]}; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
  done
done

if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing Debian packages: ${missing[*]}" >&2
    echo "Install them with: sudo apt-get install ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing: ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  # A package of another architecture (wine32:i386) needs that architecture enabled first.
  for package in "${missing[@]}"; do
    arch="${package#*:}"
    [ "$arch" != "$package" ] || continue
    if [ "$arch" != "$(dpkg --print-architecture)" ] && ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
      echo "Adding the $arch architecture" >&2
      dpkg --add-architecture "$arch"
    fi
  done
  apt-get update -qq >&2
  apt-get install -y -qq "${missing[@]}" >&2
fi

for group in "${groups[@]}"; do
  for package in ${unpacks[$group]:-}; do
    version="$(dpkg-query -W -f='${Version}' "${package%%:*}")"
    target="${unpack_into[$group]}"
    stamp="$target/.unpacked-${package%%:*}"
    [ "$(cat "$stamp" 2>/dev/null)" = "$version" ] && continue
    echo "Unpacking $package $version into $target" >&2
    download="$(mktemp -d)"
    chmod a+rwx "$download"  # apt's download user writes there
    (cd "$download" && apt-get download -qq "$package=$version" >&2)
    mkdir -p "$target"
    dpkg-deb -x "$download"/*.deb "$target"
    rm -rf "$download"
    echo "$version" >"$stamp"
  done
done
