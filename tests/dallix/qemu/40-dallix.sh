# boots: default
# Dallix on the guest's real ports: QEMU's one parallel port is LPT1 at 0x378.
printf 'click 1\ndump\nclose\n' > dallix.keys
TREVOLO_DISPLAY=headless TREVOLO_HEADLESS_INPUT=dallix.keys dallix > dallix.screen 2> dallix.err
status=$?
cat dallix.screen
ok=0
[ $status -eq 0 ] || { echo "FAIL dallix: exit status $status"; cat dallix.err; ok=1; }
for line in "LPT 1: 378H" "LPT 2: absent" "LPT 3: absent"; do
  if grep -q "$line" dallix.screen; then echo "PASS dallix: $line"; else echo "FAIL dallix: no '$line'"; ok=1; fi
done
exit $ok
