# boots: locked
# A kernel booted with lockdown=integrity: the refusals name lockdown, with and without
# securityfs mounted, and the capability only where it is really missing.
hardware_tests --gtest_filter='Locked/Lockdown*'
