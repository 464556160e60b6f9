# The names of the device the command line names (--device DIR, else $ZN_WLAN_DEVICE, else
# the built-in handheld), one a line: its profiles ("profile") or its world's SSIDs ("ssid").
_zn_wlan_device_names() {
  local program=$1 device=$2 field=$3 json
  if [[ $field == profile ]]; then
    json=$("$program" ${device:+--device "$device"} --json list 2>/dev/null) || return 0
  else
    json=$("$program" ${device:+--device "$device"} --json world list 2>/dev/null) || return 0
  fi
  grep -o "\"$field\":\"\\([^\"\\\\]\\|\\\\.\\)*\"" <<<"$json" | sed -e "s/^\"$field\":\"//" -e 's/"$//' -e 's/\\\(.\)/\1/g'
}

# COMPREPLY for a value of the kind in $1 (see _zn_wlan_values) that begins with $2.
_zn_wlan_complete_value() {
  local kind=$1 cur=$2 program=$3 device=$4 name
  case $kind in
    choices:*) mapfile -t COMPREPLY < <(compgen -W "${kind#choices:}" -- "$cur") ;;
    folder) compopt -o filenames 2>/dev/null; mapfile -t COMPREPLY < <(compgen -d -- "$cur") ;;
    file) compopt -o filenames 2>/dev/null; mapfile -t COMPREPLY < <(compgen -f -- "$cur") ;;
    profile | profile-or-third-party | world-ssid)
      local field=profile
      [[ $kind == world-ssid ]] && field=ssid
      while IFS= read -r name; do
        [[ $name == "$cur"* ]] && COMPREPLY+=("$(printf '%q' "$name")")
      done < <(_zn_wlan_device_names "$program" "$device" "$field")
      [[ $kind == profile-or-third-party && ThirdPartyConfig == "$cur"* ]] && COMPREPLY+=(ThirdPartyConfig)
      ;;
  esac
}

_zn_wlan() {
  local program=$1 cur=${COMP_WORDS[COMP_CWORD]} prev=
  local command=zn-wlan device=${ZN_WLAN_DEVICE:-} positionals=0 i word helped=zn-wlan
  COMPREPLY=()
  ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
  # bash splits --device=DIR into --device, = and DIR: the value after = is the option's.
  if [[ $cur == = ]]; then
    cur= 
  elif [[ $prev == = ]] && ((COMP_CWORD > 2)); then
    prev=${COMP_WORDS[COMP_CWORD - 2]}
  elif [[ $cur == --*=* ]]; then
    prev=${cur%%=*} cur=${cur#*=}
  fi
  for ((i = 1; i < COMP_CWORD; i++)); do
    word=${COMP_WORDS[i]}
    if [[ $word == --*=* ]]; then
      [[ ${word%%=*} == --device ]] && device=${word#*=}
    elif [[ $word == -* ]]; then
      if [[ -n ${_zn_wlan_values[$word]+set} || -n ${_zn_wlan_values["$command $word"]+set} ]]; then
        ((i++))
        [[ ${COMP_WORDS[i]:-} == = ]] && ((i++))
        [[ $word == --device && i -lt COMP_CWORD ]] && device=${COMP_WORDS[i]/#\~/$HOME}
      fi
    elif [[ -n ${_zn_wlan_verbs["$command $word"]+set} && $positionals -eq 0 ]]; then
      command="$command $word"
    elif [[ $command == "zn-wlan help" && -n ${_zn_wlan_verbs["$helped $word"]+set} ]]; then
      helped="$helped $word"
    else
      ((positionals++))
    fi
  done

  if [[ -n ${_zn_wlan_values["$command $prev"]+set} ]] && ((COMP_CWORD - 1 > 0)); then
    _zn_wlan_complete_value "${_zn_wlan_values["$command $prev"]}" "$cur" "$program" "$device"
  elif [[ -n ${_zn_wlan_values[$prev]+set} ]] && ((COMP_CWORD - 1 > 0)); then
    _zn_wlan_complete_value "${_zn_wlan_values[$prev]}" "$cur" "$program" "$device"
  elif [[ $cur == -* ]]; then
    # The program's own options stand after the verb too.
    mapfile -t COMPREPLY < <(compgen -W "${_zn_wlan_options[$command]} ${_zn_wlan_options[zn-wlan]}" -- "$cur")
  elif [[ $command == "zn-wlan help" ]]; then
    mapfile -t COMPREPLY < <(compgen -W "${_zn_wlan_verbs[$helped]:-}" -- "$cur")
  elif [[ -n ${_zn_wlan_verbs[$command]} ]]; then
    mapfile -t COMPREPLY < <(compgen -W "${_zn_wlan_verbs[$command]}" -- "$cur")
  elif ((positionals == 0)); then
    _zn_wlan_complete_value "${_zn_wlan_positional[$command]:-}" "$cur" "$program" "$device"
  fi
}
complete -F _zn_wlan zn-wlan
