#!/usr/bin/env bash
# End-to-end: orbcfg in a real terminal (tmux, 80 x 25) on a setup whose paths, archive, target
# name and screens are in small letters (names and types already as the editors store them). Every
# text edit of the settings form, the target name and all twenty swap screens of target 1 are
# opened and left untouched, once with Enter and once with Esc, and both editors save: ORBENT.INI
# and SWAP.DAT must come out byte for byte as they were.
set -u

binary=$(realpath "${1:?usage: stored_case_tmux_test.sh path/to/orbcfg}")
source "$(dirname "${BASH_SOURCE[0]}")/../support/tmux_session.sh" || exit 1

printf '%-30s%-30s%-7s%-30s%-30s%-12s%s\001\000' "Ann Smith" "The BBS" "" \
    /srv/bbs/screens/ /srv/bbs/Disp/ holiscrn.zip ANSBBSRIP >"$work/bbs/ORBENT.INI"
printf '\002\000' >"$work/bbs/BBSTYPE.DAT"
{
    # Target 1: logon, flagged, on, random, last copied 2, two screens; then nine blank targets.
    printf '%-8s\001\000\001\000\000\000\002\000' logon
    printf '\000%.0s' $(seq 12)
    printf '%-12s%-12s' xmas.bbs Santa.Ans
    printf '%216s' ''
    for _ in $(seq 9); do
        printf '%8s' ''
        printf '\000%.0s' $(seq 20)
        printf '%240s' ''
    done
} >"$work/bbs/SWAP.DAT"
cp "$work/bbs/ORBENT.INI" "$work/ORBENT.INI.before"
cp "$work/bbs/SWAP.DAT" "$work/SWAP.DAT.before"
[ "$(stat -c %s "$work/bbs/SWAP.DAT")" = 2680 ] || fail "the setup's SWAP.DAT is not ten records"

prompts=("Enter Sysop Name" "Enter BBS Name" "Enter Source Path" "Enter Target Path"
    "Enter Archive File Name" "Enter ASCII File Type" "Enter ANSI File Type" "Enter Graphic File Type")

for leave in Enter Escape; do
    start_session "$binary"
    wait_for "Configure Orbent!"

    keys Enter
    wait_for "Configure ORBENT.INI"
    wait_for "/srv/bbs/screens/"
    wait_for "holiscrn.zip"
    for prompt in "${prompts[@]}"; do
        keys Enter
        wait_for "$prompt"
        keys "$leave"
        wait_gone "$prompt"
        keys Down
    done
    keys Down Down Down Down Enter  # from item 9 to OK
    wait_for "Saving New Data"
    keys Enter
    wait_gone "Configure ORBENT.INI"

    keys Down Enter
    wait_for "Edit Target File Data"
    keys Enter
    wait_for "Target File Name: logon"
    keys Enter
    wait_for "Enter TargetFile Title"
    keys "$leave"
    wait_gone "Enter TargetFile Title"
    keys Down Down Down Down Down Enter
    wait_for "Selects"
    keys Space Tab Enter  # every entry marked, then <OK>
    for s in $(seq 20); do
        wait_for "Please Enter Swap Screen # $s "
        keys "$leave"
    done
    wait_gone "Please Enter Swap Screen"
    keys Escape
    wait_gone "Selects"
    keys Down Down Enter  # Done
    wait_gone "Target File Name:"
    keys Up Up Enter  # OK, up from target 1 round the list
    wait_for "Saving New Data"
    keys Enter
    wait_gone "Edit Target File Data"

    keys Down Down Down Enter  # EXIT
    expect_clean_exit
    cmp -s "$work/bbs/ORBENT.INI" "$work/ORBENT.INI.before" ||
        fail "left with $leave: ORBENT.INI changed: $(od -An -c "$work/bbs/ORBENT.INI" | head -5)"
    cmp -s "$work/bbs/SWAP.DAT" "$work/SWAP.DAT.before" ||
        fail "left with $leave: SWAP.DAT changed: $(od -An -c "$work/bbs/SWAP.DAT" | head -5)"
done

echo "PASS"
