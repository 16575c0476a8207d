# boots: default
# trevolo-io on the guest's real ports: every value equals what the kernel's /dev/port gives for
# the same port (read with dd, as Debian's inb would read it), a write is confirmed first only on
# a terminal, and a user without the privilege gets status 1 and the library's text.
fails=0
pass() { echo "PASS trevolo-io: $1"; }
fail() { echo "FAIL trevolo-io: $1"; fails=$((fails + 1)); }
same() { if [ "$2" = "$3" ]; then pass "$1 gives $3"; else fail "$1 gives '$2', expected '$3'"; fi; }

# N bytes from PORT on, as /dev/port gives them, in hex, lowest port first: "aa df 0c".
port_bytes() {
  dd if=/dev/port bs=1 skip=$(($1)) count="${2:-1}" 2>/dev/null | od -An -tx1 | tr -s ' \n' '  ' |
    sed 's/^ //; s/ $//'
}
# The same bytes as one little-endian number in trevolo-io's form: 0xff0cdfaa.
port_value() {
  printf '0x'
  for byte in $(port_bytes "$1" "$2"); do echo "$byte"; done | sed -n '1!G;h;$p' | tr -d '\n'
}
port_write() {
  printf "$(printf '\\%03o' $(($2)))" | dd of=/dev/port bs=1 seek=$(($1)) count=1 2>/dev/null
}
grid_row() { sed -n "s/^$1: *//p"; }

data_at_start=$(port_value 0x378)

# Reads, the tool against the kernel; a write by each is seen by the other.
trevolo-io out 0x378 0xaa </dev/null || fail "out 0x378 0xaa without a terminal: status $?"
same "in 0x378 after its own write" "$(trevolo-io in 0x378)" "$(port_value 0x378)"
port_write 0x378 0x5a
same "in 0x378 after a write through /dev/port" "$(trevolo-io in 0x378)" "0x5a"
for port in 0x379 0x37a 0x21 0xa1 0x92; do
  same "in $port" "$(trevolo-io in $port)" "$(port_value $port)"
done
# QEMU's parallel port answers a word as two byte reads, but not a double word (that is all
# ones from inl too): the double word compared is the PCI data port's, below.
same "inw 0x378" "$(trevolo-io inw 0x378)" "$(port_value 0x378 2)"
same "--dec in 0x379" "$(trevolo-io --dec in 0x379)" "$(($(port_value 0x379)))"
same "--json in 0x379" "$(trevolo-io --json in 0x379)" \
  "{\"op\": \"in\", \"port\": 889, \"width\": 8, \"value\": $(($(port_value 0x379))), \"state\": 0, \"text\": \"OK\"}"

# A range as a grid, and the CMOS by index (its RAM bytes, which do not tick).
same "dump 0x378 0x37f" "$(trevolo-io dump 0x378 0x37f | grid_row 0370)" "$(port_bytes 0x378 8)"
cmos=""
for index in 0x10 0x11 0x12 0x13 0x14 0x15 0x16 0x17 0x18 0x19 0x1a 0x1b 0x1c 0x1d 0x1e 0x1f; do
  port_write 0x70 "$index"
  cmos="$cmos $(port_bytes 0x71)"
done
same "dump --index 0x70 0x71 0x10 0x1f" \
  "$(trevolo-io dump --index 0x70 0x71 0x10 0x1f | grid_row 10)" "${cmos# }"

# PCI configuration space: the host bridge's vendor and device, as the kernel found them.
bridge=/sys/bus/pci/devices/0000:00:00.0
if [ -r $bridge/vendor ]; then
  trevolo-io outl 0xcf8 0x80000000
  same "inl 0xcfc after outl 0xcf8 0x80000000" "$(trevolo-io inl 0xcfc)" \
    "0x$(sed 's/^0x//' $bridge/device)$(sed 's/^0x//' $bridge/vendor)"
fi

same "lpt" "$(trevolo-io lpt | tr '\n' ,)" "LPT 1: 378H,LPT 2: absent,LPT 3: absent,"

