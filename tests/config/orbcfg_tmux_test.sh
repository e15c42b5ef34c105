#!/usr/bin/env bash
# End-to-end: orbcfg in a real terminal (tmux, 80 x 25), started in an empty folder. Saves the
# settings from the main menu, leaves with EXIT and checks the files written, the closing notice
# left above the prompt and the exit status.
set -u

binary=$(realpath "${1:?usage: orbcfg_tmux_test.sh path/to/orbcfg}")
source "$(dirname "${BASH_SOURCE[0]}")/../support/tmux_session.sh" || exit 1
start_session "$binary"

# Start-up: header band and main menu.
wait_for "Orbent! v4.0"
wait_for "Orbent! Database Management"
wait_for "Configure Orbent!"
wait_for "EXIT"
tmx capture-pane -p -t orbcfg | grep -qF "░░░░" || fail "no shaded background"

# Configure Orbent! (highlighted first), then OK (Up wraps from the first item to the last).
keys Enter
wait_for "Configure ORBENT.INI"
wait_for "C:\\WC30\\EVENT1\\SCREENS\\"
wait_for "Wildcat! 3.x   (@CLS@)"
keys Up Enter
wait_for "Saving New Data"
keys Enter

# Back in the main menu: Up from Configure wraps to EXIT.
wait_until test -f "$work/bbs/BBSTYPE.DAT"
wait_for "Edit Holiday Database"
keys Up Enter

expect_clean_exit

# With the history: tmux itself scrolls a dead pane by a line.
screen=$(tmx capture-pane -p -S - -t orbcfg)
grep -qF "REMEMBER. . .  If you added new holidays, make sure you:" <<<"$screen" || fail "closing notice missing"
grep -qF "form.  SYNTAX:  zip HOLISCRN.ZIP YOURSCREEN.BBS" <<<"$screen" || fail "closing notice cut short"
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
