# bash completion for yule-convert: its verbs, each verb's options, and the
# kinds of file each reads.

_yule_convert() {
  local cur prev words cword split
  _init_completion -s || return

  local verb="" i
  for ((i = 1; i < cword; i++)); do
    case "${words[i]}" in
      picture | texture | font | letter | finale | titles | greeting)
        verb="${words[i]}"
        break
        ;;
    esac
  done

  case "$prev" in
    --focus | --size | --width)
      return
      ;;
    --data)
      _filedir -d
      return
      ;;
    --picture | --texture)
      _filedir '@(png|jpg|jpeg|gif|bmp|tga|pnm|ppm)'
      return
      ;;
    --letter | --finale | --titles)
      _filedir txt
      return
      ;;
    --font)
      _filedir '@(ttf|otf|bdf|pcf|psf|psfu|gz)'
      return
      ;;
    --sheet | --preview)
      _filedir png
      return
      ;;
  esac
  $split && return

  local options
  case "$verb" in
    "")
      COMPREPLY=($(compgen -W "picture texture font letter finale titles greeting
        --help --version" -- "$cur"))
      return
      ;;
    picture) options="--no-dither --focus --close --preview --help" ;;
    texture) options="--no-dither --preview --help" ;;
    font) options="--size --weight --squeeze --sheet --preview --help" ;;
    letter | finale) options="--width --preview --help" ;;
    titles) options="--preview --help" ;;
    greeting)
      options="--picture --letter --finale --texture --font --size --weight
        --squeeze --titles --focus --close --no-dither --allow-missing --data
        --preview --help"
      ;;
  esac
  if [[ "$cur" == -* ]]; then
    COMPREPLY=($(compgen -W "$options" -- "$cur"))
    return
  fi
  case "$verb" in
    picture | texture) _filedir '@(png|jpg|jpeg|gif|bmp|tga|pnm|ppm|img|IMG)' ;;
    font) _filedir '@(ttf|otf|bdf|pcf|psf|psfu|fnt)' ;;
    letter | finale | titles) _filedir '@(txt|TXT)' ;;
    greeting) _filedir -d ;;
  esac
}
complete -F _yule_convert yule-convert
