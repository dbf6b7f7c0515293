# bash completion for yule: its few options.

_yule() {
  local cur prev words cword split
  _init_completion -s || return
  if [[ "$prev" == --data ]]; then
    _filedir -d
    return
  fi
  $split && return
  COMPREPLY=($(compgen -W "--data --no-wait --help --version" -- "$cur"))
}
complete -F _yule yule
