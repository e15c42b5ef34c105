# Sourced by the scripts that drive a program inside tmux: every start gets a server of its own on
# a fresh socket in $work, and stopping one waits until its process is gone. A start therefore
# never meets a server that is still going down (which, under a loaded parallel suite, ends the
# new session with "server exited unexpectedly").
# Set $work before sourcing; $tmux_conf names the server's configuration (none by default).

tmux_conf=${tmux_conf:-/dev/null}
tmux_starts=0
tmux_socket="$work/tmux.0.sock"  # no server before the first start
tmux_pid=

tmx() { tmux -S "$tmux_socket" -f "$tmux_conf" "$@"; }

# Picks the socket for the next server; call before the command that starts it.
new_tmux_socket() {
    tmux_starts=$((tmux_starts + 1))
    tmux_socket="$work/tmux.$tmux_starts.sock"
    tmux_pid=
}

# Notes the process of the server just started, so that stop_tmux_server can wait for it.
note_tmux_server() { tmux_pid=$(tmx display-message -p '#{pid}' 2>/dev/null); }

# Ends the server and waits (up to 30 seconds) until its process has gone.
stop_tmux_server() {
    [ -S "$tmux_socket" ] || return 0
    [ -n "$tmux_pid" ] || note_tmux_server
    tmx kill-server >/dev/null 2>&1
    if [ -n "$tmux_pid" ]; then
        for _ in $(seq 1 300); do
            kill -0 "$tmux_pid" 2>/dev/null || break
            sleep 0.1
        done
    fi
    rm -f "$tmux_socket"
    tmux_pid=
}
