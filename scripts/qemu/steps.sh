# Guest steps: shell scripts for busybox sh, each printing its own PASS/FAIL lines and exiting 0
# only when all its checks passed. A step's "# boots:" line names the machines it runs on ("all"
# for every one; without the line, only the default machine). Steps run in the order of their file
# names, whichever directory holds them.

# The step directories: the harness's own, plus tests/<area>/qemu/ of any area that has one.
step_dirs() {
  local top=$1 dir
  echo "$here/guest/steps"
  for dir in "$top"/tests/*/qemu; do
    [ -d "$dir" ] && echo "$dir"
  done
}

# A step directory's name in the guest: unique, and saying where it came from.
step_group() {
  echo "$(basename "$(dirname "$1")")-$(basename "$1")"
}

step_name() {
  basename "$1" .sh
}

step_boots() {
  local boots
  boots=$(sed -n 's/^# boots:[[:space:]]*//p' "$1" | head -n 1)
  echo "${boots:-default}"
}

# steps_for <boot> <step-dir...>: the step scripts that run on that machine, in order.
steps_for() {
  local boot=$1 step boots; shift
  for step in $(find "$@" -maxdepth 1 -name '*.sh' -type f | awk -F/ '{print $NF "\t" $0}' |
      LC_ALL=C sort | cut -f2); do
    boots=" $(step_boots "$step") "
    case $boots in
      *" all "* | *" $boot "*) echo "$step" ;;
    esac
  done
}

# Two steps of one name would make the console report ambiguous.
steps_check_unique() {
  local dups
  dups=$(find "$@" -maxdepth 1 -name '*.sh' -type f -printf '%f\n' | sort | uniq -d)
  [ -z "$dups" ] || { echo "qemu: step names used twice: $dups" >&2; return 1; }
}

boots_names() {
  sed -e 's/#.*//' "$here/boots" | awk 'NF {print $1}'
}

boots_words() {
  sed -e 's/#.*//' "$here/boots" | awk -v b="$1" '$1 == b {for (i = 2; i <= NF; i++) print $i}'
}

boots_options() {
  boots_words "$1" | grep -v '^cmdline:' | tr '\n' ' '
}

boots_cmdline() {
  boots_words "$1" | sed -n 's/^cmdline://p' | tr '\n' ' '
}