# watch: the first value, then nothing while the port holds still; SIGTERM ends it cleanly.
same "watch -c 5 -i 10 0x379" "$(trevolo-io watch -c 5 -i 10 0x379 | sed 's/^[0-9:.]* //')" \
  "$(port_value 0x379)"
trevolo-io watch -i 10 0x379 >watch.out 2>watch.err &
watcher=$!
sleep 1
kill -TERM $watcher
wait $watcher
same "watch ended by SIGTERM: status, lines" "$? $(wc -l <watch.out)" "0 1"

# Confirmation: on a terminal unless -y; declined, nothing is written.
grep -q ' /dev/pts ' /proc/mounts || mount -t devpts devpts /dev/pts
port_write 0x378 0x5a
tty_answer n trevolo-io out 0x378 0x11 >ask.out
same "out declined on a terminal: status" "$?" "1"
grep -q 'Write 0x11 to port 0x378? \[y/N\]' ask.out && pass "out asks on a terminal" ||
  { fail "out did not ask on a terminal:"; cat ask.out; }
same "in 0x378 after the declined write" "$(port_value 0x378)" "0x5a"
tty_answer y trevolo-io out 0x378 0x22 >ask.out
same "out confirmed on a terminal: status, port" "$? $(port_value 0x378)" "0 0x22"
tty_answer n trevolo-io -y out 0x378 0x33 >ask.out
same "out -y on a terminal: status, port" "$? $(port_value 0x378)" "0 0x33"
grep -q 'y/N' ask.out && fail "out -y asked"
tty_answer n trevolo-io dump --index 0x70 0x71 0x10 0x11 >ask.out
same "dump --index declined on a terminal: status" "$?" "1"
grep -q 'Write 0x10-0x11 to port 0x70, reading port 0x71 after each? \[y/N\]' ask.out &&
  pass "dump --index asks on a terminal" || { fail "dump --index did not ask:"; cat ask.out; }

# A user without the privilege: no value, the library's text, status 1; the simulated machine
# still works for that user.
user=$(awk -F: '$3 == 1000 {print $1; exit}' /etc/passwd 2>/dev/null)
if [ -z "$user" ]; then
  mkdir -p /etc
  grep -q '^root:' /etc/passwd 2>/dev/null || echo 'root:x:0:0:root:/root:/bin/sh' >>/etc/passwd
  echo 'tio:x:1000:1000:trevolo-io:/tmp:/bin/sh' >>/etc/passwd
  user=tio
fi
su -s /bin/sh "$user" -c 'trevolo-io in 0x378' >user.out 2>user.err
status=$?
same "in 0x378 as uid 1000: status, output" "$status $(cat user.out)" "1 "
grep -q '^trevolo-io: in 0x378: ' user.err && pass "in 0x378 as uid 1000 says why: $(cat user.err)" ||
  { fail "in 0x378 as uid 1000 gave no reason:"; cat user.err; }
same "--sim in 0x379 as uid 1000" "$(su -s /bin/sh "$user" -c 'trevolo-io --sim in 0x379')" "0xdf"

# The README's recipe for a user: the installed tool given the capability reads the real ports as
# root does, and, since the library then ignores the environment, refuses --sim rather than
# ignore it.
installed=$(cat /trevolo/prefix 2>/dev/null)/bin/trevolo-io
if command -v setcap >/dev/null && [ -x "$installed" ]; then
  cp "$installed" /tmp/trevolo-io-cap && setcap cap_sys_rawio+ep /tmp/trevolo-io-cap
  for access in "in 0x379" "inw 0x378" "dump 0x378 0x37f"; do
    same "$access as uid 1000 with the capability" \
      "$(su -s /bin/sh "$user" -c "/tmp/trevolo-io-cap $access" 2>&1)" "$(trevolo-io $access)"
  done
  su -s /bin/sh "$user" -c '/tmp/trevolo-io-cap --sim in 0x379' >user.out 2>user.err
  same "--sim with file capabilities: status, output" "$? $(cat user.out)" "2 "
  grep -q 'file capabilities' user.err || { fail "--sim with file capabilities:"; cat user.err; }
else
  fail "no setcap or no installed trevolo-io ($installed) in the guest"
fi

port_write 0x378 "$data_at_start"
exit $((fails > 0))
