#!/usr/bin/env bash
# pricory-code.exe and navrun.exe where names lie outside the ANSI code page,
# under Wine, as the installed programs run on a user's machine:
#
#   unicode-folders.sh user BUILD_DIR PREFIX
#     a Windows user named "Łukasz" (the prefix made for that user by
#     scripts/test-windows.sh): the settings come from, and the ad folder
#     goes to, that user's own folders, and no look-alike "Lukasz" appears.
#   unicode-folders.sh install BUILD_DIR RECORDER_EXE
#     the programs installed in C:\Tools\日本\Pricory, "main dir" naming it
#     in the Windows folder's pricory.ini (UTF-8 with its mark, as the
#     installer writes it), and a browser at C:\Program Files\Łódź.
set -euo pipefail
mode=$1
build=$2
mark=$'\xEF\xBB\xBF'
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# A custom shopper: its ad folder is filled.
custom=(--custom --title 'Shop' --home 'http://www.example.com/' --logo 'http://www.example.com/l.gif')

# Nothing written may hold a "?" or a best-fit look-alike where a letter
# outside the code page was.
no_narrowing() {
    local what=$1 text=$2
    case $text in
    *'?'* | *Lukasz* | *Lodz* | *'Lód'* | *'Łodz'*) fail "$what was narrowed: $text" ;;
    esac
}

install_programs() {
    cmake --install "$build" --prefix "$1" >/dev/null
}

