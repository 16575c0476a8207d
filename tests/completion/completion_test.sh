#!/usr/bin/env bash
# The shell completion: what bash offers for a few prefixes (the completion file sourced, the
# function called as bash calls it), and each shell finding the installed files on its own.
#
#   completion_test.sh SOURCE_DIR BUILD_DIR CMAKE
set -uo pipefail
source_dir=$1 build_dir=$2 cmake=$3
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# complete_line FUNCTION WORD... : COMPREPLY for the line whose last word is being typed.
complete_line() {
  local function=$1
  shift
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE="$*"
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  "$function" "${COMP_WORDS[0]}" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
  printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//'
}

expect() {  # expect "WANTED" FUNCTION WORD...
  local wanted=$1
  shift
  local got
  got=$(complete_line "$@")
  [ "$got" = "$wanted" ] || fail "$(printf '%q ' "${@:2}"): got [$got], want [$wanted]"
}

source "$source_dir/completion/trevolo-io.bash"
source "$source_dir/completion/trevolo-reg.bash"
source "$build_dir/completion/program.bash"

# trevolo-io: the commands, the options a command takes, no command after an option's value.
expect "dump" _trevolo_io trevolo-io d
expect "in info inl inw" _trevolo_io trevolo-io i
expect "in info inl inw" _trevolo_io trevolo-io --machine m.conf i
expect "in info inl inw" _trevolo_io trevolo-io --sim -c 3 i
expect "--bank --bank-reg" _trevolo_io trevolo-io --sim dump --ba
expect "--key --key-exit" _trevolo_io trevolo-io dump --index 0x2e 0x2f --ke
expect "--code" _trevolo_io trevolo-io in --co
expect "--machine --mask" _trevolo_io trevolo-io out --ma
expect "" _trevolo_io trevolo-io in --mas
expect "" _trevolo_io trevolo-io in --fl
expect "--flat" _trevolo_io trevolo-io dump --fl
expect "--interval" _trevolo_io trevolo-io watch --int
expect "" _trevolo_io trevolo-io dump --count ""
expect "--help --hex" _trevolo_io trevolo-io lpt --he
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
touch "$tmp/machine.conf"
expect "$tmp/machine.conf" _trevolo_io trevolo-io --machine "$tmp/mach"
# trevolo-reg: commands, roots (the backslash escaped for the shell), switches, types.
expect "add" _trevolo_reg trevolo-reg a
expect 'HKCR\\ HKCU\\' _trevolo_reg trevolo-reg query HKC
expect 'HKCU\\' _trevolo_reg trevolo-reg query hkcu
expect "" _trevolo_reg trevolo-reg query 'HKCU\\Soft'
expect "/v /ve" _trevolo_reg trevolo-reg delete 'HKCU\\Soft' /v
expect "/s /v /ve" _trevolo_reg trevolo-reg query 'HKCU\\Soft' /
expect "REG_DWORD" _trevolo_reg trevolo-reg add 'HKCU\\Soft' /v n /t REG_D
expect "REG_DWORD" _trevolo_reg trevolo-reg add 'HKCU\\Soft' /v n /T reg_d
# The programs: the process entry's options and the display names.
while read -r program; do
  [ -n "$program" ] || continue
  complete -p "$program" | grep -q _trevolo_program || fail "no completion for $program"
  expect "--display" _trevolo_program "$program" --di
  expect "headless" _trevolo_program "$program" --display he
  expect "" _trevolo_program "$program" -- --di
done <"$build_dir/programs.list"

# Installed: each shell finds the files where the install put them, by itself.
prefix=$tmp/prefix
"$cmake" --install "$build_dir" --prefix "$prefix" --component runtime >/dev/null ||
  fail "install failed"
cache() { sed -n "s/^$1:[A-Z]*=//p" "$build_dir/CMakeCache.txt"; }
bash_dir=$prefix/$(cache TREVOLO_BASH_COMPLETION_DIR)
if [ -f /usr/share/bash-completion/bash_completion ]; then
  got=$(XDG_DATA_DIRS="$prefix/share" bash -c '
    source /usr/share/bash-completion/bash_completion
    for c in trevolo-io trevolo-reg kestrin; do
      __load_completion "$c" && complete -p "$c"
    done' 2>&1)
  for c in trevolo-io trevolo-reg kestrin; do
    grep -q " $c\$" <<<"$got" || fail "bash-completion did not load $c from $bash_dir: $got"
  done
else
  echo "bash-completion is not installed: its loader not tried"
fi
[ -f "$bash_dir/trevolo-io" ] || fail "no $bash_dir/trevolo-io"
if command -v fish >/dev/null; then
  # fish loads a command's completion once the command is on PATH.
  got=$(XDG_DATA_DIRS="$prefix/share" HOME=$tmp PATH="$prefix/bin:$PATH" fish -c 'complete -C "trevolo-io dum"; complete -C "kestrin --disp"' 2>&1)
  grep -q "^dump" <<<"$got" && grep -q "^--display" <<<"$got" ||
    fail "fish did not find the installed completion: $got"
else
  echo "fish is not installed: its completion not tried"
fi
if command -v zsh >/dev/null; then
  zsh_dir=$prefix/$(cache TREVOLO_ZSH_COMPLETION_DIR)
  got=$(HOME=$tmp zsh -fc "fpath=($zsh_dir \$fpath); autoload -U compinit; compinit -u -d $tmp/zcomp
        print \$_comps[trevolo-io] \$_comps[trevolo-reg] \$_comps[kestrin]" 2>&1)
  [ "$got" = "_trevolo-io _trevolo-reg _trevolo-program" ] ||
    fail "zsh's compinit found [$got] in $zsh_dir"
  for f in "$zsh_dir"/_*; do zsh -n "$f" || fail "zsh cannot parse $f"; done
  # What an interactive zsh in a terminal (tmux) shows after Tab.
  if command -v tmux >/dev/null; then
    mkdir -p "$tmp/zdot"
    printf '%s\n' "fpath=($zsh_dir \$fpath)" "autoload -U compinit; compinit -u -d $tmp/zcomp2" \
      "PS1='> '" >"$tmp/zdot/.zshrc"
    socket=$tmp/tmux
    tmux -S "$socket" new-session -d -x 150 -y 20 \
      "env HOME=$tmp ZDOTDIR=$tmp/zdot PATH=$prefix/bin:$PATH zsh -i"
    zsh_offers() {  # zsh_offers LINE TEXT: Tab twice after LINE shows TEXT on the screen
      local i screen
      tmux -S "$socket" send-keys C-u "$1" Tab Tab
      for ((i = 0; i < 50; i++)); do
        screen=$(tmux -S "$socket" capture-pane -p)
        grep -qF -- "$2" <<<"$screen" && { tmux -S "$socket" send-keys C-u C-l; sleep 0.2; return; }
        sleep 0.1
      done
      fail "zsh: after [$1] Tab, no [$2] on the screen: $screen"
      tmux -S "$socket" send-keys C-u C-l
    }
    zsh_offers "trevolo-io dum" "> trevolo-io dump"
    zsh_offers "trevolo-io dump --bank" "dump --index: the register that selects the bank"
    zsh_offers "trevolo-reg query HKC" 'HKCR\\  HKCU\\'
    zsh_offers "kestrin --display " "headless"
    tmux -S "$socket" kill-server
  fi
else
  echo "zsh is not installed: its completion not tried"
fi

if [ $failures -ne 0 ]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "completion: all cases passed"
