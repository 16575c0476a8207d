#!/usr/bin/env bash
# The README's two commands in their order, on a fresh clone: `scripts/run kestrin` in a terminal
# (tmux), closed with Esc, then `scripts/test` on the build that left. The whole test run would
# run this test again, and for long: its configuring is what an earlier scripts/run can break, so
# `scripts/test --configure` runs, and ctest must then find the tests.
#   readme_commands_test.sh <source-dir>
set -euo pipefail
source_dir=$(cd "$1" && pwd)
work=$(mktemp -d)
socket=$work/tmux
trap 'tmux -S "$socket" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A clone of the committed tree, with the working tree's tracked files over it: what is tested
# is what would be committed.
git clone -q "$source_dir" "$work/clone"
(cd "$source_dir" && git ls-files -z | xargs -0 cp --parents -t "$work/clone" 2>/dev/null) || true
cd "$work/clone"
[ ! -e build ] || fail "the clone has a build/"

# scripts/run kestrin in an 80x24 terminal; its status lands in a file when it ends.
tmux -S "$socket" new-session -d -x 80 -y 24 -e CMAKE_BUILD_PARALLEL_LEVEL=4 \
  "scripts/run kestrin 2>run.err; echo \$? >run.status"
for _ in $(seq 1 600); do
  tmux -S "$socket" capture-pane -p 2>/dev/null | grep -q 'Kestrin Sample' && break
  [ -f run.status ] && break
  sleep 1
done
[ ! -f run.status ] || fail "scripts/run ended before Kestrin showed: $(cat run.status); $(cat run.err)"
tmux -S "$socket" capture-pane -p | grep -q 'simulated machine' ||
  fail "Kestrin's bottom line does not name the simulated machine"
tmux -S "$socket" send-keys Escape
for _ in $(seq 1 30); do [ -f run.status ] && break; sleep 1; done
[ "$(cat run.status 2>/dev/null)" = 0 ] || fail "scripts/run kestrin: status $(cat run.status 2>/dev/null)"
grep -q 'run: configuring .*without the tests' run.err || fail "scripts/run did not say how it configured"
echo "PASS: scripts/run kestrin showed Kestrin and ended on Esc"

# scripts/test on what scripts/run left: it says what it changes, and ctest finds the tests.
scripts/test --configure >configure.out 2>&1 || { cat configure.out; fail "scripts/test --configure"; }
for said in "TREVOLO_TESTS was OFF, now ON" "TREVOLO_BENCH was OFF, now ON"; do
  grep -q "test: build: $said" configure.out || { cat configure.out; fail "scripts/test did not say '$said'"; }
done
listed=$(ctest --test-dir build -N)
count=$(sed -n 's/^Total Tests: //p' <<<"$listed")
[ "${count:-0}" -gt 0 ] || fail "ctest finds no tests after scripts/test --configure"
grep -q 'trevolo_io.Commands' <<<"$listed" || fail "ctest does not list trevolo_io.Commands"
echo "PASS: scripts/test --configure switched the tests on; ctest finds $count tests"
