#!/usr/bin/env bash
# The benchmark's comparison: the same file work as orbent, done the way the DOS swapper did it,
# one outside process per step (PKUNZIP -> unzip -o, COPY -> cp, DEL -> rm), for the targets and
# screens listed in DIR/plan.txt. The existence tests and the clear-screen rewrite ran inside the
# DOS program, so they run inside this shell too (builtins only).
#
#   bench/baseline.sh DIR
set -euo pipefail
cd "$1"
src=screens
tgt=display
archive="$src/HOLISCRN.ZIP"

add_clear_screen() {
    local file="$1" line n=0 out=""
    while IFS= read -r line || [ -n "$line" ]; do
        line="${line%$'\r'}"
        n=$((n + 1))
        if [ "$n" -eq 1 ]; then line='@CLS@@0F@'; fi
        out+="$line"$'\r\n'
    done <"$file"
    printf '%s' "$out" >"$file"
}

while read -r name title companion; do
    echo "!$name!"
    for type in BBS SCR RIP; do
        if [ -s "$tgt/$name.$type" ]; then rm "$tgt/$name.$type"; fi
    done
    echo "$companion"
    unzip -o -qq "$archive" "$companion" -d "$src" || true
    if [ -s "$src/$companion" ]; then
        cp "$src/$companion" "$tgt/$name.RIP"
        rm "$src/$companion"
    fi
    echo "$title"
    unzip -o -qq "$archive" "$title" -d "$src" || true
    if [ -s "$src/$title" ]; then
        cp "$src/$title" "$tgt/$name.BBS"
        rm "$src/$title"
        echo "One moment please..."
        echo "Adding 'CLS' to $title..."
        add_clear_screen "$tgt/$name.BBS"
    fi
done <plan.txt
