# bash completion for trevolo-io                                     -*- shell-script -*-
# Self-contained: works from bash-completion's directory and when sourced by hand.

_trevolo_io() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}
  local commands="in inw inl out outw outl dump lpt watch info"
  local common="--json --dec --hex --sim --machine -y --yes -h --help -V --version"
  COMPREPLY=()

  case $prev in
    --machine)
      compopt -o filenames 2>/dev/null
      COMPREPLY=($(compgen -f -- "$cur"))
      return ;;
    -i | --interval | -c | --count | --bank | --bank-reg | --key | --key-exit | --mask)
      return ;;  # a number of the user's
  esac

  # The command is the first word that is neither an option nor an option's value.
  local i word command=
  for ((i = 1; i < COMP_CWORD; i++)); do
    word=${COMP_WORDS[i]}
    case $word in
      --machine | -i | --interval | -c | --count | --bank | --bank-reg | --key | --key-exit | \
        --mask) ((i++)) ;;
      -*) ;;
      *) command=$word; break ;;
    esac
  done

  if [[ -z $command && $cur != -* ]]; then
    COMPREPLY=($(compgen -W "$commands" -- "$cur"))
    return
  fi
  local options=$common
  case $command in
    in | inw | inl) options+=" --code" ;;
    out | outw | outl) options+=" --mask" ;;
    dump) options+=" -w --word -l --long -W -L --index --bank --bank-reg --key --key-exit --count
                     --flat" ;;
    watch) options+=" -w --word -l --long -W -L -i --interval -c --count" ;;
    "") options+=" -w --word -l --long -W -L -i --interval -c --count --index --bank --bank-reg
                  --key --key-exit --mask --code --flat" ;;
  esac
  [[ $cur == -* ]] && COMPREPLY=($(compgen -W "$options" -- "$cur"))
}
complete -F _trevolo_io trevolo-io
