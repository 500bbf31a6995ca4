#!/usr/bin/env bash
# Builds the front end (into dist/) and the executable (into build/).
# KOBU_UI_MODE picks the front end's settings file (ui/.env.<mode>); KOBU_TEST_BUILD=ON
# makes a build that WebDriver may drive. KOBU_BUILD_DIR and KOBU_DIST_DIR move the two
# outputs, and KOBU_TEST_STANDIN_PORT points a mode "test" front end at a stand-in on
# another port, so that several builds can be tested side by side.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
mode=${KOBU_UI_MODE:-production}
build_dir=${KOBU_BUILD_DIR:-build}
dist_dir=$(realpath -m "${KOBU_DIST_DIR:-dist}")
if [ -n "${KOBU_TEST_STANDIN_PORT:-}" ] && [ "$mode" = test ]; then
  # Variables set in the environment win over the settings file.
  while IFS='=' read -r key value; do
    case "$key" in VITE_*) export "$key=${value//:18787/:$KOBU_TEST_STANDIN_PORT}" ;; esac
    [ "$key" = VITE_LIVE_SYNC_PORT ] && export VITE_LIVE_SYNC_PORT="$KOBU_TEST_STANDIN_PORT"
  done < ui/.env.test
fi
(cd ui && npx tsc -p tsconfig.json && npx vite build --mode "$mode" --outDir "$dist_dir" --emptyOutDir --logLevel warn)
cmake -S . -B "$build_dir" -DKOBU_TEST_BUILD="${KOBU_TEST_BUILD:-OFF}" -DKOBU_DIST_DIR="$dist_dir" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build_dir" -j"$(nproc)"
