#!/usr/bin/env bash
# scripts/bench-table's table from the stored outputs of one run (bench_table/run): a benchmark
# that failed, one that never ended in the guest and one that never ran show every row failed,
# whatever its ratio; a row a benchmark left out is missing, a ratio that is no measurement (not a
# number, infinite, 0 against a goal on the ratio) failed; the rest are judged against their
# goals, at the bound too, and a row of another guest step is no benchmark's. The benchmarks
# themselves are not run here.
#   bench_table_test.sh SOURCE_DIR
set -uo pipefail
top=$1
here=$top/tests/scripts/bench_table
got=$(mktemp)
trap 'rm -f "$got"' EXIT
"$top/scripts/bench-table" --table "$here/run" >"$got"
status=$?
if [ $status -ne 1 ]; then
  echo "bench-table: exit $status with failed and missing rows, not 1" >&2
  exit 1
fi
diff -u "$here/expected.md" "$got" || exit 1
