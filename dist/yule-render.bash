# bash completion for yule-render: its options, and the scene and key names
# of --keys scripts (TIME:KEY, TIME as seconds or SCENE+seconds).

_yule_render_keys() {
  local keys="Esc Enter Space Up Down Left Right PgUp PgDn Home End" c
  for c in 1 2 3 4 5 6 7 8 9 10; do keys+=" F$c"; done
  for c in {A..Z}; do keys+=" Alt-$c Ctrl-$c"; done
  printf '%s\n' "$keys"
}

_yule_render_scenes() {
  printf '%s\n' "tree outline pen banner letter box greeting end"
}

_yule_render() {
  local cur prev words cword split
  _init_completion -s -n : || return

  case "$prev" in
    --data)
      _filedir -d
      return
      ;;
    --preview)
      _filedir png
      return
      ;;
    --from | --to | --fps | --scale | --finale-seconds | --page-seconds)
      return
      ;;
    --keys)
      # The item being typed is the last one of the script so far.
      local item="${cur##*[ ,]}" head="${cur%"${cur##*[ ,]}"}"
      if [[ "$item" == *:* ]]; then
        local time="${item%%:*}:"
        COMPREPLY=($(compgen -P "$head$time" -W "$(_yule_render_keys)" \
          -- "${item#*:}"))
      else
        COMPREPLY=($(compgen -P "$head" -S + -W "$(_yule_render_scenes)" \
          -- "$item"))
        compopt -o nospace
      fi
      __ltrim_colon_completions "$cur"
      return
      ;;
  esac
  $split && return

  if [[ "$cur" == -* ]]; then
    COMPREPLY=($(compgen -W "--keys --no-autoplay --page-seconds --from --to
      --data --preview --quiet --loop --fps --scale --finale-seconds --help
      --version" -- "$cur"))
    return
  fi
  _filedir '@(gif|mp4|webm|html)'
}
complete -F _yule_render yule-render
