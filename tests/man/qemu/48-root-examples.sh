# boots: default
# The manual pages' examples for root on the real ports, as the installed pages write them: each
# "# command" line of kestrin.1, zorvane.1, dallix.1 and trevolo-io.1 run as written; after a
# page's setcap line, its "$ program" line run as uid 1000 in a terminal (tmux) and closed with
# Esc. (The pages' examples for a user run on the host, on the simulated machine.)
fails=0
pass() { echo "PASS examples: $1"; }
fail() { echo "FAIL examples: $1"; fails=$((fails + 1)); }
prefix=$(cat /trevolo/prefix)
pages=$prefix/share/man/man1
# The pages speak of the programs as a package installs them, in /usr/bin.
mkdir -p /usr/bin
for program in kestrin zorvane dallix; do cp "$prefix/bin/$program" /usr/bin/; done

lines() {  # lines <page> <prompt>: its ".Dl <prompt> " commands, unescaped
  sed -n "s/^\.Dl $2 //p" "$pages/$1" | sed 's/\\e/\\/g; s/\\&//g'
}

# A window on the real ports as uid 1000: it must show, say so, and end on Esc with status 0.
as_user_in_terminal() {
  rm -f status
  tmux new-session -d -x 80 -y 24 \
    "su -s /bin/sh user -c 'PATH=/usr/bin:/bin LANG=C.UTF-8 TERM=xterm-256color $1'; echo \$? >status"
  shown=""
  for _ in $(seq 1 100); do
    screen=$(tmux capture-pane -p 2>/dev/null)
    case $screen in *Sample*"real ports"*) shown=1; break ;; esac
    [ -f status ] && break
    sleep 0.1
  done
  [ -n "$shown" ] || { fail "$1 as uid 1000 showed no window on the real ports:"; echo "$screen"; }
  tmux send-keys Escape
  for _ in $(seq 1 50); do [ -f status ] && break; sleep 0.1; done
  [ "$(cat status 2>/dev/null)" = 0 ] && pass "$1 as uid 1000, closed with Esc" ||
    fail "$1 as uid 1000: status $(cat status 2>/dev/null)"
  tmux kill-server 2>/dev/null
}

for page in kestrin.1 zorvane.1 dallix.1 trevolo-io.1; do
  [ -f "$pages/$page" ] || { fail "$page is not installed"; continue; }
  lines "$page" '#' >root.lines
  [ -s root.lines ] || fail "$page has no example for root"
  while read -r command; do
    case $command in *watch*) run="timeout -s INT 2 sh -c" ;; *) run="sh -c" ;; esac
    if $run "$command" >example.out 2>&1 </dev/null; then
      pass "$page: # $command"
    else
      fail "$page: # $command: status $?"
      cat example.out
    fi
  done <root.lines
  case $page in trevolo-io.1) continue ;; esac
  lines "$page" '\$' | grep -v '=' | while read -r command; do as_user_in_terminal "$command"; done
done
# What the setcap examples gave, taken back.
for program in kestrin zorvane dallix; do rm -f "/usr/bin/$program"; done
exit $((fails > 0))
