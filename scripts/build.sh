#!/usr/bin/env bash
# Builds the front end (into dist/) and the executable (into build/).
# KOBU_UI_MODE picks the front end's settings file (ui/.env.<mode>); KOBU_TEST_BUILD=ON
# makes a build that WebDriver may drive.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
mode=${KOBU_UI_MODE:-production}
(cd ui && npx tsc -p tsconfig.json && npx vite build --mode "$mode" --logLevel warn)
cmake -S . -B build -DKOBU_TEST_BUILD="${KOBU_TEST_BUILD:-OFF}" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
