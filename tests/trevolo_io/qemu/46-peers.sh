# boots: default
# Debian's ioport and lm-sensors programs are in the image and read what trevolo-io reads.
fails=0
pass() { echo "PASS peers: $1"; }
fail() { echo "FAIL peers: $1"; fails=$((fails + 1)); }
same() { if [ "$2" = "$3" ]; then pass "$1 gives $3"; else fail "$1 gives '$2', expected '$3'"; fi; }

for program in inb inw inl outb outw outl isadump isaset; do
  command -v $program >/dev/null && pass "$program on PATH" || fail "$program not on PATH"
done
same "inb 0x379" "$(inb 0x379)" "$(trevolo-io --dec in 0x379)"
exit $((fails > 0))
