# Sourced by the tests that need a Wayland desktop: starts a headless Weston
# of their own (kiosk shell, software rendering, no other clients) on a socket
# in $1, an XDG_RUNTIME_DIR made for it, and stops it on wayland_stop.

wayland_start() {
    local runtime=$1 i
    mkdir -m 700 -p "$runtime"
    XDG_RUNTIME_DIR=$runtime weston --no-config --backend=headless-backend.so --shell=kiosk-shell.so \
        --socket=wayland-test --idle-time=0 >"$runtime/weston.log" 2>&1 &
    WESTON_PID=$!
    # Bounded generously: on a loaded machine a start can take seconds.
    for i in $(seq 1 600); do
        if [ -S "$runtime/wayland-test" ]; then
            export XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=wayland-test
            return 0
        fi
        kill -0 "$WESTON_PID" 2>/dev/null || break
        sleep 0.1
    done
    cat "$runtime/weston.log" >&2
    echo "Weston did not start" >&2
    return 1
}

wayland_stop() {
    stop_process "${WESTON_PID:-}"
    WESTON_PID=
}
