#!/usr/bin/env bash
# What the window costs at rest. Launches the real executable under Xvfb, each time with
# a fresh home, a private session bus and an unlocked throwaway keyring, and prints:
#   - window mapped and first content painted, in ms from the launch (by polling the screen),
#     on the fresh home and on a later launch in the same home;
#   - idle CPU between 5 and 10 s after the launch, in cores, all processes of the app
#     and each of them;
#   - RSS and PSS (MB) of every process of the app, 10 s after the launch, and the pages
#     the app's processes hold together, each counted once;
# for the sign-in page and for the signed-in page (a session seeded into the keyring,
# answered by the stand-in of the cloud service), then min/median/max of each figure.
#
#   bash bench/window_rest_bench.sh [RUNS]
#
# Needs a build made for tests:
#   KOBU_TEST_STANDIN_PORT=PORT KOBU_UI_MODE=test KOBU_TEST_BUILD=ON bash scripts/build.sh
# and the same KOBU_TEST_STANDIN_PORT here (default 18787). KOBU_BIN picks the executable
# (default build/host/kobu); KOBU_BENCH_PAGES picks the pages ("signin signedin").
#
# PSS divides a library's pages among every process on the machine that maps it, so it
# falls while other web-view programs run; the pages counted once do not (they need root
# to read page frames, else "-1").
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-5}
bin=$(realpath "${KOBU_BIN:-$here/build/host/kobu}")
port=${KOBU_TEST_STANDIN_PORT:-18787}
pages=${KOBU_BENCH_PAGES:-signin signedin}
[ -x "$bin" ] || { echo "no executable at $bin (build it first)" >&2; exit 2; }

