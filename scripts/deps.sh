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
  # The armel cross compiler (the handheld's processor class: ARMv5TE, soft floating point),
  # which builds the ARM tests, and the emulator they run under.
  [arm]="cmake make g++-arm-linux-gnueabi qemu-user googletest libcli11-dev nlohmann-json3-dev mono-mcs mono-runtime"
)
# What the tests of another architecture run on where Debian cannot install it beside the
# machine's own packages: armel's C library is older than the machine's (the security suite
# carries no armel updates) and Mono's runtime has no Multi-Arch. These are unpacked, not
# installed, into a root of their own, where the emulator looks first
# (cmake/toolchain-arm-linux-gnueabi.cmake): the C and C++ run-time with libatomic; libpython
# with the libraries its interpreter and ctypes load; Mono's runtime with those of its native
# helper.
declare -A unpacks=(
  [arm]="libc6:armel libgcc-s1:armel libstdc++6:armel libatomic1:armel
    libpython3.11:armel libpython3.11-stdlib:armel libpython3.11-minimal:armel libexpat1:armel zlib1g:armel libffi8:armel
    mono-runtime-sgen:armel mono-runtime-common:armel libgssapi-krb5-2:armel libkrb5-3:armel libk5crypto3:armel
    libkrb5support0:armel libcom-err2:armel libkeyutils1:armel libssl3:armel"
)
declare -A unpack_into=(
  [arm]="$root/build/target-root/arm-linux-gnueabi"
)
# Mono's runtime runs the machine's own managed assemblies, so it is unpacked at the version of
# the machine's Mono; every other package at its architecture's newest.
at_machine_version=" mono-runtime-sgen mono-runtime-common "

download=""
trap '[ -z "$download" ] || rm -rf "$download"' EXIT

# Adds to dpkg each architecture of the packages given that it lacks: wine32:i386 needs i386
# enabled, and armel's packages are downloaded through armel's indexes.
enable_architectures() {
  local package arch
  for package in "$@"; do
    arch="${package#*:}"
    [ "$arch" != "$package" ] || continue
    if [ "$arch" != "$(dpkg --print-architecture)" ] && ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
      echo "Adding the $arch architecture" >&2
      dpkg --add-architecture "$arch"
    fi
  done
}

# "package=version" for each package to unpack, one a line; fails naming those apt knows no
# version of.
unpack_versions() {
  local package name version unknown=()
  local -A candidate=()
  while IFS='=' read -r package version; do
    candidate[$package]="$version"
  done < <(apt-cache policy "$@" 2>/dev/null |
    awk '/^[^ ]/ { package = $1; sub(/:$/, "", package) } /^  Candidate:/ { print package "=" $2 }')
  for package in "$@"; do
    name="${package%%:*}"
    if [[ "$at_machine_version" == *" $name "* ]]; then
      version="$(dpkg-query -W -f='${Version}' "$name" 2>/dev/null)" || version=""
    else
      version="${candidate[$package]:-}"
    fi
    if [ -z "$version" ] || [ "$version" = "(none)" ]; then
      unknown+=("$package")
    else
      echo "$package=$version"
    fi
  done
  if [ ${#unknown[@]} -gt 0 ]; then
    echo "No version to unpack of: ${unknown[*]}" >&2
    return 1
  fi
}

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
  enable_architectures "${missing[@]}"
  apt-get update -qq >&2
  apt-get install -y -qq "${missing[@]}" >&2
fi

# The unpacked root is made anew whenever one of its packages changes version, so that it holds
# exactly those packages; the stamp, written last, lists them.
for group in "${groups[@]}"; do
  packages=(${unpacks[$group]:-})
  [ ${#packages[@]} -gt 0 ] || continue
  target="${unpack_into[$group]}"
  if ! versions="$(unpack_versions "${packages[@]}" 2>/dev/null)"; then
    if [ "$(id -u)" -ne 0 ]; then
      unpack_versions "${packages[@]}" >/dev/null || true
      echo "Run scripts/deps.sh $group as root once: it enables their architecture and reads its indexes" >&2
      exit 1
    fi
    enable_architectures "${packages[@]}"
    apt-get update -qq >&2
    versions="$(unpack_versions "${packages[@]}")"
  fi
  [ "$(cat "$target/.unpacked" 2>/dev/null)" = "$versions" ] && continue
  echo "Unpacking into $target:" $versions >&2
  download="$(mktemp -d)"
  chmod a+rwx "$download"  # apt's download user writes there
  (cd "$download" && apt-get download -qq $versions >&2)
  rm -rf "$target"
  mkdir -p "$target"
  for deb in "$download"/*.deb; do
    dpkg-deb -x "$deb" "$target"
  done
  rm -rf "$download"
  download=""
  echo "$versions" >"$target/.unpacked"
done
