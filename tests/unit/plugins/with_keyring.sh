#!/bin/sh
# Runs a test inside a private session bus. "keyring": with an unlocked gnome-keyring
# daemon of its own (never the user's); "none": with no bus at all.
set -eu
mode=$1
shift
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
mkdir -p "$T/run" && chmod 700 "$T/run"
export HOME="$T" XDG_DATA_HOME="$T/.local/share" XDG_CONFIG_HOME="$T/.config" \
       XDG_CACHE_HOME="$T/.cache" XDG_RUNTIME_DIR="$T/run"
if [ "$mode" = none ]; then
  DBUS_SESSION_BUS_ADDRESS="unix:path=$T/run/no-bus" "$@"
  exit $?
fi
unset DBUS_SESSION_BUS_ADDRESS
exec dbus-run-session -- sh -c 'echo -n kobu-test | gnome-keyring-daemon --unlock --components=secrets >/dev/null && exec "$@"' sh "$@"
