# boots: default
# Port read costs, and a one-shot read's start against a plain program's; the ratios are
# reported, not judged: they vary under TCG. Each bench's end says how it ended, for
# scripts/bench-table.
hardware_bench
status=$?
echo "bench: hardware_bench exit $status"
[ $status -eq 0 ] || exit 1
oneshot_bench
status=$?
echo "bench: oneshot_bench exit $status"
exit $status
