#!/usr/bin/env bash
# Runs inside Xvfb and a private session bus (see test.sh). Each runner writes
# "<passed> <failed> <skipped>" into $KOBU_RESULTS/<runner>.count.
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
status=0

# A Secret Service for the credential-store tests, unlocked, inside this bus only.
echo -n kobu-test | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1 || true

echo "== back end (ctest)"
ctest --test-dir build --output-on-failure -j"$(nproc)" --timeout 300 2>&1 | tee "$KOBU_RESULTS/ctest.log"
[ "${PIPESTATUS[0]}" -eq 0 ] || status=1
total=$(grep -oE 'tests failed out of [0-9]+' "$KOBU_RESULTS/ctest.log" | grep -oE '[0-9]+$' | tail -1)
nfail=$(grep -oE '[0-9]+ tests failed out of' "$KOBU_RESULTS/ctest.log" | grep -oE '^[0-9]+' | tail -1)
nskip=$(grep -cE '^[[:space:]]*[0-9]+ - .*\(Skipped\)$' "$KOBU_RESULTS/ctest.log")
total=${total:-0}; nfail=${nfail:-0}; nskip=${nskip:-0}
echo "$((total - nfail - nskip)) $nfail $nskip" > "$KOBU_RESULTS/ctest.count"

echo "== front end (vitest)"
(cd ui && npx vitest run --passWithNoTests --reporter=default --reporter=json --outputFile="$KOBU_RESULTS/vitest.json")
[ $? -eq 0 ] || status=1
if [ -f "$KOBU_RESULTS/vitest.json" ]; then
  node -e 'const r=require(process.argv[1]);console.log(r.numPassedTests+" "+(r.numFailedTests+(r.numRuntimeErrors||0))+" "+(r.numPendingTests+r.numTodoTests))' "$KOBU_RESULTS/vitest.json" > "$KOBU_RESULTS/vitest.count"
else
  echo "0 1" > "$KOBU_RESULTS/vitest.count"
fi

# The stand-in's own tests and the end-to-end suites (browser and desktop), one file at a time.
node_suites=$(ls tests/standin/*.test.mjs tests/e2e/*.test.mjs 2>/dev/null)
if [ -n "$node_suites" ]; then
  echo "== stand-in and end to end (node --test)"
  # shellcheck disable=SC2086
  node --test --test-concurrency=1 --test-reporter=spec $node_suites 2>&1 | tee "$KOBU_RESULTS/e2e.log"
  [ "${PIPESTATUS[0]}" -eq 0 ] || status=1
  p=$(grep -oE '^ℹ pass [0-9]+' "$KOBU_RESULTS/e2e.log" | grep -oE '[0-9]+' | tail -1)
  f=$(grep -oE '^ℹ fail [0-9]+' "$KOBU_RESULTS/e2e.log" | grep -oE '[0-9]+' | tail -1)
  sk=$(grep -oE '^ℹ skipped [0-9]+' "$KOBU_RESULTS/e2e.log" | grep -oE '[0-9]+' | tail -1)
  echo "${p:-0} ${f:-1} ${sk:-0}" > "$KOBU_RESULTS/e2e.count"
fi
exit $status
