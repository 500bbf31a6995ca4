#!/usr/bin/env bash
# Installs what is missing, builds, starts the local stand-in of the cloud service and
# opens the Kobu window. The front end is built against the stand-in (ui/.env.standin).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
bash scripts/install-deps.sh
KOBU_UI_MODE=standin bash scripts/build.sh

# The stand-in listens on 127.0.0.1:8787 (ui/.env.standin points the build there). Sign in
# with any mobile number such as 09120000000; the one-time code is printed below.
standin_pid=""
if [ -f tests/standin/server.mjs ]; then
  node tests/standin/server.mjs &
  standin_pid=$!
  trap '[ -n "$standin_pid" ] && kill "$standin_pid" 2>/dev/null || true' EXIT
  for _ in $(seq 1 50); do
    node -e 'fetch("http://127.0.0.1:8787/proxy-test").then(r=>process.exit(r.ok?0:1),()=>process.exit(1))' && break
    kill -0 "$standin_pid" 2>/dev/null || { echo "the stand-in did not start (is port 8787 taken?)"; exit 1; }
    sleep 0.1
  done
fi
./build/host/kobu "$@"
