#!/usr/bin/env bash
# Runs the given end-to-end suites (node --test) the way the test command does: a
# throwaway home, Xvfb and a private session bus with an unlocked throwaway keyring.
# Build first (scripts/build.sh in mode "test" with KOBU_TEST_BUILD=ON).
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
[ $# -gt 0 ] || { echo "usage: scripts/e2e.sh tests/e2e/SUITE.test.mjs ..."; exit 2; }
T=$(mktemp -d)
mkdir -p "$T/run" && chmod 700 "$T/run"
trap 'rm -rf "$T"' EXIT
export HOME="$T" XDG_DATA_HOME="$T/.local/share" XDG_CONFIG_HOME="$T/.config" \
       XDG_CACHE_HOME="$T/.cache" XDG_RUNTIME_DIR="$T/run"
export NO_AT_BRIDGE=1 GTK_A11Y=none GSETTINGS_BACKEND=keyfile
unset DBUS_SESSION_BUS_ADDRESS
xvfb-run -a -s "-screen 0 1600x1000x24" dbus-run-session -- bash -c '
  echo -n kobu-test | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1 || true
  node --test --test-concurrency=1 --test-reporter=spec "$@"' e2e "$@"
