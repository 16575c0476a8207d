# boots: default
# Port reads and writes through the library in both modes, as each kind of user (root, without
# the capability, uid 1000 with and without it, group kmem); grants against the kernel's own; a
# kernel without ioperm; a machine file with the real ports.
hardware_tests --gtest_filter='-*LptTest*:*Lockdown*'
