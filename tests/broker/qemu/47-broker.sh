# boots: default
# The port broker on the guest's real ports, set up as the README's four commands say: root runs
# trevolo-portd under the default policy; uid 1000, in group lp and without the capability, reads
# and writes LPT1 (0x378-0x37a) through Kestrin and trevolo-io with the values root sees, is
# refused at 0x70 with the policy's text, and Dallix shows it root's list. The system log
# (busybox syslogd) holds the writes and the refusal.
fails=0
pass() { echo "PASS broker: $1"; }
fail() { echo "FAIL broker: $1"; fails=$((fails + 1)); }
same() { if [ "$2" = "$3" ]; then pass "$1 gives $3"; else fail "$1 gives '$2', expected '$3'"; fi; }
as_user() { su -s /bin/sh user -c "PATH=/trevolo/bin:/bin:/sbin $1"; }

prefix=$(cat /trevolo/prefix)
socket=/run/trevolo/portd.sock

# The recipe: the policy where the daemon reads it, the user in lp, the log, the daemon.
mkdir -p /etc/trevolo /run /var/log
cp "$prefix/etc/trevolo/ports.conf" /etc/trevolo/ports.conf && chmod 644 /etc/trevolo/ports.conf ||
  fail "no installed policy"
# adduser user lp, as busybox's sed can do it
grep -q '^lp:' /etc/group || echo 'lp:x:7:' >>/etc/group
sed -i 's/^lp:x:7:$/lp:x:7:user/' /etc/group
as_user id | grep -q '(lp)' && pass "user is in lp" || fail "user is not in lp: $(as_user id)"
syslogd -O /var/log/messages
"$prefix/sbin/trevolo-portd" 2>portd.err &
daemon=$!
for i in $(seq 50); do [ -S $socket ] && break; sleep 0.1; done
[ -S $socket ] && pass "the daemon listens on $socket" || { fail "no socket"; cat portd.err; exit 1; }
same "socket mode" "$(stat -c %a $socket)" "666"

# info names the broker for the user, and the machine's own ports for root.
same "uid 1000 info's backend" "$(as_user "trevolo-io info" | grep '^backend:')" \
  "backend:          broker (ports through the broker)"
same "root info's backend" "$(trevolo-io info | grep '^backend:')" \
  "backend:          hardware (the machine's own ports)"

# trevolo-io: the user's reads equal root's own, and a write by the user is what root reads.
for port in 0x378 0x379 0x37a; do
  same "uid 1000 in $port" "$(as_user "trevolo-io in $port" 2>&1)" "$(trevolo-io in $port)"
done
as_user "trevolo-io -y out 0x378 0xa5" </dev/null || fail "uid 1000 out 0x378 0xa5: status $?"
same "root in 0x378 after the user's write" "$(trevolo-io in 0x378)" "0xa5"
as_user "trevolo-io in 0x70" >user70.out 2>user70.err
same "uid 1000 in 0x70: status" "$?" "1"
grep -q "Not in /etc/trevolo/ports.conf" user70.err && pass "in 0x70 names the policy" ||
  { fail "in 0x70 did not name the policy:"; cat user70.err; }

# Kestrin, the build's copy (the installed one holds the capability): read LPT1's status, write
# its data register, and be refused at the clock.
# From Read, three Tabs reach the address with its text selected.
cat >kestrin.keys <<'KEYS'
key Tab
key Tab
key Tab
type 379
click 101
key Tab
key Tab
key Tab
type 378
key Tab
type 5A
click 112
key Tab
type 70
click 101
dump
close
KEYS
as_user "TREVOLO_DISPLAY=headless TREVOLO_HEADLESS_INPUT=$PWD/kestrin.keys /trevolo/bin/kestrin" \
  >kestrin.screen 2>kestrin.err
cat kestrin.screen
grep -q "In 0x379, 0x$(trevolo-io in 0x379 | sed 's/^0x//')" kestrin.screen &&
  pass "Kestrin as uid 1000 reads 0x379 as root does" || fail "Kestrin's read of 0x379"
grep -q "Out 0x378, 0x5a" kestrin.screen && pass "Kestrin as uid 1000 writes 0x378" ||
  fail "Kestrin's write of 0x378"
same "root in 0x378 after Kestrin's write" "$(trevolo-io in 0x378)" "0x5a"
grep -q "Not in /etc/trevolo/ports.conf" kestrin.screen kestrin.err &&
  pass "Kestrin at 0x70 shows the policy's text" || fail "Kestrin at 0x70 without the policy's text"

# The terminal's bottom line says where the ports are.
printf 'set -g status off\nset -g default-terminal tmux-256color\nset -g escape-time 0\n' >tmux.conf
tm() { tmux -u -L broker -f tmux.conf "$@"; }
tm new-session -d -s try -x 80 -y 24 \
  "su -s /bin/sh user -c 'PATH=/trevolo/bin:/bin /trevolo/bin/kestrin'"
for i in $(seq 600); do
  tm capture-pane -p -t try | grep -q "ports through the broker" && break
  sleep 0.1
done
tm capture-pane -p -t try | grep -q "ports through the broker" &&
  pass "Kestrin's bottom line says: ports through the broker" ||
  { fail "no 'ports through the broker' on the bottom line:"; tm capture-pane -p -t try; }
tm kill-server

# Dallix: the user's list is root's.
printf 'click 1\ndump\nclose\n' >dallix.keys
TREVOLO_DISPLAY=headless TREVOLO_HEADLESS_INPUT=dallix.keys dallix >dallix.root 2>&1
as_user "TREVOLO_DISPLAY=headless TREVOLO_HEADLESS_INPUT=$PWD/dallix.keys /trevolo/bin/dallix" \
  >dallix.user 2>&1
grep -q "LPT 1: 378H" dallix.user && cmp -s dallix.root dallix.user &&
  pass "Dallix's list for uid 1000 is root's" || { fail "Dallix's lists differ:"; diff dallix.root dallix.user; }

# The audit, in the system log.
sleep 0.2
grep -q "trevolo-portd\[$daemon\]: write uid=1000 pid=[0-9]* program=trevolo-io port=0x378 width=1 value=0xa5" /var/log/messages &&
  pass "the log holds trevolo-io's write" || fail "no audit line of trevolo-io's write"
grep -q "write uid=1000 pid=[0-9]* program=kestrin port=0x378 width=1 value=0x5a" /var/log/messages &&
  pass "the log holds Kestrin's write" || fail "no audit line of Kestrin's write"
grep -q "refused read uid=1000 pid=[0-9]* program=kestrin port=0x70 width=1 value=-" /var/log/messages &&
  pass "the log holds Kestrin's refusal at 0x70" || fail "no audit line of the refusal"
grep trevolo-portd /var/log/messages

# What the broker costs on the real ports (figures, not a pass mark).
broker_bench --hardware --rounds 5 || fail "broker_bench: status $?"

# Gone again: later steps expect the user to have no way to the ports.
kill $daemon
wait $daemon
[ -e $socket ] && fail "the socket outlived the daemon"
killall syslogd 2>/dev/null
sed -i 's/^lp:x:7:user$/lp:x:7:/' /etc/group
exit $fails
