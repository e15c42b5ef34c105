#!/usr/bin/env bash
# End-to-end: the holiday editor of orbcfg in a real terminal (tmux, 80 x 25), keyboard only.
# Starting from a database that holds only its count record, adds a holiday that lasts a week,
# makes it last ten days in its form, lists it, writes HOLIDAY.LST, leaves with EXIT & SAVE and
# checks the bytes of both files.
set -u

binary=$(realpath "${1:?usage: holiday_tmux_test.sh path/to/orbcfg}")
source "$(dirname "${BASH_SOURCE[0]}")/../support/tmux_session.sh" || exit 1

# ORBENT.DAT with its count record only: a Default record whose Month word (offset 48) is 1.
{
    printf '%-30s%-12s' "Record count" ""
    printf '\0\0\0\0\0\0\1\0\0\0\0\0\0\0'
} >"$work/bbs/ORBENT.DAT"

start_session "$binary"

wait_for "Edit Holiday Database"
keys Down Down Enter
wait_for "Holiday Database"
wait_for "Add New Holiday"

# Add New Holiday: Founders Day, FOUNDER.BBS, unlocked, on, Constant, 15 March for 7 days, no shift.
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
wait_for "Enter Days It Lasts (1-365)"
keys BSpace  # the 1 offered
keys -l "7"
keys Enter
wait_for "Enter Shift (if it applies)"
keys Enter
wait_for "Add New Holiday"

# Edit Holiday: the form's Days row, from 7 days to 10.
keys Down Enter
wait_for "Edit Holiday Information"
keys Enter
wait_for " Days: 7 "
keys Down Down Down Down Down Down Down Enter
wait_for "Enter Days It Lasts (1-365)"
keys BSpace
keys -l "10"
keys Enter
wait_for " Days: 10 "
keys Down Down Down Enter  # OK
wait_gone " Days: 10 "
keys Escape
wait_gone "Edit Holiday Information"

# List Holidays, no order: this year's date of the new holiday, its first day.
keys Down Down Enter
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
size_is() { [ "$(stat -c %s "$1")" = "$2" ]; }
wait_until size_is "$work/bbs/ORBENT.DAT" 112
keys Down Down Enter  # the main menu opens on the holiday item; EXIT is two further down
expect_clean_exit

# ORBENT.DAT: the count record now counts 2, then the new holiday with 10 in its Week word.
expected=$({
    printf '%-30s%-12s' "Record count" ""
    printf '\0\0\0\0\0\0\2\0\0\0\0\0\0\0'
    printf '%-30s%-12s' "Founders Day" "FOUNDER.BBS"
    printf '\0\0\0\0\1\0\3\0\17\0\12\0\0\0'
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
