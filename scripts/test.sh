#!/usr/bin/env bash
# Builds everything and runs every test; needs no display (it starts Xvfb and a private
# session bus itself). Ends with one line "N passed, N failed" over all runners.
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"

bash scripts/install-deps.sh || { echo "installing dependencies failed"; exit 1; }
KOBU_UI_MODE=test KOBU_TEST_BUILD=ON bash scripts/build.sh || { echo "build failed"; echo "0 passed, 1 failed"; exit 1; }

# A throwaway home and runtime directory, so nothing reaches the real user's files.
T=$(mktemp -d)
mkdir -p "$T/run" && chmod 700 "$T/run"
export HOME="$T" XDG_DATA_HOME="$T/.local/share" XDG_CONFIG_HOME="$T/.config" \
       XDG_CACHE_HOME="$T/.cache" XDG_RUNTIME_DIR="$T/run"
export NO_AT_BRIDGE=1 GTK_A11Y=none GSETTINGS_BACKEND=keyfile
export KOBU_RESULTS="$T/results"
mkdir -p "$KOBU_RESULTS"
unset DBUS_SESSION_BUS_ADDRESS

xvfb-run -a -s "-screen 0 1600x1000x24" dbus-run-session -- bash scripts/test-inner.sh
status=$?

passed=0 failed=0 skipped=0
for f in "$KOBU_RESULTS"/*.count; do
  [ -f "$f" ] || continue
  read -r p fl sk < "$f"
  passed=$((passed + p)); failed=$((failed + fl)); skipped=$((skipped + ${sk:-0}))
done
rm -rf "$T"
if [ "$skipped" -gt 0 ]; then
  echo "${passed} passed, ${failed} failed, ${skipped} skipped"
else
  echo "${passed} passed, ${failed} failed"
fi
if [ "$status" -ne 0 ] || [ "$failed" -ne 0 ]; then exit 1; fi
exit 0
