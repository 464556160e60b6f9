#!/usr/bin/env bash
# The manual page and the bash completion hold every verb and option of zn-wlan's verb table
# (zn-wlan --help-json): a verb in the table that either lacks fails here.
# Usage: pages_cover_table.sh ZN_WLAN MANUAL_PAGE.1.gz COMPLETION_SCRIPT
set -euo pipefail
program=$1 page=$2 script=$3
fail() { echo "FAIL: $*" >&2; exit 1; }
man_text="$(MANWIDTH=400 man -l "$page" 2>/dev/null)"
table="$("$program" --help-json)"
# One line for each verb: its path, then its options; a line "options" for the program's own.
lines="$(python3 -c '
import json, sys
table = json.load(sys.stdin)
names = lambda args: [n for a in args if not a["positional"] for n in ([a["short"]] if a["short"] else []) + [a["name"]]]
print("\t".join(["-"] + names(table["options"])))
for command in table["commands"]:
    print("\t".join([command["path"], "group" if command["group"] else "verb"] + names(command["arguments"])))
' <<<"$table")"
[ "$(wc -l <<<"$lines")" -gt 20 ] || fail "the verb table has too few verbs: $lines"
while IFS=$'\t' read -r path kind options; do
  if [ "$path" = - ]; then options="$kind $options"; fi
  for option in $options; do
    grep -qF -- "$option" <<<"$man_text" || fail "the manual page lacks $option ($path)"
  done
  [ "$path" = - ] && continue
  [ "$kind" = verb ] && { grep -qE -- "^ {3}zn-wlan $path( |$)" <<<"$man_text" || fail "the manual page lacks zn-wlan $path"; }
  # shellcheck disable=SC2016
  PATH_WORDS="$path" OPTIONS="$options" bash --norc --noprofile -c '
    source "$0"
    read -ra words <<<"$PATH_WORDS"
    last=${words[-1]}
    COMP_WORDS=(zn-wlan "${words[@]:0:${#words[@]}-1}" "$last"); COMP_CWORD=${#words[@]}; COMPREPLY=()
    _zn_wlan zn-wlan
    [[ " ${COMPREPLY[*]} " == *" $last "* ]] || { echo "FAIL: the completion does not offer $PATH_WORDS" >&2; exit 1; }
    for option in $OPTIONS; do
      COMP_WORDS=(zn-wlan "${words[@]}" "$option"); COMP_CWORD=$((${#words[@]} + 1)); COMPREPLY=()
      _zn_wlan zn-wlan
      [[ " ${COMPREPLY[*]} " == *" $option "* ]] || { echo "FAIL: the completion does not offer $option after $PATH_WORDS" >&2; exit 1; }
    done' "$script"
done <<<"$lines"
echo "pages cover the verb table: ok"
