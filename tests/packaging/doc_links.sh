#!/usr/bin/env bash
# The installed documentation is whole: every document that an installed Markdown file links
# with a relative link is installed where the link points.
# Usage: doc_links.sh DOCDIR
set -euo pipefail
docdir=$1
[ -s "$docdir/README.md" ] || { echo "FAIL: no README.md in $docdir" >&2; exit 1; }
broken=()
linked=0
while IFS= read -r page; do
  while IFS= read -r target; do
    target="${target%%#*}"
    case "$target" in *://* | "" | mailto:*) continue ;; esac
    case "$target" in *.md) ;; *) continue ;; esac
    linked=$((linked + 1))
    [ -f "$(dirname "$page")/$target" ] || broken+=("${page#"$docdir"/} -> $target")
  done < <(grep -oE '\]\([^) ]+\)' "$page" | sed -E 's/^\]\((.*)\)$/\1/')
done < <(find "$docdir" -name '*.md')
if [ ${#broken[@]} -gt 0 ]; then
  echo "FAIL: links to documents that are not installed:" >&2
  printf '  %s\n' "${broken[@]}" >&2
  exit 1
fi
[ "$linked" -gt 0 ] || { echo "FAIL: no links between the installed documents" >&2; exit 1; }
