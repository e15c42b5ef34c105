#!/bin/bash
# Runs the terminal demo (a pop-up menu, then an OK box) inside a detached tmux session of
# 80 x 25, drives it with keys and with SGR mouse reports, reads the pane and checks what it
# shows, the choice the program reports, and that the terminal was given back afterwards.
# Usage: terminal_demo_test.sh PATH-TO-terminal_demo
set -u
export LC_ALL=C.UTF-8

demo=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/orb-termtest.XXXXXX")
source "$(dirname "${BASH_SOURCE[0]}")/../support/tmux_server.sh" || exit 1
failures=0

cleanup() {
    stop_tmux_server
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL ($run): $*"
    echo "--- pane ---"
    tmx capture-pane -p -t orb 2>/dev/null
    echo "------------"
    failures=$((failures + 1))
}

pane() { tmx capture-pane -p -t orb; }

# Waits up to twenty seconds for the pane to show a text (a loaded machine, a sanitizer build).
wait_for() {
    local i
    for i in $(seq 200); do
        pane | grep -qF -- "$1" && return 0
        sleep 0.1
    done
    return 1
}

expect_shown() {
    local text
    for text in "$@"; do
        pane | grep -qF -- "$text" || fail "the pane does not show \"$text\""
    done
}

# Row and column (from 1) of the first place the pane shows a text, counted in characters.
locate() {
    local line row=0 before
    while IFS= read -r line; do
        row=$((row + 1))
        if [[ "$line" == *"$1"* ]]; then
            before=${line%%"$1"*}
            echo "$row $((${#before} + 1))"
            return
        fi
    done < <(pane)
}

# An SGR mouse report: button code, column, row, M for a press or m for a release.
mouse() { tmx send-keys -t orb -l $'\033'"[<$1;$2;$3$4"; }

# The program under test runs in a pane of its own; around it, the pane records its exit status
# and the terminal settings before and after it, so the test sees that they were put back.
start() {
    rm -f "$work"/choice "$work"/status "$work"/before "$work"/after
    stop_tmux_server
    new_tmux_socket
    tmx new-session -d -s orb -x 80 -y 25 -e LANG=C.UTF-8 -e LC_ALL=C.UTF-8 \
        bash -c 'stty -g >"$2/before"; "$1" "$2/choice"; echo $? >"$2/status"; stty -g >"$2/after"; \
                 printf "PROGRAM ENDED\n"; sleep 600' orb-pane "$demo" "$work"
    note_tmux_server
    wait_for "Main Menu" || fail "the menu did not appear"
}

finish() {
    local expected_choice=$1
    wait_for "PROGRAM ENDED" || { fail "the program did not end"; return; }
    [ "$(cat "$work/status")" = 0 ] || fail "exit status $(cat "$work/status")"
    [ "$(cat "$work/choice" 2>/dev/null)" = "$expected_choice" ] ||
        fail "choice \"$(cat "$work/choice" 2>/dev/null)\", expected $expected_choice"
    cmp -s "$work/before" "$work/after" || fail "terminal settings not restored"
    local modes
    modes=$(tmx display -p -t orb \
        'alternate=#{alternate_on} mouse=#{mouse_any_flag}#{mouse_button_flag}#{mouse_standard_flag} keypad=#{keypad_cursor_flag} cursor=#{cursor_flag}')
    [ "$modes" = "alternate=0 mouse=000 keypad=0 cursor=1" ] || fail "terminal modes left on: $modes"
    pane | grep -qF "Main Menu" && fail "the menu is still on the screen"
    stop_tmux_server
}

run="keyboard"
start
expect_shown "┌──────────────┐" "│  Main Menu   │" "╞══════════════╡" "│ Target files │" "└──────────────┘" \
    " Terminal console test"
tmx send-keys -t orb Down
sleep 0.3
tmx send-keys -t orb Enter
wait_for "< OK >" || fail "the OK box did not appear"
expect_shown "╔" "╗" "║ You chose item 2." "╟" "╚"
pane | grep -qF "Main Menu" && fail "the menu was not taken off the screen"
tmx send-keys -t orb Enter
finish 2

run="mouse"
start
read -r row col < <(locate " Holidays ")
mouse 0 $((col + 2)) "$row" M
sleep 0.3
mouse 0 $((col + 2)) "$row" m
wait_for "< OK >" || fail "the OK box did not appear after the click"
expect_shown "You chose item 3."
read -r row col < <(locate "< OK >")
mouse 0 $((col + 2)) "$row" M
sleep 0.3
mouse 0 $((col + 2)) "$row" m
finish 3

run="escape"
start
tmx send-keys -t orb Escape
wait_for "< OK >" || fail "the OK box did not appear after Escape"
expect_shown "You chose item 0."
tmx send-keys -t orb Enter
finish 0

if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)"
    exit 1
fi
echo "terminal demo: all runs passed"
