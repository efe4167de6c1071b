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
#
#   keyring_session.sh relogin
#
# From a command running in a session: ends the session's gnome-keyring and
# starts it again without the keyring's password, as an automatic login does,
# so the login keyring is loaded from disk and stays locked.
set -euo pipefail

# Waits for a condition, up to 30 seconds: a busy machine starts the
# session's services slowly.
await() {
  for _ in $(seq 600); do
    if "$@"; then return 0; fi
    sleep 0.05
  done
  echo "keyring_session: timed out waiting for: $*" >&2
  return 1
}

secrets_owned() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q true
}
secrets_free() { ! secrets_owned; }
login_exists() {
  dbus-send --session --print-reply --dest=org.freedesktop.secrets /org/freedesktop/secrets \
    org.freedesktop.Secret.Service.ReadAlias string:default 2>/dev/null | grep -q collection/login
}

# Whether a process runs (a zombie has ended).
running() { [ -e "/proc/$1" ] && ! grep -q ') Z ' "/proc/$1/stat" 2>/dev/null; }

# The session's daemon, whose pid is kept in the sandbox: only a process that
# runs in this session (its environment names this sandbox) counts.
daemon_of_session() {
  local pid
  pid="$(cat "$QUILL_KEYRING_SANDBOX/daemon.pid" 2>/dev/null)" || return 1
  [ -n "$pid" ] && tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null |
    grep -qxF "QUILL_KEYRING_SANDBOX=$QUILL_KEYRING_SANDBOX" && echo "$pid"
}

if [ "${1:-}" = relogin ]; then
  [ -n "${QUILL_KEYRING_SANDBOX:-}" ] || { echo "keyring_session: relogin outside a session" >&2; exit 2; }
  pid="$(daemon_of_session)" || { echo "keyring_session: the session has no keyring daemon" >&2; exit 1; }
  kill -CONT "$pid" 2>/dev/null || true
  kill "$pid"
  # The daemon stays a zombie of the session until its end: its name on the bus tells it has gone.
  await secrets_free
  setsid gnome-keyring-daemon --foreground --components=secrets </dev/null >/dev/null 2>&1 &
  echo $! >"$QUILL_KEYRING_SANDBOX/daemon.pid"
  await secrets_owned
  await login_exists
  exit 0
fi

state="$1" prompter="$2"
shift 2

sandbox="$(mktemp -d)"
export QUILL_KEYRING_SANDBOX="$sandbox"
pids=()
# Ends the session's processes, the last started first; a daemon started
# again by relogin is not a child of this script and is ended first.
cleanup() {
  local pid
  if pid="$(daemon_of_session)"; then
    kill -CONT "$pid" 2>/dev/null || true
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 100); do running "$pid" || break; sleep 0.05; done
  fi
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill -CONT "${pids[i]}" 2>/dev/null || true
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

case "$prompter" in
  none) ;;
  xvfb)
    # Without -noreset the server resets whenever its last client leaves (as
    # each xdotool does), and drops a client that connects meanwhile: on a
    # busy machine that was now and then the prompter, whose prompt then
    # counted as dismissed.
    Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1024x768x24 3>"$sandbox/display" 2>/dev/null &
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
echo $! >"$sandbox/daemon.pid"
await secrets_owned
if [ "$state" = unlocked ]; then
  await login_exists
fi

timeout 120 "$@"
