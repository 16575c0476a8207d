# boots: default
# The entry's switches in secure execution: the installed Kestrin has the capability (setup
# gives it), so as uid 1000 its library ignores the TREVOLO_* settings. --sim and --machine are
# refused with status 2 rather than left unheeded; --display, which names a built-in display, is
# honoured.
fails=0
pass() { echo "PASS entry: $1"; }
fail() { echo "FAIL entry: $1"; fails=$((fails + 1)); }
kestrin=$(cat /trevolo/prefix)/bin/kestrin
getcap "$kestrin" | grep -q cap_sys_rawio || fail "$kestrin has no capability"
as_user() { su -s /bin/sh user -c "$1" </dev/null >user.out 2>user.err; }

for switches in "--sim" "--machine /tmp/machine" "--machine=/tmp/machine --display headless"; do
  as_user "$kestrin $switches"
  status=$?
  if [ $status = 2 ] && grep -q 'do not work with file capabilities' user.err; then
    pass "$switches refused: $(head -n 1 user.err)"
  else
    fail "$switches with the capability: status $status"
    cat user.err
  fi
done
# Headless without an input script says so and runs until a signal (here timeout's) ends it.
as_user "timeout 2 $kestrin --display headless"
status=$?
grep -q 'the headless display has no input script' user.err && pass "--display headless honoured" ||
  { fail "--display headless with the capability: status $status"; cat user.err; }
exit $((fails > 0))
