# boots: default
# Zorvane on the guest's real ports: 100000 reads of port 0x80 (128: the field is decimal) in
# normal mode and in fast mode; fast mode must cost less.
printf 'key Tab\nkey Tab\ntype 128\nkey Tab\ntype 100000\nclick 101\nclick 102\ndump\nclose\n' > zorvane.keys
TREVOLO_DISPLAY=headless TREVOLO_HEADLESS_INPUT=zorvane.keys zorvane > zorvane.screen 2> zorvane.err
status=$?
cat zorvane.screen
[ $status -eq 0 ] || { echo "FAIL zorvane: exit status $status"; cat zorvane.err; exit 1; }
normal=$(sed -n 's/.*Normal mode time cost: \(-\{0,1\}[0-9]*\)ms.*/\1/p' zorvane.screen)
fast=$(sed -n 's/.*Fast mode time cost: \(-\{0,1\}[0-9]*\)ms.*/\1/p' zorvane.screen)
[ -n "$normal" ] || { echo "FAIL zorvane: no normal-mode cost"; cat zorvane.err; exit 1; }
[ -n "$fast" ] || { echo "FAIL zorvane: no fast-mode cost"; cat zorvane.err; exit 1; }
echo "zorvane: normal ${normal}ms, fast ${fast}ms for 100000 reads of port 0x80"
if [ "$fast" -lt "$normal" ]; then echo "PASS zorvane: fast mode costs less"; else echo "FAIL zorvane: fast mode is not cheaper"; exit 1; fi
