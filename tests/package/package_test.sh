#!/usr/bin/env bash
# The Debian package of this build: what it holds, and that, unpacked into a scratch root, its
# orbent finds the starter kit beside itself, makes a working directory and runs a night there, and
# one in a board of today's form.
#   package_test.sh BUILD-DIR
set -euo pipefail
build="$1"

for tool in dpkg-deb cpack; do
    if ! command -v "$tool" >/dev/null; then
        echo "skipped: $tool is missing (scripts/install-deps installs dpkg-dev)"
        exit 77
    fi
done

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log"; fail "cpack"; }
deb="$(ls "$scratch"/out/*.deb)"

dpkg-deb --contents "$deb" | awk '{print $6}' >"$scratch/contents"
for file in ./usr/bin/orbent ./usr/bin/orbcfg ./usr/share/man/man1/orbent.1 ./usr/share/man/man1/orbcfg.1 \
            ./usr/share/orbent/ORBENT.DAT ./usr/share/orbent/HOLISCRN.ZIP \
            ./usr/lib/systemd/system/orbent@.service ./usr/lib/systemd/system/orbent@.timer; do
    grep -qxF "$file" "$scratch/contents" || fail "$file is not in the package"
done
# Every board's form the build made, each in a folder of the kit's (the package must miss none).
forms=0
for dir in "$build"/share/orbent/*/; do
    board="$(basename "$dir")"
    forms=$((forms + 1))
    for file in ORBENT.DAT HOLISCRN.ZIP; do
        grep -qxF "./usr/share/orbent/$board/$file" "$scratch/contents" || fail "$board's $file is not in the package"
    done
done
[ "$forms" -ge 9 ] || fail "the build made $forms boards' forms of the kit"

# libzip is loaded at run time, so no scan finds it; zlib is linked.
depends="$(dpkg-deb --field "$deb" Depends)"
for package in libzip4 zlib1g libc6; do
    [[ ", $depends," == *", $package"[\ ,]* ]] || fail "Depends lacks $package: $depends"
done

root="$scratch/root"
dpkg -x "$deb" "$root"
service="$root/usr/lib/systemd/system/orbent@.service"
grep -qx 'ExecStart=/usr/bin/orbent' "$service" || fail "the service does not start /usr/bin/orbent"
grep -qx 'WorkingDirectory=%f' "$service" || fail "the service does not work in its instance's directory"
grep -q '^SuccessExitStatus' "$service" && fail "the service takes a failing exit status for success"

# The README's cron lines and unit example start the program where the package's unit does.
packaged="$(sed -n 's/^ExecStart=//p' "$service")"
readme="$(dirname "$0")/../../README.md"
cron_lines="$(grep -oE '[0-9*]+ [0-9*]+ \* \* \*  cd [^`]*' "$readme")" || fail "README has no crontab line"
exec_lines="$(grep -E '^ExecStart=' "$readme")" || fail "README has no unit example"
while IFS= read -r line; do
    [[ "$line" == *" && $packaged "* ]] || fail "README's crontab line does not start $packaged: $line"
done <<<"$cron_lines"
while IFS= read -r line; do
    [ "$line" = "ExecStart=$packaged" ] || fail "README's unit example does not start $packaged: $line"
done <<<"$exec_lines"

# A path with a blank: the package must not care where it lies.
board="$scratch/my board"
mkdir -p "$scratch/display"
"$root/usr/bin/orbent" --init "$board" --display "$scratch/display" >"$scratch/init.log" 2>&1 ||
    { cat "$scratch/init.log"; fail "orbent --init"; }
cmp -s "$board/ORBENT.DAT" "$root/usr/share/orbent/ORBENT.DAT" || fail "ORBENT.DAT is not the kit's"
cmp -s "$board/screens/HOLISCRN.ZIP" "$root/usr/share/orbent/HOLISCRN.ZIP" || fail "HOLISCRN.ZIP is not the kit's"

# Switch LOGON on (record 1's On/Off Switch, the word at offset 10) and run a night.
printf '\001' | dd of="$board/SWAP.DAT" bs=1 seek=10 conv=notrunc status=none
(cd "$board" && "$root/usr/bin/orbent") >"$scratch/run.log" 2>&1 || { cat "$scratch/run.log"; fail "the run"; }
[ "$(ls "$scratch/display" | tr '\n' ' ')" = "LOGON.ANS LOGON.BBS " ] ||
    fail "the display directory holds: $(ls "$scratch/display")"
head -c 11 "$scratch/display/LOGON.BBS" | cmp -s - <(printf '@CLS@@0F@\r\n') || fail "LOGON.BBS has no clear-screen line"
# A board of today: Mystic's form of the kit, its screens named as the board names its own.
mystic="$scratch/mystic board"
mkdir -p "$scratch/mt"
printf 'own\r\n' >"$scratch/mt/logon.asc"
"$root/usr/bin/orbent" --init "$mystic" --display "$scratch/mt" --board Mystic >"$scratch/init.log" 2>&1 ||
    { cat "$scratch/init.log"; fail "orbent --init --board Mystic"; }
cmp -s "$mystic/ORBENT.DAT" "$root/usr/share/orbent/mystic/ORBENT.DAT" || fail "ORBENT.DAT is not Mystic's form of the kit"
printf '\001' | dd of="$mystic/SWAP.DAT" bs=1 seek=10 conv=notrunc status=none
(cd "$mystic" && "$root/usr/bin/orbent") >"$scratch/run.log" 2>&1 || { cat "$scratch/run.log"; fail "the Mystic run"; }
[ "$(ls "$scratch/mt" | tr '\n' ' ')" = "logon.ans logon.asc " ] || fail "Mystic's text folder holds: $(ls "$scratch/mt")"
head -c 5 "$scratch/mt/logon.asc" | cmp -s - <(printf '|CL\r\n') || fail "logon.asc does not clear with |CL"
echo "package ok: $(basename "$deb")"