work=$(mktemp -d)
standin_pid=""
cleanup() {
  [ -n "$standin_pid" ] && kill "$standin_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

cc -O2 -o "$work/screen_probe" "$here/bench/screen_probe.c" -lX11
cc -O2 -o "$work/app_pages" "$here/bench/app_pages.c"

# The stand-in answers the signed-in page's profile and workspace queries.
STANDIN_PORT=$port node "$here/tests/standin/server.mjs" >"$work/standin.log" 2>&1 &
standin_pid=$!
for _ in $(seq 100); do
  curl -s -o /dev/null "http://127.0.0.1:$port/proxy-test" && break
  sleep 0.1
done
token=bench-session-token
curl -s -o /dev/null -X POST -H 'Content-Type: application/json' \
  --data "{\"users\":[{\"mobile\":\"09120000000\",\"name\":\"Bench User\",\"email\":\"bench@example.test\",\"token\":\"$token\"}],\"workspaces\":[{\"name\":\"Bench\",\"owner\":\"09120000000\",\"members\":[]}]}" \
  "http://127.0.0.1:$port/__test/seed"

# One run, inside Xvfb and the private bus: a first launch on the fresh home, watched for
# 10 s, then a later launch on the same home, watched until it paints. Prints one line:
#   mapped_ms painted_ms cores rss_mb pss_mb app_mb later_mapped_ms later_painted_ms
#   name:rss/pss/cores ...
cat >"$work/launch.sh" <<'EOF'
set -u
page=$1 bin=$2 probe=$3 token=$4 app_pages=$5
echo -n bench | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1 || true
if [ "$page" = signedin ]; then
  printf '{"member_token":"%s"}' "$token" |
    secret-tool store --label="Kobu memberSession" xdg:schema com.kobu.desktop.Credential entry memberSession
fi

tree() {  # the process and all its descendants
  local all=" $1 " grew=1
  while [ $grew = 1 ]; do
    grew=0
    for s in /proc/[0-9]*/stat; do
      read -r line <"$s" 2>/dev/null || continue
      local p=${line%% *} rest=${line##*) }
      local ppid=$(echo "$rest" | cut -d' ' -f2)
      case "$all" in *" $ppid "*) case "$all" in *" $p "*) ;; *) all="$all$p "; grew=1 ;; esac ;; esac
    done
  done
  echo $all
}
ticks() {  # user + system clock ticks of one process
  local line rest
  read -r line <"/proc/$1/stat" 2>/dev/null || { echo 0; return; }
  rest=${line##*) }
  set -- $rest
  echo $((${12} + ${13}))
}
since() { echo $(( ($(date +%s%N) - start) / 1000000 )); }
wait_until() { while [ "$(since)" -lt "$1" ]; do sleep 0.05; done; }
stop() {  # the app's first process, then all of them
  kill -TERM "$1" 2>/dev/null
  for _ in $(seq 50); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
  kill -KILL $2 2>/dev/null || true
  for _ in $(seq 50); do
    local left=0 p
    for p in $2; do kill -0 "$p" 2>/dev/null && left=1; done
    [ $left = 0 ] && break
    sleep 0.1
  done
}
cores() { awk -v d="$1" -v hz="$(getconf CLK_TCK)" 'BEGIN { printf "%.3f", d / hz / 5 }'; }

start=$(date +%s%N)
read -r pid mapped painted < <("$probe" 20000 "$bin")
wait_until 5000
declare -A t5
for p in $(tree "$pid"); do t5[$p]=$(ticks "$p"); done
wait_until 10000
procs=$(tree "$pid")
total=0 rss=0 pss=0 each=""
for p in $procs; do
  [ -r "/proc/$p/smaps_rollup" ] || continue
  d=$(( $(ticks "$p") - ${t5[$p]:-0} ))
  total=$((total + d))
  name=$(cat "/proc/$p/comm")
  r=$(awk '/^Rss:/ { print $2 }' "/proc/$p/smaps_rollup")
  s=$(awk '/^Pss:/ { print $2 }' "/proc/$p/smaps_rollup")
  rss=$((rss + r)) pss=$((pss + s))
  each="$each $name:$((r / 1024))/$((s / 1024))/$(cores "$d")"
done
app=$("$app_pages" $procs)
stop "$pid" "$procs"

# A later launch: the same home, with what the first one left in it.
start=$(date +%s%N)
read -r pid2 mapped2 painted2 < <("$probe" 20000 "$bin")
stop "$pid2" "$(tree "$pid2")"
echo "$mapped $painted $(cores "$total") $((rss / 1024)) $((pss / 1024)) $app $mapped2 $painted2$each"
EOF

launch() {
  local page=$1 home
  home=$(mktemp -d "$work/home.XXXX")
  mkdir -p "$home/run" && chmod 700 "$home/run"
  (
    export HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config" \
           XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/run"
    export NO_AT_BRIDGE=1 GTK_A11Y=none GSETTINGS_BACKEND=keyfile
    unset DBUS_SESSION_BUS_ADDRESS
    xvfb-run -a -s "-screen 0 1600x1000x24" dbus-run-session -- \
      bash "$work/launch.sh" "$page" "$bin" "$work/screen_probe" "$token" "$work/app_pages" \
      2>/dev/null
  ) | tail -n 1
  rm -rf "$home"
}

stats() {  # min/median/max of the numbers on stdin
  sort -g | awk '{ v[NR] = $1 } END {
    if (NR == 0) { print "-"; exit }
    m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "%s / %s / %s", v[1], m, v[NR] }'
}

echo "executable: $bin"
for page in $pages; do
  echo "== $page page, $runs runs, fresh home each"
  : >"$work/$page.txt"
  for i in $(seq "$runs"); do
    line=$(launch "$page")
    echo "$line" >>"$work/$page.txt"
    read -r m p c r s a lm lp each <<<"$line"
    printf "  run %d: mapped %s ms, painted %s ms, idle %s cores, RSS %s MB, PSS %s MB, app %s MB\n" \
      "$i" "$m" "$p" "$c" "$r" "$s" "$a"
    printf "         later launch: mapped %s ms, painted %s ms\n" "$lm" "$lp"
    printf "         per process (RSS MB/PSS MB/cores):%s\n" "$each"
  done
  figure() { cut -d' ' -f"$1" "$work/$page.txt" | stats; }
  echo "  min / median / max"
  printf "  first launch, mapped (ms):    %s\n" "$(figure 1)"
  printf "  first launch, content (ms):   %s\n" "$(figure 2)"
  printf "  later launch, mapped (ms):    %s\n" "$(figure 7)"
  printf "  later launch, content (ms):   %s\n" "$(figure 8)"
  printf "  idle CPU 5-10 s (cores):      %s\n" "$(figure 3)"
  printf "  RSS, all processes (MB):      %s\n" "$(figure 4)"
  printf "  PSS, all processes (MB):      %s\n" "$(figure 5)"
  printf "  pages counted once (MB):      %s\n" "$(figure 6)"
done
