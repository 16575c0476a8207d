# boots: default locked
# trevolo-io against the peers it stands in for, Debian's ioport (inb, outb...) and lm-sensors
# (isadump, isaset), on the guest's real ports: the same command in each gives the same output,
# byte for byte, and the same effect; info says what the run uses without touching a port.
fails=0
pass() { echo "PASS peers: $1"; }
fail() { echo "FAIL peers: $1"; fails=$((fails + 1)); }
same() { if [ "$2" = "$3" ]; then pass "$1 gives $3"; else fail "$1 gives '$2', expected '$3'"; fi; }

# grids <what> <peer command> -- <trevolo-io arguments>: standard output equal byte for byte.
# The CMOS clock may tick between the two, and a read clears status register C: a few tries.
grids() {
  what=$1; shift
  peer=""
  while [ "$1" != "--" ]; do peer="$peer $1"; shift; done
  shift
  for try in 1 2 3 4; do
    $peer >peer.out 2>peer.err
    trevolo-io -y "$@" >tio.out 2>tio.err
    cmp -s peer.out tio.out && [ ! -s tio.err ] && { pass "$what: equal to$peer"; return; }
  done
  fail "$what: differs from$peer:"
  diff peer.out tio.out
  cat tio.err
}

# info reads the lockdown mode from securityfs, mounted here for it only (a later step checks
# the library without it).
info_lockdown() {
  trevolo-io info | grep '^lockdown:' >info.out
  same "info without securityfs" "$(cat info.out)" \
    "lockdown:         unknown (no /sys/kernel/security/lockdown)"
  mount -t securityfs securityfs /sys/kernel/security || fail "mount securityfs"
  trevolo-io info >info.out
  umount /sys/kernel/security
  grep -qx "lockdown:         $1" info.out && pass "info: lockdown $1" ||
    { fail "info: lockdown not $1 in:"; cat info.out; }
}

if [ "$TREVOLO_BOOT" = locked ]; then
  info_lockdown integrity
  grep -qx 'ioperm:           would be refused (the kernel is locked down); not tried' info.out &&
    pass "info: ioperm refused under lockdown" || fail "info: ioperm under lockdown"
  grep -q '^/dev/port: .*lockdown refuses it whatever its mode$' info.out &&
    pass "info: /dev/port refused under lockdown" || fail "info: /dev/port under lockdown"
  exit $((fails > 0))
fi

for program in inb inw inl outb outw outl isadump isaset; do
  command -v $program >/dev/null || fail "$program not on PATH"
done

# isadump -f: flat ranges, aligned or not, bytes, words and double words, the default page.
grids "dump --flat 0x378 16" isadump -y -f 0x378 16 -- dump --flat 0x378 16
grids "dump --flat 0x373 32" isadump -y -f 0x373 32 -- dump --flat 0x373 32
# (The page of 0x2a7: the one of 0x37f holds the VGA registers, whose reads change them.)
grids "dump --flat 0x2a7" isadump -y -f 0x2a7 -- dump --flat 0x2a7
grids "dump --flat -W 0x371 16" isadump -y -W -f 0x371 16 -- dump --flat -W 0x371 16
grids "dump --flat -L 0x370 16" isadump -y -L -f 0x370 16 -- dump --flat -L 0x370 16
# isadump ADDRREG DATAREG: the CMOS by index; with a bank in its default register (0x4e, a CMOS
# RAM byte here) and in one given; with a key sequence before.
grids "dump --flat --index 0x70 0x71" isadump -y 0x70 0x71 -- dump --flat --index 0x70 0x71
grids "dump --flat --index 0x70 0x71 3" isadump -y 0x70 0x71 3 -- dump --flat --index 0x70 0x71 3
grids "dump --flat --index 0x70 0x71 5 0x4f" isadump -y 0x70 0x71 5 0x4f -- \
  dump --flat --index 0x70 0x71 5 0x4f
grids "dump --flat --index --key 0x55" isadump -y -k 0x55 0x70 0x71 -- \
  dump --flat --index --key 0x55 0x70 0x71
# The aligned grid is the flat one without the trailing spaces where FIRST is a multiple of 16.
isadump -y -f 0x370 16 | sed 's/ $//' >peer.out
trevolo-io dump --bank 0 --bank-reg 0x80 0x370 --count 16 >tio.out
cmp -s peer.out tio.out && pass "dump 0x370 --count 16: isadump's rows" ||
  { fail "dump 0x370 --count 16:"; diff peer.out tio.out; }
trevolo-io out 0x70 0x4e && same "bank register 0x4e put back" "$(trevolo-io in 0x71)" \
  "$(outb 0x70 0x4e; inb --hex 0x71 | sed 's/^/0x/; s/^0x\(.\)$/0x0\1/')"

# inb, inw, inl: decimal, --hex, --code.
same "--dec in 0x379" "$(trevolo-io --dec in 0x379)" "$(inb 0x379)"
same "--hex in 0x379" "$(trevolo-io --hex in 0x379)" "$(inb --hex 0x379)"
same "--hex inw 0x378" "$(trevolo-io --hex inw 0x378)" "$(inw --hex 0x378)"
outl 0xcf8 0x80000000
same "--hex inl 0xcfc" "$(trevolo-io --hex inl 0xcfc)" "$(inl --hex 0xcfc)"
inb --code 0x379
peer=$?
trevolo-io in --code 0x379
same "in --code 0x379: status" "$?" "$peer"
# outb and out: each sees the other's write.
outb 0x378 0x42
same "in 0x378 after outb" "$(trevolo-io in 0x378)" "0x42"
trevolo-io out 0x378 0x24
same "inb after out 0x378 0x24" "$(inb --hex 0x378)" "24"

# isaset's MASK, flat and behind the CMOS pair (there as two commands: the index, then the data).
outb 0x378 0xa5; isaset -y -f 0x378 0x0f 0x3c; peer=$(inb --hex 0x378)
outb 0x378 0xa5; trevolo-io out --mask 0x3c 0x378 0x0f
same "out --mask 0x3c 0x378 0x0f" "$(inb --hex 0x378)" "$peer"
outb 0x70 0x30; outb 0x71 0x12; isaset -y 0x70 0x71 0x30 0x34 0x0f
outb 0x70 0x30; peer=$(inb --hex 0x71)
outb 0x70 0x30; outb 0x71 0x12
trevolo-io out 0x70 0x30 && trevolo-io out --mask 0x0f 0x71 0x34
outb 0x70 0x30
same "out 0x70 0x30 && out --mask 0x0f 0x71 0x34" "$(inb --hex 0x71)" "$peer"

# info as root: the real ports, the capability, no lockdown, /dev/port open to root, and the
# kernel's parport list (the driver is loaded by an earlier step).
info_lockdown none
for line in 'backend:          hardware (the machine.s own ports)' \
    'privilege:        uid 0, euid 0, CAP_SYS_RAWIO held' '/dev/port:        present .*, readable and writable' \
    'LPT source:       the kernel.s parport list, in the BIOS.s order: parport0 0x378'; do
  grep -qx "$line" info.out && pass "info: $line" || { fail "info: no line '$line' in:"; cat info.out; }
done
exit $((fails > 0))
