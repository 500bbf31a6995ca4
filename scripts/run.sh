#!/usr/bin/env bash
# Installs what is missing, builds, starts the local stand-in of the cloud service and
# opens the Kobu window. The front end is built against the stand-in (ui/.env.standin).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
bash scripts/install-deps.sh
KOBU_UI_MODE=standin bash scripts/build.sh

standin_pid=""
if [ -f tests/standin/server.mjs ]; then
  node tests/standin/server.mjs &
  standin_pid=$!
  trap '[ -n "$standin_pid" ] && kill "$standin_pid" 2>/dev/null || true' EXIT
fi
./build/host/kobu "$@"
