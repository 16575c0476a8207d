# boots: default
# Port read costs, and a one-shot read's start against a plain program's; the ratios are
# reported, not judged: they vary under TCG.
hardware_bench || exit 1
oneshot_bench
