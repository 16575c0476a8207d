# boots: default
# The capability given as a user might give it to a program of their own build tree: the tree is
# theirs (uid 1000), the copy is put in a directory only root can write, as the README once said
# was enough, and `setcap`'d. The copy still loads the port library from the tree (its RUNPATH
# names it outright), which its owner can replace, so it refuses to start and says to install the
# program; the installed copy, holding the same capability, starts.
prefix=$(cat /trevolo/prefix)
ok=0
check() {  # check WHAT COMMAND...
  what=$1; shift
  if "$@"; then echo "PASS privileged copy: $what"; else echo "FAIL privileged copy: $what"; ok=1; fi
}
library=$(find / -xdev -name libtrevolo.so.1 2>/dev/null | grep -v "^$prefix/" | head -n 1)
[ -n "$library" ] || { echo "FAIL privileged copy: no build tree's libtrevolo.so.1 here"; exit 1; }
tree=$(dirname "$(dirname "$library")")
chown -R 1000:1000 "$tree"
mkdir -p /opt/tried && chmod 755 /opt/tried
cp /trevolo/bin/kestrin /opt/tried/kestrin
setcap cap_sys_rawio+ep /opt/tried/kestrin

su user -c "/opt/tried/kestrin --version" > tried.out 2> tried.err
status=$?
cat tried.err
check "the build tree's copy refuses to start (status $status)" test "$status" -eq 2
check "it names the library its owner could replace" sh -c \
  "grep -qF '$tree/lib/libtrevolo.so' tried.err && grep -qF 'is owned by uid 1000' tried.err"
check "it says to install the program" grep -qF "install the program" tried.err
check "it ran nothing of its own" test ! -s tried.out

su user -c "$prefix/bin/kestrin --version" > installed.out 2> installed.err
status=$?
cat installed.err
check "the installed copy holds the capability" sh -c "getcap '$prefix/bin/kestrin' | grep -q cap_sys_rawio"
check "the installed copy starts (status $status)" test "$status" -eq 0
check "and answers" grep -qi "kestrin" installed.out

chown -R 0:0 "$tree"
rm -rf /opt/tried
exit $ok
