#!/usr/bin/env bash
# Runs a command in a D-Bus session of its own whose gnome-keyring is in a
# chosen state, with HOME and the XDG folders in a fresh temporary folder, and
# ends the session's processes afterwards.
#
#   keyring_session.sh STATE PROMPTER COMMAND...
#
# STATE     unlocked: a login keyring, the default, unlocked with the password
#           in QUILL_KEYRING_PASSWORD (the command may lock it);
#           nodefault: no keyring at all, so storing must first make one.
# PROMPTER  none: no display, so the service cannot show its prompts;
#           xvfb: a display of its own on Xvfb, where gcr-prompter shows them
#           (xdotool can answer them as the user would).
# The command runs for 120 seconds at most.
set -euo pipefail

state="$1" prompter="$2"
shift 2

sandbox="$(mktemp -d)"
pids=()
# Ends the session's processes, the last started first.
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null || true
    wait "${pids[i]}" 2>/dev/null || true
  done
  rm -rf "$sandbox"
}
trap cleanup EXIT

export HOME="$sandbox/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache"
export XDG_RUNTIME_DIR="$sandbox/run"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export QUILL_KEYRING_PASSWORD="throw-away"
unset DISPLAY
# The prompter brings up no accessibility bus of its own.
export NO_AT_BRIDGE=1

# Waits up to five seconds for a condition.
await() {
  for _ in $(seq 100); do
    if "$@"; then return 0; fi
    sleep 0.05
  done
  echo "keyring_session: timed out waiting for: $*" >&2
  return 1
}

case "$prompter" in
  none) ;;
  xvfb)
    Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$sandbox/display" 2>/dev/null &
    pids+=($!)
    await test -s "$sandbox/display"
    export DISPLAY=":$(head -n1 "$sandbox/display")"
    ;;
  *) echo "keyring_session: unknown prompter $prompter" >&2; exit 2 ;;
esac

dbus-daemon --session --nofork --nopidfile --address="unix:path=$sandbox/bus" 2>/dev/null &
pids+=($!)
export DBUS_SESSION_BUS_ADDRESS="unix:path=$sandbox/bus"
await test -S "$sandbox/bus"

case "$state" in
  unlocked)
    printf '%s' "$QUILL_KEYRING_PASSWORD" | gnome-keyring-daemon --foreground --unlock --components=secrets >/dev/null 2>&1 &
    ;;
  nodefault)
    gnome-keyring-daemon --foreground --components=secrets >/dev/null 2>&1 </dev/null &
    ;;
  *) echo "keyring_session: unknown state $state" >&2; exit 2 ;;
esac
pids+=($!)
secrets_owned() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q true
}
await secrets_owned
if [ "$state" = unlocked ]; then
  login_exists() {
    dbus-send --session --print-reply --dest=org.freedesktop.secrets /org/freedesktop/secrets \
      org.freedesktop.Secret.Service.ReadAlias string:default 2>/dev/null | grep -q collection/login
  }
  await login_exists
fi

timeout 120 "$@"