if [ "$mode" = user ]; then
    export WINEPREFIX=$3
    export USER='Łukasz'
    [ -e "$WINEPREFIX/.pricory-prefix-ready" ] ||
        fail "no prefix for the user Łukasz: scripts/test-windows.sh makes it"
    # The user's folders are the profile's own, as Wine sets them.
    unset APPDATA LOCALAPPDATA
    wineserver -k >/dev/null 2>&1 </dev/null || true
    wineserver -w >/dev/null 2>&1 </dev/null || true
    wineserver -p >/dev/null 2>&1 </dev/null
    # shellcheck disable=SC1003 # the root of drive C, its backslash and all
    drive_c=$(winepath -u 'C:\' 2>/dev/null </dev/null)
    drive_c=${drive_c%/}
    profile="$drive_c/users/Łukasz"
    programs="$drive_c/PricoryTest/programs"
    data="$drive_c/PricoryTest/data"
    trap 'rm -rf "$drive_c/PricoryTest" "$profile/AppData/Roaming/Pricory" \
        "$profile/AppData/Local/Pricory"; wineserver -k >/dev/null 2>&1 </dev/null || true' EXIT
    # A look-alike profile is only ever what an earlier fault left behind.
    rm -rf "$drive_c/PricoryTest" "$profile/AppData/Roaming/Pricory" "$profile/AppData/Local/Pricory" \
        "$drive_c/users/Lukasz"
    [ -d "$profile/AppData/Roaming" ] || fail "the prefix has no profile folder $profile"
    install_programs "$programs"
    # The data elsewhere than the programs: only the user's own settings
    # name it.
    mkdir -p "$data"
    mv "$programs/sa.dat" "$programs/b.dat" "$data/"
    mkdir -p "$profile/AppData/Roaming/Pricory"
    printf '%s[Settings]\r\nmain dir=C:\\PricoryTest\\data\\\r\n' "$mark" \
        >"$profile/AppData/Roaming/Pricory/pricory.ini"
    status=0
    out=$(timeout 60 wine 'C:\PricoryTest\programs\pricory-code.exe' "${custom[@]}" 2>/tmp/pricory-unicode-err.$$ \
        </dev/null) || status=$?
    err=$(cat /tmp/pricory-unicode-err.$$)
    rm -f /tmp/pricory-unicode-err.$$
    [ "$status" -eq 0 ] || fail "pricory-code.exe exited $status: $err"
    [[ $out == *'<form'* ]] || fail "no code printed: $out"
    shopad="$profile/AppData/Local/Pricory/shopad"
    cmp "$data/sa.dat" "$shopad/shopperad.htm" || fail "no shopperad.htm in $shopad"
    cmp "$data/b.dat" "$shopad/banner.gif" || fail "no banner.gif in $shopad"
    [ ! -e "$drive_c/users/Lukasz" ] || fail "a look-alike profile C:\\users\\Lukasz was made"
    while IFS= read -r made; do
        no_narrowing "a folder made" "$made"
    done < <(find "$drive_c/users" -mindepth 1 -maxdepth 1)
    echo "pricory-code.exe read Łukasz's settings and filled $shopad"
    exit 0
fi

[ "$mode" = install ] || fail "unknown mode $mode"
recorder=$3
# shellcheck disable=SC1003 # the root of drive C, its backslash and all
drive_c=$(winepath -u 'C:\' 2>/dev/null </dev/null)
drive_c=${drive_c%/}
windows=$(winepath -u 'C:\windows' 2>/dev/null </dev/null)
tools="$drive_c/Tools/日本"
install="$tools/Pricory"
browser_dir="$drive_c/Program Files/Łódź"
work=$(mktemp -d "$drive_c/pricory-unicode.XXXXXX")
work_w=$(winepath -w "$work" 2>/dev/null </dev/null)
# Wine sets the user's folders from the profile whatever the caller's
# environment says: the prefix's own user's, whose Pricory folders are put
# aside meanwhile.
user_folder() {
    local folder
    folder=$(wine cmd /c "echo %$1%" 2>/dev/null </dev/null | tr -d '\r')
    winepath -u "$folder" 2>/dev/null </dev/null
}
roaming=$(user_folder APPDATA)
local_data=$(user_folder LOCALAPPDATA)
roaming=${roaming%/}
local_data=${local_data%/}
if [ ! -d "$roaming" ] || [ ! -d "$local_data" ]; then fail "the prefix's user has no folders"; fi
for folder in "$roaming/Pricory" "$local_data/Pricory"; do
    [ ! -e "$folder" ] || mv "$folder" "$work/$(basename "$(dirname "$folder")")-Pricory"
done
saved=$(mktemp)
had_defaults=no
if [ -e "$windows/pricory.ini" ]; then
    had_defaults=yes
    cp "$windows/pricory.ini" "$saved"
fi
put_back() {
    rm -rf "$drive_c/Tools" "$browser_dir" "$roaming/Pricory" "$local_data/Pricory"
    for folder in "$roaming/Pricory" "$local_data/Pricory"; do
        aside="$work/$(basename "$(dirname "$folder")")-Pricory"
        [ ! -e "$aside" ] || mv "$aside" "$folder"
    done
    rm -rf "$work"
    if [ "$had_defaults" = yes ]; then cp "$saved" "$windows/pricory.ini"; else rm -f "$windows/pricory.ini"; fi
    rm -f "$saved"
}
trap put_back EXIT
rm -rf "$drive_c/Tools" "$browser_dir"
install_programs "$install"
printf '%s[Settings]\r\nmain dir=C:\\Tools\\日本\\Pricory\\\r\n' "$mark" >"$windows/pricory.ini"

# The code, and the ad folder filled from the install folder.
status=0
out=$(timeout 60 wine 'C:\Tools\日本\Pricory\pricory-code.exe' "${custom[@]}" 2>"$work/err" </dev/null) ||
    status=$?
[ "$status" -eq 0 ] || fail "pricory-code.exe exited $status: $(cat "$work/err")"
[[ $out == *'<form'* ]] || fail "no code printed: $out"
cmp "$install/sa.dat" "$local_data/Pricory/shopad/shopperad.htm" || fail "the ad folder is not filled"

# The launcher, with the user's browser outside the code page.
mkdir -p "$browser_dir" "$roaming/Pricory"
cp "$recorder" "$browser_dir/browser.exe"
printf '%s[WWW-BROWSER]\r\nPATH=C:\\Program Files\\Łódź\\browser.exe\r\nUSER SET=Y\r\n' "$mark" \
    >"$roaming/Pricory/navrun.ini"
export PRICORYTEST_RECORD="$work_w\\record.txt"
status=0
timeout 60 wine 'C:\Tools\日本\Pricory\navrun.exe' '>file:///C|/Tools/日本/Pricory/shopper.htm' \
    </dev/null 2>"$work/err" || status=$?
[ "$status" -eq 0 ] || fail "navrun.exe exited $status: $(cat "$work/err")"
for _ in $(seq 100); do
    [ -s "$work/record.txt" ] && break
    sleep 0.1
done
[ -s "$work/record.txt" ] || fail "the browser at C:\\Program Files\\Łódź did not run"
line=$(head -n 1 "$work/record.txt")
want='"C:\Program Files\Łódź\browser.exe" "file:///C:/Tools/%E6%97%A5%E6%9C%AC/Pricory/shopper.htm"'
[ "$line" = "$want" ] || fail "the browser was started as: $line (wanted $want)"
no_narrowing "the browser's command line" "$line"
no_narrowing "the settings file" "$(cat "$windows/pricory.ini")"
echo "the code, the ad folder and the browser, all from C:\\Tools\\日本\\Pricory"
