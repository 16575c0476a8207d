# boots: default
# What scripts/qemu/shell gives a user, tried as the README says: the interactive shell on a
# terminal (a tmux pane here), `su user -c kestrin` starting the installed Kestrin, which holds
# cap_sys_rawio from setcap and so runs in secure-execution mode as uid 1000 (its TREVOLO_*
# variables ignored: the trace asked for is never written), writing 0xaa to port 0x378 and
# reading it back. Root then reads the real port: the value is on the machine.
prefix=$(cat /trevolo/prefix)
ok=0
check() {  # check WHAT COMMAND...
  what=$1; shift
  if "$@"; then echo "PASS shell: $what"; else echo "FAIL shell: $what"; ok=1; fi
}
tm() { tmux -u -L guest -f tmux.conf "$@"; }
pane() { tm capture-pane -p -t try; }
wait_for() {  # wait_for TEXT: up to 60 s (TCG is slow at a program's start)
  n=0
  until pane | grep -qF -- "$1"; do
    n=$((n + 1))
    [ $n -lt 600 ] || { echo "FAIL shell: no '$1' on the screen"; pane; return 1; }
    sleep 0.1
  done
}
printf 'set -g status off\nset -g default-terminal tmux-256color\nset -g escape-time 0\n' > tmux.conf

check "the installed Kestrin holds cap_sys_rawio" sh -c "getcap '$prefix/bin/kestrin' | grep -q cap_sys_rawio"
check "the uid-1000 user exists" sh -c "su user -c id | grep -q 'uid=1000'"
tm new-session -d -s try -x 80 -y 24 /trevolo/shell || { echo "FAIL shell: tmux did not start"; exit 1; }
wait_for "su user -c kestrin" || exit 1
tm send-keys -l "TREVOLO_TRACE=/tmp/kestrin.trace TREVOLO_BACKEND=sim su user -c kestrin"
tm send-keys Enter
wait_for "Port Address(Hex):" || exit 1
tm send-keys Tab Tab Tab
tm send-keys -l 378
tm send-keys Tab
tm send-keys -l aa
tm send-keys BTab BTab Enter
wait_for "Out 0x378, 0xaa" || exit 1
tm send-keys BTab BTab Enter
wait_for "In 0x378, 0xaa" || exit 1
pane
check "Kestrin logs the write and the read, each OK" sh -c "
  tmux -u -L guest capture-pane -p -t try | tr -d '║' | sed 's/^ *//; s/ *\$//' |
    sed 's/ *\[.*\]\$//' | tr '\n' '|' | grep -q 'Out 0x378, 0xaa|OK|In 0x378, 0xaa|OK|'"
tm send-keys Escape
sleep 1
tm send-keys -l exit
tm send-keys Enter
check "the TREVOLO_* variables were ignored (secure execution)" test ! -e /tmp/kestrin.trace
check "the registry went to the user's home" test -f /home/user/.local/share/trevolo/registry.sqlite
value=$(hardware_tests --probe Inport:378 | sed -n 's/^call Inport:378 \(0x[0-9a-f]*\) 0 OK$/\1/p')
check "port 0x378 holds 0xaa on the machine (root reads $value)" test "$value" = 0xaa
tm kill-server 2>/dev/null
exit $ok
