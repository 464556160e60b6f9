# The profile names of the device the command line names (--device DIR, else
# $ZN_WLAN_DEVICE, else the built-in handheld), one a line.
_zn_wlan_profile_names() {
  local program=$1 device=$2 json
  json=$("$program" ${device:+--device "$device"} --json list 2>/dev/null) || return 0
  grep -o '"profile":"\([^"\\]\|\\.\)*"' <<<"$json" | sed -e 's/^"profile":"//' -e 's/"$//' -e 's/\\\(.\)/\1/g'
}

# COMPREPLY for a value of the kind in $1 (see _zn_wlan_values) that begins with $2.
_zn_wlan_complete_value() {
  local kind=$1 cur=$2 program=$3 device=$4 name
  case $kind in
    choices:*) mapfile -t COMPREPLY < <(compgen -W "${kind#choices:}" -- "$cur") ;;
    dir) compopt -o filenames 2>/dev/null; mapfile -t COMPREPLY < <(compgen -d -- "$cur") ;;
    file) compopt -o filenames 2>/dev/null; mapfile -t COMPREPLY < <(compgen -f -- "$cur") ;;
    profile)
      while IFS= read -r name; do
        [[ $name == "$cur"* ]] && COMPREPLY+=("$(printf '%q' "$name")")
      done < <(_zn_wlan_profile_names "$program" "$device")
      ;;
  esac
}

_zn_wlan() {
  local program=$1 cur=${COMP_WORDS[COMP_CWORD]} prev=
  local command=zn-wlan device=${ZN_WLAN_DEVICE:-} positionals=0 i word
  COMPREPLY=()
  ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
  for ((i = 1; i < COMP_CWORD; i++)); do
    word=${COMP_WORDS[i]}
    if [[ $word == -* ]]; then
      if [[ -n ${_zn_wlan_values[$word]+set} ]]; then
        ((i++))
        [[ $word == --device ]] && device=${COMP_WORDS[i]/#\~/$HOME}
      fi
    elif [[ -n ${_zn_wlan_verbs["$command $word"]+set} && $positionals -eq 0 ]]; then
      command="$command $word"
    else
      ((positionals++))
    fi
  done

  if [[ -n ${_zn_wlan_values["$command $prev"]+set} ]] && ((COMP_CWORD - 1 > 0)); then
    _zn_wlan_complete_value "${_zn_wlan_values["$command $prev"]}" "$cur" "$program" "$device"
  elif [[ -n ${_zn_wlan_values[$prev]+set} ]] && ((COMP_CWORD - 1 > 0)); then
    _zn_wlan_complete_value "${_zn_wlan_values[$prev]}" "$cur" "$program" "$device"
  elif [[ $cur == -* ]]; then
    # --device, --json and --verbose stand after the verb too.
    mapfile -t COMPREPLY < <(compgen -W "${_zn_wlan_options[$command]} ${_zn_wlan_options[zn-wlan]} --help" -- "$cur")
  elif [[ -n ${_zn_wlan_verbs[$command]} ]]; then
    mapfile -t COMPREPLY < <(compgen -W "${_zn_wlan_verbs[$command]}" -- "$cur")
  elif ((positionals == 0)); then
    _zn_wlan_complete_value "${_zn_wlan_positional[$command]:-}" "$cur" "$program" "$device"
  fi
}
complete -F _zn_wlan zn-wlan
