# Boots one guest machine under TCG and judges its console: the boot passes only when the guest
# reports every planned step passed and reaches its end.

boot_timeout=${TREVOLO_QEMU_TIMEOUT:-240}

# boot_run <name> <kernel> <initramfs> <log>: the console, as plain lines, in <log>
boot_run() {
  local name=$1 kernel=$2 initramfs=$3 log=$4 status=0
  # shellcheck disable=SC2046  # the options of a boot are words on purpose
  {
    timeout --kill-after=10 "$boot_timeout" qemu-system-x86_64 \
      -accel tcg -nographic -nic none -m 256M -no-reboot \
      -kernel "$kernel" -initrd "$initramfs" \
      -append "console=ttyS0 quiet panic=-1 trevolo.harness=1 trevolo.boot=$name $(boots_cmdline "$name")" \
      $(boots_options "$name") </dev/null 2>&1 || status=$?
    echo "trevolo-harness: qemu exit $status"
  } | tr -d '\r' | boot_plain >"$log"
  grep -qx 'trevolo-harness: qemu exit 124' "$log" &&
    echo "trevolo-harness: timed out after ${boot_timeout}s" >>"$log"
  return 0
}

# The firmware's terminal resets and colours would only clutter the report.
boot_plain() {
  sed -e 's/\x1b\[[0-9;?]*[A-Za-z]//g' -e 's/\x1b.//g'
}

# boot_judge <name> <plan-file> <log>: fails unless each planned step passed and the guest ended
boot_judge() {
  local name=$1 plan=$2 log=$3 step fault=0
  while read -r step; do
    step=$(basename "$step" .sh)
    grep -qx "trevolo-guest: step $step PASS" "$log" || {
      echo "[$name] step $step did not pass"
      fault=1
    }
  done <"$plan"
  grep -qx 'trevolo-guest: done' "$log" || { echo "[$name] the guest did not finish"; fault=1; }
  return $fault
}
