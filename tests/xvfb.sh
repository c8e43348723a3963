# Sourced by the tests that need a real X server: starts an Xvfb of their own
# on a display number it picks itself (never an existing display), and stops
# it, and only what the test started, on exit. Its screen is 1024x768 unless
# XVFB_SCREEN names another (WIDTHxHEIGHTxDEPTH).

# Ends one process that the test started (nothing when $1 is empty).
stop_process() {
    if [ -n "${1:-}" ]; then
        kill "$1" 2>/dev/null || true
        wait "$1" 2>/dev/null || true
    fi
}

# check WHAT EXPECTED FOUND: prints the outcome; a mismatch sets fail=1.
check() {
    if [ "$2" != "$3" ]; then echo "FAIL: $1: expected '$2', found '$3'"; fail=1; else echo "ok: $1 = $3"; fi
}

# Makes the test's scratch folder ($scratch) and arranges that on exit the
# program it starts ($app, once set), the Xvfb and the folder all go. HOME,
# the XDG folders and the runtime folder are in it too, so that what the
# programs keep there stays out of the user's home and the temporary folder.
gui_test_begin() {
    scratch=$(mktemp -d)
    app=
    trap 'stop_process "$app"; xvfb_stop; rm -rf "$scratch"' EXIT
    export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/home/.config XDG_CACHE_HOME=$scratch/home/.cache \
        XDG_DATA_HOME=$scratch/home/.local/share XDG_STATE_HOME=$scratch/home/.local/state \
        XDG_RUNTIME_DIR=$scratch/runtime
    mkdir -p "$HOME"
    mkdir -m 0700 "$XDG_RUNTIME_DIR"
}

xvfb_start() {
    local fdfile
    fdfile=$(mktemp)
    Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1024x768x24}" -nolisten tcp -noreset 3>"$fdfile" >/dev/null 2>&1 &
    XVFB_PID=$!
    local i
    # Bounded generously: on a loaded machine a start can take seconds.
    for i in $(seq 1 600); do
        if [ -s "$fdfile" ]; then
            DISPLAY=":$(head -n1 "$fdfile")"
            export DISPLAY
            rm -f "$fdfile"
            return 0
        fi
        kill -0 "$XVFB_PID" 2>/dev/null || break
        sleep 0.1
    done
    rm -f "$fdfile"
    echo "Xvfb did not start" >&2
    return 1
}

xvfb_stop() {
    stop_process "${XVFB_PID:-}"
    XVFB_PID=
}

# Waits (at most $2 seconds, 60 by default) for a window whose title is
# exactly $1; prints its id. The bound only ends a hang: a loaded machine may
# take many seconds for what an idle one does at once.
wait_for_window() {
    local title=$1 seconds=${2:-60} i id
    for i in $(seq 1 $((seconds * 10))); do
        id=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -n1 || true)
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.1
    done
    echo "no window titled '$title' within ${seconds}s" >&2
    return 1
}
