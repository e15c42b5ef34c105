#!/usr/bin/env bash
# End-to-end: orbcfg's arguments, and orbcfg on terminals without colour (TERM=vt100, where the
# highlight bar and the selected button must still show) and without cursor addressing (TERM=dumb,
# refused before anything is drawn).
set -u

binary=$(realpath "${1:?usage: terminal_types_tmux_test.sh path/to/orbcfg}")
source "$(dirname "${BASH_SOURCE[0]}")/../support/tmux_session.sh" || exit 1

# --version and --help print and end; anything else is a usage error.
[ "$("$binary" --version </dev/null)" = "orbcfg 4.0" ] || fail "--version: $("$binary" --version </dev/null)"
"$binary" --help </dev/null | head -1 | grep -qxF "usage: orbcfg [--help | --version]" || fail "--help"
"$binary" --bogus </dev/null 2>"$work/stderr"
[ $? = 2 ] || fail "--bogus: not status 2"
grep -qF "usage: orbcfg" "$work/stderr" || fail "--bogus: no usage line"

start_session env TERM=dumb "$binary"
wait_until test -f "$work/status" || fail "orbcfg did not end on a dumb terminal"
[ "$(cat "$work/status")" = 1 ] || fail "dumb terminal: exit status $(cat "$work/status")"
pane_shows 'the terminal type "dumb" cannot place the cursor' || fail "dumb terminal: no reason given"
pane_lacks "Orbent!" || fail "dumb terminal: the screen was drawn"
[ -z "$(ls -A "$work/bbs")" ] || fail "dumb terminal: files were written"

# The pane's line that shows the text, with its display attributes as escape sequences.
line_with() { tmx capture-pane -p -e -t orbcfg | grep -F -- "$1"; }
reverse=$'\e\\[([0-9;]*;)?7[;m]'

start_session env TERM=vt100 "$binary"
wait_for "Configure Orbent!"
line_with "Configure Orbent!" | grep -qE "$reverse" || fail "vt100: the highlighted item is not in reverse video"
line_with "Edit Swap Database" | grep -qE "$reverse" && fail "vt100: an item not highlighted is in reverse video"

keys Enter
wait_for "Configure ORBENT.INI"
keys Up Enter  # OK
wait_for "Saving New Data"
# The box is in reverse video; the selected button is bold as well, the other one not.
line_with "CANCEL >" | grep -qF $'\e[1m< ' || fail "vt100: the selected button OK is not bold"
keys Tab
wait_until eval 'line_with "< OK >" >/dev/null' || fail "vt100: OK still selected after Tab"
line_with "< OK >" | grep -qF $'\e[1m< ' || fail "vt100: the selected button CANCEL is not bold"
keys Enter  # CANCEL: back in the form
wait_gone "Saving New Data"
keys Up Enter Enter  # CANCEL, leaving without saving
wait_gone "Configure ORBENT.INI"
keys Up Enter  # EXIT
expect_clean_exit

echo "PASS"
