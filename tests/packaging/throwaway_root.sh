#!/usr/bin/env bash
# Runs a script as root in a throwaway copy of this machine: the root of a private mount
# namespace is an overlay over /, whose changes live in memory and end with the namespace.
# What the script installs system-wide there (packages, /usr/local, ldconfig's cache) nothing
# outside sees: not the other tests, which load the build's own library and the source tree's
# Python package at the same time, nor anyone else on the machine. The script finds each
# FOLDER at its own path (bound from outside, writable), a fresh /tmp, HOME=/tmp/home and no
# other variable than PATH and LC_ALL. Afterwards everything it left in the copy, besides the
# records and caches of dpkg, ldconfig and man-db, is listed and fails the run, unless --keep
# is given.
# Exits 77 (skipped, with the reason) where it cannot be done: not root, no mount namespace,
# no overlay.
# Usage: throwaway_root.sh [--keep] FOLDER... -- SCRIPT [ARGUMENT...]
set -euo pipefail
skip() { echo "SKIP: $*"; exit 77; }

if [ "${1:-}" = --inside ]; then
  shift
  base=$1 keep=$2
  shift 2
  binds=()
  while [ "$1" != -- ]; do binds+=("$1"); shift; done
  shift
  mount -t tmpfs -o mode=0755 throwaway "$base"
  mkdir "$base/upper" "$base/work" "$base/root"
  mount -t overlay overlay -o "lowerdir=/,upperdir=$base/upper,workdir=$base/work" "$base/root" 2>/dev/null ||
    skip "the kernel refuses an overlay over / here"
  root="$base/root"
  mount --rbind /dev "$root/dev"
  mount --bind /proc "$root/proc"
  mount -t tmpfs -o mode=1777 tmp "$root/tmp"
  mkdir -m 0700 "$root/tmp/home"
  for folder in "${binds[@]}"; do
    mkdir -p "$root$folder"
    mount --bind "$folder" "$root$folder"
  done
  before="$(cd "$base/upper" && find . | sort)"
  status=0
  chroot "$root" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin LC_ALL=C.UTF-8 \
    HOME=/tmp/home /bin/bash "$@" || status=$?
  [ "$status" -eq 0 ] && [ "$keep" = no ] || exit "$status"

  # What the script left: new entries of the overlay's upper layer, but for the folders that
  # only copying a changed file up made, and what dpkg, ldconfig and man-db keep of everything.
  left=()
  while IFS= read -r entry; do
    path="${entry#.}"
    case "$path" in
      /var/lib/dpkg | /var/lib/dpkg/* | /var/log | /var/log/* | /var/cache/ldconfig | /var/cache/ldconfig/* | \
      /etc/ld.so.cache | /var/cache/debconf | /var/cache/debconf/* | /var/cache/man | /var/cache/man/*) continue ;;
    esac
    upper="$base/upper$path"
    if [ -c "$upper" ] && [ "$(stat -c %t:%T "$upper")" = 0:0 ]; then
      left+=("removed: $path")
    elif [ -d "$upper" ] && [ ! -L "$upper" ] && [ -d "$path" ]; then
      continue
    else
      left+=("left: $path")
    fi
  done < <(comm -13 <(printf '%s\n' "$before") <(cd "$base/upper" && find . | sort))
  if [ ${#left[@]} -gt 0 ]; then
    printf 'FAIL: the throwaway root differs from the machine afterwards:\n' >&2
    printf '  %s\n' "${left[@]}" >&2
    exit 1
  fi
  exit 0
fi

keep=no
if [ "${1:-}" = --keep ]; then keep=yes; shift; fi
binds=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do binds+=("$(cd "$1" && pwd -P)"); shift; done
[ "${1:-}" = -- ] && [ $# -ge 2 ] || { echo "usage: $0 [--keep] FOLDER... -- SCRIPT [ARGUMENT...]" >&2; exit 2; }
shift
[ "$(id -u)" -eq 0 ] || skip "installing system-wide, even into a throwaway root, needs root"
unshare --mount --propagation private true 2>/dev/null || skip "no private mount namespace can be made here"
base="$(mktemp -d)"
trap 'rm -rf "$base"' EXIT
status=0
unshare --mount --propagation private bash "$0" --inside "$base" "$keep" "${binds[@]}" -- "$@" || status=$?
exit "$status"
