# boots: default
# Port read costs; the ratios are reported, not judged: they vary under TCG.
hardware_bench
