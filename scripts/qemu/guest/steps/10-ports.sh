# boots: default
# Port reads and writes through the library in both modes, with and without CAP_SYS_RAWIO.
hardware_tests --gtest_filter='-*LptTest*:*Lockdown*'
