# boots: default none three
# LPT look-ups before and after the kernel's parallel port driver is loaded.
echo "lpt: without the parport modules"
hardware_tests --gtest_filter='*LptTest*' || exit 1
insmod /lib/modules/parport.ko && insmod /lib/modules/parport_pc.ko || exit 1
for port in /proc/sys/dev/parport/parport*; do
  [ -e "$port/base-addr" ] && echo "lpt: kernel ${port##*/} at $(cut -f1 "$port/base-addr")"
done
echo "lpt: with the parport modules"
hardware_tests --gtest_filter='*LptTest*'
