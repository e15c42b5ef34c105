# Sourced by the end-to-end scripts that drive a program in a real terminal: a private tmux server
# in a scratch folder $work (removed on exit), a pane of 80 x 25 named orbcfg whose program runs in
# $work/bbs, and the helpers to wait on what the pane shows and to fail with the pane's contents.
# Leaves with status 77 (skipped) when tmux is not installed.

unset TMUX
command -v tmux >/dev/null || { echo "tmux not installed"; exit 77; }

work=$(mktemp -d)
tmux_conf="$work/tmux.conf"
source "$(dirname "${BASH_SOURCE[0]}")/tmux_server.sh" || exit 1
cleanup() {
    stop_tmux_server
    rm -rf "$work"
}
trap cleanup EXIT

mkdir "$work/bbs"
cat >"$work/tmux.conf" <<'CONF'
set -g remain-on-exit on
set -g default-terminal "tmux-256color"
set -g status off
set -sg escape-time 0
CONF

# tmux does not always reap a pane's process (its exit status then never shows), so a small
# wrapper records the status in a file.
cat >"$work/run" <<'RUN'
#!/usr/bin/env bash
status=$1
shift
"$@"
echo $? >"$status.tmp" && mv "$status.tmp" "$status"
RUN
chmod +x "$work/run"

fail() {
    echo "FAIL: $*"
    echo "--- pane ---"
    tmx capture-pane -p -t orbcfg 2>/dev/null
    exit 1
}

# Runs the command (the program and its arguments) in the pane, with a UTF-8 locale; its exit
# status goes to $work/status. Each start has a server of its own.
start_session() {
    stop_tmux_server
    rm -f "$work/status"
    new_tmux_socket
    LANG=C.UTF-8 LC_ALL=C.UTF-8 tmx new-session -d -s orbcfg -x 80 -y 25 -c "$work/bbs" \
        "$work/run" "$work/status" "$@" || fail "tmux would not start"
    note_tmux_server
}

keys() { tmx send-keys -t orbcfg "$@"; }

# Runs the command every tenth of a second until it succeeds, for up to 30 seconds; false when it
# never did.
wait_until() {
    for _ in $(seq 1 300); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

pane_shows() { tmx capture-pane -p -t orbcfg 2>/dev/null | grep -qF -- "$1"; }
pane_lacks() { ! pane_shows "$1"; }

# Waits until the pane shows the text (fixed string), or no longer shows it.
wait_for() { wait_until pane_shows "$1" || fail "never showed: $1"; }
wait_gone() { wait_until pane_lacks "$1" || fail "still showing: $1"; }

# Waits for the program to end and checks that it ended with status 0.
expect_clean_exit() {
    wait_until test -f "$work/status"
    [ -f "$work/status" ] || fail "orbcfg did not end after EXIT"
    [ "$(cat "$work/status")" = 0 ] || fail "exit status $(cat "$work/status")"
}
