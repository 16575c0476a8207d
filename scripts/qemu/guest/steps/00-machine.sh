# boots: all
# What the machine offers, for reading a failure: the BIOS data area's LPT words, the kernel's
# parallel ports (once the modules are in), the ports the kernel knows.
lpt_words() {
  for address in 0x408 0x40a 0x40c; do
    printf ' %s' "$(devmem "$address" 16)"
  done
}
echo "machine: BIOS LPT table:$(lpt_words)"
echo "machine: kernel $(uname -r), lockdown: $(cat /sys/kernel/security/lockdown 2>/dev/null || echo n/a)"
