# bash completion for trevolo-reg                                    -*- shell-script -*-
# Self-contained: works from bash-completion's directory and when sourced by hand.

_trevolo_reg() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}
  COMPREPLY=()
  if ((COMP_CWORD == 1)); then
    COMPREPLY=($(compgen -W "query add delete export /? -h --help --version" -- "$cur"))
    return
  fi
  local command=${COMP_WORDS[1]}
  case ${prev,,} in
    /t | -t)
      COMPREPLY=($(compgen -W "REG_SZ REG_EXPAND_SZ REG_MULTI_SZ REG_DWORD REG_BINARY REG_NONE" \
        -- "${cur^^}"))
      return ;;
    /v | -v | /d | -d) return ;;  # a name or data of the user's
  esac
  if ((COMP_CWORD == 2)); then
    # The roots, with the backslash that follows, escaped for the shell.
    [[ $cur == *\\* ]] && return
    local root
    for root in $(compgen -W "HKCR HKCU HKLM HKEY_CLASSES_ROOT HKEY_CURRENT_USER
                              HKEY_LOCAL_MACHINE" -- "${cur^^}"); do
      COMPREPLY+=("$root\\\\")
    done
    compopt -o nospace 2>/dev/null
    return
  fi
  local switches
  case $command in
    query) switches="/v /ve /s" ;;
    add) switches="/v /ve /t /d /f" ;;
    delete) switches="/v /ve /f" ;;
  esac
  COMPREPLY=($(compgen -W "$switches" -- "$cur"))
}
complete -F _trevolo_reg trevolo-reg
