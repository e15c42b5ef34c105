#!/usr/bin/env bash
# End-to-end: orbcfg in a real terminal (tmux, 80 x 25), started in an empty folder. Saves the
# settings from the main menu, leaves with EXIT and checks the files written, the closing notice
# left above the prompt and the exit status.
set -u
unset TMUX

binary=$(realpath "${1:?usage: orbcfg_tmux_test.sh path/to/orbcfg}")
command -v tmux >/dev/null || { echo "tmux not installed"; exit 77; }

work=$(mktemp -d)
tmx() { tmux -S "$work/tmux.sock" -f "$work/tmux.conf" "$@"; }
cleanup() {
    tmx kill-server >/dev/null 2>&1
    rm -rf "$work"
}
trap cleanup EXIT

mkdir "$work/bbs"
cat >"$work/tmux.conf" <<'CONF'
set -g remain-on-exit on
set -g default-terminal "tmux-256color"
set -g status off
CONF

fail() {
    echo "FAIL: $*"
    echo "--- pane ---"
    tmx capture-pane -p -t orbcfg 2>/dev/null
    exit 1
}

# Waits until the pane shows the text (fixed string), up to 10 seconds.
wait_for() {
    local text=$1
    for _ in $(seq 1 100); do
        if tmx capture-pane -p -t orbcfg 2>/dev/null | grep -qF -- "$text"; then return 0; fi
        sleep 0.1
    done
    fail "never showed: $text"
}

# tmux does not always reap a pane's process (its exit status then never shows), so a small
# wrapper records the status in a file.
cat >"$work/run" <<'RUN'
#!/usr/bin/env bash
"$1"
echo $? >"$2.tmp" && mv "$2.tmp" "$2"
RUN
chmod +x "$work/run"

LANG=C.UTF-8 LC_ALL=C.UTF-8 tmx new-session -d -s orbcfg -x 80 -y 25 -c "$work/bbs" \
    "$work/run" "$binary" "$work/status" || fail "tmux would not start"

# Start-up: header band and main menu.
wait_for "Orbent! v4.0"
wait_for "Orbent! Database Management"
wait_for "Configure Orbent!"
wait_for "EXIT"
tmx capture-pane -p -t orbcfg | grep -qF "░░░░" || fail "no shaded background"

# Configure Orbent! (highlighted first), then OK (Up wraps from the first item to the last).
tmx send-keys -t orbcfg Enter
wait_for "Configure ORBENT.INI"
wait_for "C:\\WC30\\EVENT1\\SCREENS\\"
wait_for "Wildcat! 3.x   (@CLS@)"
tmx send-keys -t orbcfg Up Enter
wait_for "Saving New Data"
tmx send-keys -t orbcfg Enter

# Back in the main menu: Up from Configure wraps to EXIT.
for _ in $(seq 1 100); do
    [ -f "$work/bbs/BBSTYPE.DAT" ] && break
    sleep 0.1
done
wait_for "Edit Holiday Database"
tmx send-keys -t orbcfg Up Enter

for _ in $(seq 1 100); do
    [ -f "$work/status" ] && break
    sleep 0.1
done
[ -f "$work/status" ] || fail "orbcfg did not end after EXIT"
status=$(cat "$work/status")
[ "$status" = 0 ] || fail "exit status $status"

# With the history: tmux itself scrolls a dead pane by a line.
screen=$(tmx capture-pane -p -S - -t orbcfg)
grep -qF "REMEMBER. . .  If you added new holidays, make sure you:" <<<"$screen" || fail "closing notice missing"
grep -qF "form.  SYNTAX:  PKZIP -a HOLISCRN.ZIP YOURSCREEN.BBS" <<<"$screen" || fail "closing notice cut short"
grep -qF "Orbent! Database Management" <<<"$screen" && fail "the full-screen display was left behind"

# The notice keeps its colours: light red on cyan.
coloured=$(tmx capture-pane -p -e -S - -t orbcfg)
grep -qE $'\e\\[([0-9;]*;)?91[;m]' <<<"$coloured" && grep -qE $'\e\\[([0-9;]*;)?46[;m]' <<<"$coloured" ||
    fail "closing notice not in colour"

# The files written: the defaults of a first run.
expected_ini=$(printf '%-30s%-30s%-7s%-30s%-30s%-12s%s' "Your Name" "Your BBS" "" \
    'C:\WC30\EVENT1\SCREENS\' 'C:\WC30\DISP\' "" "SCRBBSRIP" | od -An -tx1 -v)
expected_ini="$expected_ini $(printf '\0\0' | od -An -tx1 -v)"
actual_ini=$(od -An -tx1 -v "$work/bbs/ORBENT.INI")
[ "$(echo $actual_ini)" = "$(echo $expected_ini)" ] || fail "ORBENT.INI bytes: $actual_ini"
[ "$(od -An -tx1 -v "$work/bbs/BBSTYPE.DAT" | tr -d ' \n')" = 0200 ] || fail "BBSTYPE.DAT bytes"
leftovers=$(ls -A "$work/bbs" | grep -v -e '^ORBENT.INI$' -e '^BBSTYPE.DAT$')
[ -z "$leftovers" ] || fail "unexpected files: $leftovers"

echo "PASS"
