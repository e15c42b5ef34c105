#!/usr/bin/env bash
# End-to-end: the holiday editor of orbcfg in a real terminal (tmux, 80 x 25), keyboard only.
# Starting from a database that holds only its count record, adds a holiday, lists it, writes
# HOLIDAY.LST, leaves with EXIT & SAVE and checks the bytes of both files.
set -u
unset TMUX

binary=$(realpath "${1:?usage: holiday_tmux_test.sh path/to/orbcfg}")
command -v tmux >/dev/null || { echo "tmux not installed"; exit 77; }

work=$(mktemp -d)
socket="orbcfg-holiday-$$-$RANDOM"
tmx() { tmux -L "$socket" -f "$work/tmux.conf" "$@"; }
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
set -sg escape-time 0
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
# Waits until the pane no longer shows the text.
wait_gone() {
    local text=$1
    for _ in $(seq 1 100); do
        if ! tmx capture-pane -p -t orbcfg 2>/dev/null | grep -qF -- "$text"; then return 0; fi
        sleep 0.1
    done
    fail "still showing: $text"
}
keys() { tmx send-keys -t orbcfg "$@"; }

# ORBENT.DAT with its count record only: a Default record whose Month word (offset 48) is 1.
{
    printf '%-30s%-12s' "Record count" ""
    printf '\0\0\0\0\0\0\1\0\0\0\0\0\0\0'
} >"$work/bbs/ORBENT.DAT"

cat >"$work/run" <<'RUN'
#!/usr/bin/env bash
"$1"
echo $? >"$2.tmp" && mv "$2.tmp" "$2"
RUN
chmod +x "$work/run"

LANG=C.UTF-8 LC_ALL=C.UTF-8 tmx new-session -d -s orbcfg -x 80 -y 25 -c "$work/bbs" \
    "$work/run" "$binary" "$work/status" || fail "tmux would not start"

wait_for "Edit Holiday Database"
keys Down Down Enter
wait_for "Holiday Database"
wait_for "Add New Holiday"

# Add New Holiday: Founders Day, FOUNDER.BBS, unlocked, on, Constant, 15 March, no shift.
keys Enter
wait_for "Enter Holiday Name (max 30)"
keys -l "Founders Day"
keys Enter
wait_for "Enter Screen Title (max 12)"
keys -l "founder.bbs"
keys Enter
wait_for "Author Lock"
keys Enter
wait_for "On/Off Switch"
keys Enter
wait_for "Choose Holiday Type"
keys Enter
wait_for "Choose Month"
keys Down Down Enter
wait_for "Enter Day (Cannot Exceed 31)"
keys -l "15"
keys Enter
wait_for "Enter Shift (if it applies)"
keys Enter
wait_for "Add New Holiday"

# List Holidays, no order: this year's date of the new holiday.
keys Down Down Down Enter
wait_for "Method of Sort"
keys Enter
wait_for "Holiday  List"
wait_for "√ 2    03/15  Founders Day"
keys Escape
wait_gone "Holiday  List"

# Print Holidays, alphabetically, to the disk file.
keys Down Enter
wait_for "ESCape Cancels!"
wait_for "Method of Sort"
keys Down Enter
wait_for "Send list to your printer or to disk"
keys d
wait_gone "Send list to your printer or to disk"
wait_for "Add New Holiday"

# EXIT & SAVE, then EXIT from the main menu.
keys Down Down Enter
wait_for "Edit Holiday Database"
for _ in $(seq 1 100); do
    [ "$(stat -c %s "$work/bbs/ORBENT.DAT")" = 112 ] && break
    sleep 0.1
done
keys Down Down Enter  # the main menu opens on the holiday item; EXIT is two further down
for _ in $(seq 1 100); do
    [ -f "$work/status" ] && break
    sleep 0.1
done
[ -f "$work/status" ] || fail "orbcfg did not end after EXIT"
[ "$(cat "$work/status")" = 0 ] || fail "exit status $(cat "$work/status")"

# ORBENT.DAT: the count record now counts 2, then the new holiday.
expected=$({
    printf '%-30s%-12s' "Record count" ""
    printf '\0\0\0\0\0\0\2\0\0\0\0\0\0\0'
    printf '%-30s%-12s' "Founders Day" "FOUNDER.BBS"
    printf '\0\0\0\0\1\0\3\0\17\0\0\0\0\0'
} | od -An -tx1 -v)
actual=$(od -An -tx1 -v "$work/bbs/ORBENT.DAT")
[ "$(echo $actual)" = "$(echo $expected)" ] || fail "ORBENT.DAT bytes: $actual"

# HOLIDAY.LST: the header with this year, the rule and the one row, CR LF, a form feed at the end.
year=$(date +%Y)
expected=$({
    printf '\r\n\r\n\r\n\r\n'
    printf ' \373=On    #     Date  Holiday Name    %s \r\n' "$year"
    printf -- '-%.0s' $(seq 1 68)
    printf '\r\n'
    # A holiday added in this run is listed with its name as typed, without the field's blanks.
    printf ' \373  1 03/15   %s\r\n' "Founders Day"
    printf '\f'
} | od -An -tx1 -v)
actual=$(od -An -tx1 -v "$work/bbs/HOLIDAY.LST")
[ "$(echo $actual)" = "$(echo $expected)" ] || fail "HOLIDAY.LST bytes: $actual"

echo "PASS"
