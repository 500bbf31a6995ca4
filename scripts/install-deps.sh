#!/usr/bin/env bash
# Installs what building, running and testing need on a fresh Debian 12 machine.
# Safe to run again: apt skips what is present, npm ci only when the lock changed.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

APT_PACKAGES=(
  build-essential cmake pkg-config git ca-certificates
  libgtk-3-dev libwebkit2gtk-4.1-dev gsettings-desktop-schemas
  libcurl4-openssl-dev nlohmann-json3-dev libbrotli-dev libicu-dev libssl-dev
  libsecret-1-dev libgtest-dev libgmock-dev libx11-dev libxtst-dev
  xvfb xauth dbus dbus-x11 gnome-keyring libsecret-tools
  webkit2gtk-driver chromium
  tinyproxy microsocks minisign xdotool
)

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

missing=()
for p in "${APT_PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# The machine's Node.js (20) carries its own npm; Debian's npm package would conflict with it.
command -v node >/dev/null 2>&1 || missing+=(nodejs)
command -v npm >/dev/null 2>&1 || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  as_root apt-get update
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi

# Front-end packages, pinned by the lock file.
install_npm() {
  local dir=$1
  [ -f "$dir/package-lock.json" ] || return 0
  local stamp="$dir/node_modules/.lock-stamp"
  local want; want=$(sha256sum "$dir/package-lock.json" | cut -d' ' -f1)
  if [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "$want" ]; then
    (cd "$dir" && npm ci --no-audit --no-fund)
    echo "$want" > "$stamp"
  fi
}
install_npm "$here/ui"
install_npm "$here/tests/standin"
install_npm "$here/tests/e2e"
