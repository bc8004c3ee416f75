#!/usr/bin/env bash
# pricory-setup.exe run as an administrator runs it, silently, under Wine in
# a prefix of the test's own, then looked at from outside: the files, the
# settings entry, the uninstall entry and the shortcut, the installed
# programs at work, and what the uninstaller leaves.
#
#   installer-test.sh CASE SOURCE_DIR PREFIX INSTALLER STAGE PROBE VERSION RECORDER
#
# CASE is make-prefix and remove-prefix (around the others), or one of
# install-use-uninstall, install-over-install, chosen-folder, running-silent,
# running-interactive, upgrade, downgrade, user-files, unreadable-folder,
# finish-page, unicode-folder; any of them with -win64 (make-prefix-win64 and
# remove-prefix-win64 around) in a 64-bit Windows. STAGE holds the
# files the installer was made from; PROBE is installer-probe.exe; RECORDER
# a program that writes down how it was started (the tests' fake browser).
set -euo pipefail
case_name=$1
root=$2
installer=$4
stage=$5
probe=$6
version=$7
recorder=$8
. "$root/scripts/wine-env.sh"
pricory_wine_env "$3" "$3-home"
# CASE-win64: the case in a 64-bit Windows (its prefix of its own), where
# the 32-bit installer's folder is Program Files (x86) and its uninstall
# entry lies under WOW6432Node.
windows_bits=32
if [[ $case_name == *-win64 ]]; then
    case_name=${case_name%-win64}
    export WINEARCH=win64
    windows_bits=64
fi

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
ok() { echo "ok: $*"; }

# Every Wine program under a bound: a GUI one that cannot reach its display
# would otherwise wait for ever.
win() {
    local seconds=$1
    shift
    timeout "$seconds" wine "$@" </dev/null
}

# C:\Some\Folder as the host sees it.
unix_of() {
    local path=${1#C:\\}
    printf '%s/drive_c/%s' "$WINEPREFIX" "${path//\\//}"
}

default_folder='C:\Program Files\Pricory'
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Pricory'
if [ "$windows_bits" = 64 ]; then
    default_folder='C:\Program Files (x86)\Pricory'
    uninstall_key='HKLM\Software\WOW6432Node\Microsoft\Windows\CurrentVersion\Uninstall\Pricory'
fi
chosen='C:\Pricory Tools'
tools='C:\Tools'
shortcut='C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Pricory.lnk'
# The installer's "main dir", the defaults behind each user's own files.
settings=$WINEPREFIX/drive_c/windows/pricory.ini
launcher_settings=$WINEPREFIX/drive_c/windows/navrun.ini

# A folder of the user's as Wine names it to its programs (APPDATA,
# LOCALAPPDATA), in Windows' form.
user_folder() {
    win 30 "$probe" environment "$1" | tr -d '\r'
}

# The same, from the prefix's drive C, as snapshot lists it.
in_drive_c() {
    local path=${1#C:\\}
    printf '%s' "${path//\\//}"
}

# Empty when the key or the value is missing.
reg_value() {
    { win 30 reg query "$1" /v "$2" 2>/dev/null || true; } | tr -d '\r' |
        sed -n "s/^    $2    REG_[A-Z_]*    //p"
}

# The user's temporary folder, as a pattern of the paths below drive C: Wine 8
# keeps it in users/NAME/Temp, Wine 10 in users/NAME/AppData/Local/Temp.
temp_folder='users/[^/]*/\(AppData/Local/\)\?Temp'

# Everything in the prefix's drive C but the uninstaller's copy of itself in
# the temporary folder, which Windows deletes at the next restart.
snapshot() {
    (cd "$WINEPREFIX/drive_c" && find . -mindepth 1 -printf '%P\n') |
        grep -v "^${temp_folder}/~nsu" | LC_ALL=C sort
}

listing() {
    (cd "$1" && find . -mindepth 1 -printf '%P\n') | LC_ALL=C sort
}

settings_lines() {
    [ -f "$1" ] && tr -d '\r' <"$1"
    return 0
}

# The installer's command line as a user types it: /D= takes the rest of
# the line, blanks and all, unquoted.
install() {
    local line="\"Z:${installer//\//\\}\" /S${1:+ /D=$1}"
    win 120 "$probe" run "$line" || fail "$line failed with status $?"
}

# The previous release's installer, and this build made as a release older
# than every real one.
old_setup=$root/tests/installer_windows/data/pricory-setup-1.0.0.exe
older_setup=$(dirname "$installer")/pricory-setup-older.exe

# The status of SETUP run with the rest of the line.
setup_status() {
    local setup=$1
    shift
    local status=0
    win 120 "$probe" run "\"Z:${setup//\//\\}\" $*" || status=$?
    echo "$status"
}

# The uninstaller run with /S copies itself to the temporary folder, starts
# that copy and returns: the work is done once the folder is gone and the
# copy has ended.
uninstall() {
    local folder=$1 dir
    dir=$(unix_of "$folder")
    win 60 "$folder\\uninstall.exe" /S || fail "uninstall.exe /S failed with status $?"
    for _ in $(seq 300); do
        [ -e "$dir" ] || uninstaller_running || return 0
        sleep 0.1
    done
    [ -e "$dir" ] && fail "$folder is still there 30 s after the uninstaller: $(listing "$dir")"
    fail "the uninstaller's copy still runs 30 s after it started"
}

# The wizard the finish page started, closed, and gone before the caller
# goes on: running, it would hold up the uninstaller. Prints what it showed.
close_started_wizard() {
    local shown
    shown=$(win 60 "$probe" close-window Pricory 30 | tr -d '\r') ||
        fail "Finish with \"Run Pricory\" started no pricory.exe"
    for _ in $(seq 100); do
        pgrep -f 'Pricory.pricory\.exe' >/dev/null || break
        sleep 0.1
    done
    echo "$shown"
}

# Run in place, so that its status tells; it leaves itself behind.
uninstall_in_place() {
    local folder=$1 status=0
    win 60 "$probe" run "\"$folder\\uninstall.exe\" /S _?=$folder" || status=$?
    [ "$status" -eq 0 ] || fail "uninstall.exe /S _?=$folder ended with status $status"
    rm -f "$(unix_of "$folder")/uninstall.exe"
}

uninstaller_running() {
    local pid
    for pid in $(pgrep -f '~nsu' || true); do
        tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" &&
            return 0
    done
    return 1
}

# The installed wizard, started from its folder as the shortcut does, and
# shown: from then on it holds its running mark.
wizard=
installer_run=
start_wizard() {
    local folder=$1
    wizard_log=$(mktemp)
    (cd "$(unix_of "$folder")" && exec timeout 170 wine "$folder\\pricory.exe" </dev/null) \
        >"$wizard_log" 2>&1 &
    wizard=$!
    win 60 "$probe" wait-window Pricory 30 >/dev/null ||
        fail "the installed pricory.exe showed no window: $(cat "$wizard_log")"
}

end_wizard() {
    local status=0
    win 60 "$probe" close-window Pricory 30 >/dev/null || fail "the wizard's window is gone"
    wait "$wizard" || status=$?
    wizard=
    rm -f "$wizard_log"
    [ "$status" -eq 0 ] || fail "pricory.exe ended with status $status after WM_CLOSE"
}

# Everything an install or a removal could change: every file and folder of
# drive C with its size and time (the temporary folder aside, where the
# installer unpacks its helpers and the uninstaller its copy), the bytes of
# the install folder, and the uninstall entry.
installed_state() {
    local dir
    dir=$(unix_of "$1")
    (cd "$WINEPREFIX/drive_c" && find . -mindepth 1 -printf '%P %y %s %T@\n') |
        grep -v "^${temp_folder}[/ ]" | LC_ALL=C sort
    if [ -d "$dir" ]; then
        (cd "$dir" && find . -type f -exec md5sum {} + | LC_ALL=C sort -k 2)
    else
        echo "no folder $1"
    fi
    { win 30 reg query "$uninstall_key" /s 2>/dev/null || echo "no $uninstall_key"; } | tr -d '\r'
}

expect_state_kept() {
    local what=$1 folder=$2 kept=$3 found
    found=$(installed_state "$folder")
    [ "$found" = "$kept" ] ||
        fail "$what changed the installation:"$'\n'"$(diff <(echo "$kept") <(echo "$found") || true)"
}

# An installation of an earlier version, the wizard of which is running: its
# pricory-code.exe and data differ from this build's, and every file is
# dated long ago, as an update finds them.
install_older_and_start_it() {
    install
    local dir
    dir=$(unix_of "$default_folder")
    printf 'an older pricory-code.exe' >"$dir/pricory-code.exe"
    printf 'an older help file' >"$dir/pricory.hlp"
    find "$dir" -exec touch -d '2001-02-03 04:05:06' {} +
    start_wizard "$default_folder"
}

# The installer started as a user starts it, in the background; its status
# is collected by finish_installer.
start_installer() {
    local setup=${1:-$installer}
    installer_log=$(mktemp)
    win 170 "$probe" run "\"Z:${setup//\//\\}\"${2:+ $2}" >"$installer_log" 2>&1 &
    installer_run=$!
}

# Sets installer_status.
finish_installer() {
    installer_status=0
    wait "$installer_run" || installer_status=$?
    installer_run=
    rm -f "$installer_log"
}

# The message box of CAPTION says TEXT.
expect_box() {
    local caption=$1 text=$2 shown
    shown=$(win 60 "$probe" message-box "$caption" 30 | tr -d '\r') ||
        fail "\"$caption\" showed no message box"
    [ "$(grep '^text=' <<<"$shown")" = "text=$text" ] ||
        fail "the message box of \"$caption\" shows"$'\n'"$shown"$'\n'"not"$'\n'"$text"
}

# The message box that names the running wizard, with Retry and Cancel.
expect_running_box() {
    local caption=$1 shown
    shown=$(win 60 "$probe" message-box "$caption" 30 | tr -d '\r') ||
        fail "\"$caption\" showed no message box over the running wizard"
    [ "$(grep '^text=' <<<"$shown")" = "text=Pricory is running. Close it, then press Retry." ] ||
        fail "the message box of \"$caption\" shows"$'\n'"$shown"
    [ "$(grep '^button=' <<<"$shown" | tr -d '&' | LC_ALL=C sort)" = $'button=Cancel\nbutton=Retry' ] ||
        fail "the message box of \"$caption\" has not the buttons Retry and Cancel:"$'\n'"$shown"
}

press() {
    win 30 "$probe" press "$1" "$2" || fail "could not press button $2 of \"$1\""
}

# A case that fails leaves a fresh Windows again for the next one.
clean_up_after_failure() {
    local status=$?
    [ "$status" -eq 0 ] && return 0
    case $case_name in make-prefix | remove-prefix) return 0 ;; esac
    # An installer or a wizard left open ends with the prefix's server, which
    # is started again, as make-prefix does, for the next case.
    if [ -n "$wizard" ] || [ -n "$installer_run" ]; then
        timeout 30 wineserver -k >/dev/null 2>&1 </dev/null || true
        wait 2>/dev/null || true
        wineserver -p >/dev/null 2>&1 </dev/null
        win 60 wineboot >/dev/null 2>&1 || true
    fi
    win 30 reg delete "$uninstall_key" /f >/dev/null 2>&1 || true
    rm -rf "$(unix_of "$default_folder")" "$(unix_of "$chosen")" "$(unix_of "$shortcut")" \
        "$settings" "$launcher_settings" "$(unix_of "$tools")" "$(unix_of 'C:\browsers')" \
        "$(unix_of 'C:\x y')"
    return "$status"
}
trap clean_up_after_failure EXIT

expect_nothing_installed() {
    [ ! -e "$(unix_of "$default_folder")" ] || fail "$default_folder is there before the installer ran"
    win 30 reg query "$uninstall_key" >/dev/null 2>&1 && fail "$uninstall_key is there already"
    [ ! -e "$(unix_of "$shortcut")" ] || fail "the shortcut is there already"
    return 0
}

# The installation in FOLDER, as the installer leaves it.
expect_installed() {
    local folder=$1 dir found wanted file name value
    dir=$(unix_of "$folder")
    [ -d "$dir" ] || fail "no install folder $folder"
    found=$(listing "$dir")
    wanted=$({ listing "$stage"; echo uninstall.exe; echo installed-files.txt; } | LC_ALL=C sort)
    [ "$found" = "$wanted" ] ||
        fail "$folder holds"$'\n'"$found"$'\n'"instead of"$'\n'"$wanted"
    for file in $(listing "$stage"); do
        cmp -s "$stage/$file" "$dir/$file" || fail "$folder\\$file is not the file of this build"
    done

    # Exactly the folder and a backslash: the wizard glues names to it.
    found=$(settings_lines "$settings" | grep -i '^main dir=' || true)
    [ "$found" = "main dir=$folder\\" ] ||
        fail "pricory.ini has \"${found}\" in place of \"main dir=$folder\\\": $(settings_lines "$settings")"
    settings_lines "$settings" | grep -qx '\[Settings\]' || fail "pricory.ini has no [Settings]"

    while IFS='|' read -r name value; do
        found=$(reg_value "$uninstall_key" "$name")
        [ "$found" = "$value" ] || fail "$uninstall_key $name is \"$found\", not \"$value\""
    done <<EOF
DisplayName|Pricory
DisplayVersion|$version
Publisher|Pricory
UninstallString|"$folder\\uninstall.exe"
QuietUninstallString|"$folder\\uninstall.exe" /S
DisplayIcon|$folder\\pricory.exe
InstallLocation|$folder
NoModify|0x1
NoRepair|0x1
EOF

    file=$(unix_of "$shortcut")
    [ -f "$file" ] || fail "no shortcut $shortcut"
    strings -a "$file" | grep -qxF "$folder\\pricory.exe" ||
        fail "the shortcut does not lead to $folder\\pricory.exe"
    # A name 8 characters long follows its length, which strings reads as a
    # tab.
    strings -a -el "$file" | sed 's/^\t//' | grep -qxF "$folder" ||
        fail "the shortcut does not start in $folder: $(strings -a -el "$file")"
}

expect_uninstalled() {
    local folder=$1 before=$2 kept=$3 after
    [ ! -e "$(unix_of "$folder")" ] || fail "$folder is still there"
    [ ! -e "$(unix_of "$shortcut")" ] || fail "the shortcut is still there"
    win 30 reg query "$uninstall_key" >/dev/null 2>&1 && fail "$uninstall_key is still there"
    after=$(snapshot)
    found=$(LC_ALL=C comm -3 <(echo "$before") <(echo "$after"))
    [ "$found" = "$kept" ] ||
        fail "after the uninstaller the prefix differs from before by"$'\n'"$found"$'\n'"instead of"$'\n'"${kept:-nothing}"
    ! settings_lines "$settings" | grep -qi '^main dir=' ||
        fail "pricory.ini still names the removed folder: $(settings_lines "$settings")"
}

case $case_name in
make-prefix)
    [ -n "${DISPLAY-}" ] || fail "the installed wizard needs the test command's display (DISPLAY)"
    pricory_fresh_folder "$WINEPREFIX" || fail "cannot make $WINEPREFIX anew"
    pricory_fresh_folder "$HOME" || fail "cannot make $HOME anew"
    env -u DISPLAY timeout 100 wineboot -i >/dev/null 2>&1 </dev/null ||
        fail "wineboot -i could not make $WINEPREFIX"
    timeout 60 wineserver -w
    # Its own server, with all its output elsewhere, so that it holds no
    # pipe of ctest's; the cases find it through WINEPREFIX.
    wineserver -p >/dev/null 2>&1 </dev/null
    win 60 wineboot >/dev/null 2>&1
    win 30 reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
    echo "windows installer: a fresh Wine prefix $WINEPREFIX with a server of its own"
    ;;

remove-prefix)
    timeout 30 wineserver -k >/dev/null 2>&1 </dev/null || true
    pricory_remove_folder "$WINEPREFIX" || fail "left $WINEPREFIX"
    pricory_remove_folder "$HOME" || fail "left $HOME"
    echo "windows installer: the prefix and its server are gone"
    ;;

install-use-uninstall)
    expect_nothing_installed
    before=$(snapshot)
    install
    expect_installed "$default_folder"
    ok "installed into $default_folder: $(listing "$(unix_of "$default_folder")" | tr '\n' ' ')"
    ok "pricory.ini: $(settings_lines "$settings" | grep -i '^main dir=')"
    ok "the uninstall entry and the Start-menu shortcut are there"

    padded=$(echo "$version.0.0.0" | cut -d. -f1-4)
    found=$(win 30 "$probe" version "$installer" | tr -d '\r')
    [ "$found" = "FileVersion=$version"$'\n'"ProductVersion=$version"$'\n'"ProductName=Pricory"$'\n'"fixed=$padded" ] ||
        fail "the installer's version resource holds"$'\n'"$found"
    ok "the installer's version resource: $(tr '\n' ' ' <<<"$found")"

    # The installed pricory-code finds the folder through "main dir" alone,
    # and fills the user's own ad folder.
    dir=$(unix_of "$default_folder")
    local_folder=$(user_folder LOCALAPPDATA)
    [[ $local_folder == C:\\* ]] || fail "no LOCALAPPDATA: \"$local_folder\""
    ads=$(unix_of "$local_folder\\Pricory\\shopad")
    code=$(win 60 "$default_folder\\pricory-code.exe" --custom --home http://www.example.com/) ||
        fail "pricory-code.exe failed"
    grep -q 'value="http://www.example.com/"' <<<"$code" || fail "the code has not the home page: $code"
    cmp -s "$ads/shopperad.htm" "$dir/sa.dat" || fail "shopperad.htm is not sa.dat"
    cmp -s "$ads/banner.gif" "$dir/b.dat" || fail "banner.gif is not b.dat"
    [ ! -e "$dir/shopad" ] || fail "an ad folder was made in the install folder"
    ok "pricory-code.exe printed $(wc -l <<<"$code") lines and filled $local_folder\\Pricory\\shopad"

    log=$(mktemp)
    timeout 60 wine "$default_folder\\pricory.exe" </dev/null >"$log" 2>&1 &
    wizard=$!
    shown=$(win 60 "$probe" close-window Pricory 30 | tr -d '\r') || {
        kill "$wizard" 2>/dev/null || true
        fail "the installed pricory.exe showed no window: $(cat "$log")"
    }
    status=0
    wait "$wizard" || status=$?
    rm -f "$log"
    [ "$status" -eq 0 ] || fail "pricory.exe ended with status $status after WM_CLOSE"
    ok "the installed pricory.exe: $shown; closed, status 0"

    uninstall "$default_folder"
    # pricory.ini held nothing but "main dir", so it goes too.
    expect_uninstalled "$default_folder" "$before" ""
    [ ! -e "$(unix_of "$local_folder\\Pricory")" ] || fail "the user's ad folder is left"
    ok "uninstalled: the programs, the data files, the user's ad folder, the shortcut and the entry are gone, and nothing else of ours is left"
    ;;

install-over-install)
    expect_nothing_installed
    before=$(snapshot)
    install
    dir=$(unix_of "$default_folder")
    # The previous version's files, to be replaced: a changed program, a
    # data file gone.
    printf 'an older pricory-code.exe' >"$dir/pricory-code.exe"
    rm -f "$dir/sa.dat"
    # The user's entries, as the wizard writes them after the first install,
    # in the user's own folder.
    user_folder=$(user_folder APPDATA)
    [[ $user_folder == C:\\* ]] || fail "no APPDATA: \"$user_folder\""
    user_dir=$(unix_of "$user_folder\\Pricory")
    mkdir -p "$user_dir"
    printf '%s' $'[Settings]\r\nbrowser=c:\\browsers\\browser.exe\r\n' >"$user_dir/pricory.ini"
    printf '%s' $'[WWW-BROWSER]\r\nPATH=C:\\BROWSERS\\BROWSER.EXE\r\nUSER SET=Y\r\n' \
        >"$user_dir/navrun.ini"
    written=$(mktemp -d)
    cp "$user_dir/pricory.ini" "$user_dir/navrun.ini" "$written/"
    install
    expect_installed "$default_folder"
    ok "installed twice: the second install replaced the files"
    for file in pricory.ini navrun.ini; do
        cmp -s "$user_dir/$file" "$written/$file" ||
            fail "the installer changed the user's $file: $(settings_lines "$user_dir/$file")"
    done
    ok "the user's entries are kept: pricory.ini \"browser\", navrun.ini \"PATH\", \"USER SET\""

    uninstall "$default_folder"
    kept=$(in_drive_c "$user_folder\\Pricory")
    expect_uninstalled "$default_folder" "$before" \
        "$(printf '\t%s\n\t%s\n\t%s' "$kept" "$kept/navrun.ini" "$kept/pricory.ini")"
    for file in pricory.ini navrun.ini; do
        cmp -s "$user_dir/$file" "$written/$file" ||
            fail "the uninstaller changed the user's $file: $(settings_lines "$user_dir/$file")"
    done
    [ ! -e "$settings" ] || fail "the Windows folder's pricory.ini is left: $(settings_lines "$settings")"
    ok "uninstalled: only the user's own settings are left ($user_folder\\Pricory)"
    rm -rf "$user_dir" "$written"
    ;;

chosen-folder)
    expect_nothing_installed
    before=$(snapshot)
    install "$chosen"
    expect_installed "$chosen"
    [ ! -e "$(unix_of "$default_folder")" ] || fail "$default_folder was made as well"
    ok "installed into $chosen; pricory.ini: $(settings_lines "$settings" | grep -i '^main dir=')"

    # Installed into another folder, the copy in the first one goes by its
    # own uninstaller, entries and all: there is one copy, never an orphan.
    install "$default_folder"
    expect_installed "$default_folder"
    [ ! -e "$(unix_of "$chosen")" ] || fail "$chosen is left: $(listing "$(unix_of "$chosen")")"
    install "$chosen"
    expect_installed "$chosen"
    [ ! -e "$(unix_of "$default_folder")" ] || fail "$default_folder is left"
    ok "installed into $default_folder, then $chosen again: each time the other copy went first"

    uninstall "$chosen"
    expect_uninstalled "$chosen" "$before" ""
    ok "uninstalled from $chosen: nothing of ours is left"
    ;;

running-silent)
    expect_nothing_installed
    before=$(snapshot)
    install_older_and_start_it
    kept=$(installed_state "$default_folder")

    status=0
    win 120 "$probe" run "\"Z:${installer//\//\\}\" /S" || status=$?
    [ "$status" -eq 2 ] || fail "pricory-setup.exe /S over the running wizard ended with status $status, not 2"
    expect_state_kept "pricory-setup.exe /S over the running wizard" "$default_folder" "$kept"
    ok "pricory-setup.exe /S over the running wizard: status 2, the older files, the entry and the shortcut as they were"

    # As registered, the uninstaller hands the work to its copy in the
    # temporary folder and ends with 0 once that copy has started: its own
    # status tells nothing of the outcome. The copy ends at once.
    status=0
    win 60 "$default_folder\\uninstall.exe" /S || status=$?
    [ "$status" -eq 0 ] || fail "uninstall.exe /S did not start its copy: status $status"
    for _ in $(seq 300); do
        uninstaller_running || break
        sleep 0.1
    done
    uninstaller_running && fail "the uninstaller's copy still runs 30 s after it started"
    expect_state_kept "uninstall.exe /S beside the running wizard" "$default_folder" "$kept"
    ok "uninstall.exe /S beside the running wizard: its copy ended and removed nothing"

    # Run in place (_?=, the folder), the uninstaller's own status reaches
    # the caller.
    status=0
    win 60 "$probe" run "\"$default_folder\\uninstall.exe\" /S _?=$default_folder" || status=$?
    [ "$status" -eq 2 ] || fail "uninstall.exe /S _?= beside the running wizard ended with status $status, not 2"
    expect_state_kept "uninstall.exe /S _?= beside the running wizard" "$default_folder" "$kept"
    ok "uninstall.exe /S _?=... beside the running wizard: status 2, nothing removed"

    end_wizard
    install
    expect_installed "$default_folder"
    ok "with the wizard ended pricory-setup.exe /S replaced the older files"
    uninstall "$default_folder"
    expect_uninstalled "$default_folder" "$before" ""
    ok "with the wizard ended uninstall.exe /S removed everything"
    ;;

running-interactive)
    expect_nothing_installed
    before=$(snapshot)
    install_older_and_start_it
    kept=$(installed_state "$default_folder")

    start_installer
    expect_running_box "Pricory Setup"
    press "Pricory Setup" 2
    finish_installer
    [ "$installer_status" -eq 1 ] || fail "the installer cancelled ended with status $installer_status, not 1"
    expect_state_kept "the installer cancelled over the running wizard" "$default_folder" "$kept"
    ok "the installer over the running wizard asks to close it; Cancel: status 1, nothing changed"

    # The uninstaller's copy asks the same; its wrapper has ended already.
    win 60 "$default_folder\\uninstall.exe" || fail "uninstall.exe did not start its copy: status $?"
    expect_running_box "Pricory Uninstall"
    press "Pricory Uninstall" 2
    for _ in $(seq 100); do
        uninstaller_running || break
        sleep 0.1
    done
    uninstaller_running && fail "the uninstaller's copy still runs after Cancel"
    expect_state_kept "the uninstaller cancelled beside the running wizard" "$default_folder" "$kept"
    ok "the uninstaller beside the running wizard asks to close it; Cancel: nothing removed"

    # Retry looks again: still running, the same question.
    start_installer
    expect_running_box "Pricory Setup"
    press "Pricory Setup" 4
    expect_running_box "Pricory Setup"
    expect_state_kept "Retry with the wizard still running" "$default_folder" "$kept"
    end_wizard
    press "Pricory Setup" 4
    pages=$(win 90 "$probe" finish-wizard "Pricory Setup" 60 | tr -d '\r&') ||
        fail "the installer did not go on to its end after Retry: ${pages-}"
    finish_installer
    # The files page goes on to the last by itself once the files are in.
    [ "$pages" = $'pressed Install\npressed Finish' ] ||
        fail "after Retry the installer's pages were"$'\n'"$pages"
    [ "$installer_status" -eq 0 ] || fail "the installer ended with status $installer_status after Retry"
    # Finish with "Run Pricory" ticked started the new wizard.
    close_started_wizard >/dev/null
    expect_installed "$default_folder"
    ok "Retry with the wizard ended: the installer went on (Install, Finish) and replaced the older files"

    uninstall "$default_folder"
    expect_uninstalled "$default_folder" "$before" ""
    ok "uninstalled: nothing of ours is left"
    ;;

upgrade)
    expect_nothing_installed
    before=$(snapshot)
    browser='C:\browsers\browser.exe'
    mkdir -p "$(unix_of 'C:\browsers')"
    printf 'a browser' >"$(unix_of "$browser")"
    for edited in no yes; do
        status=$(setup_status "$old_setup" /S)
        [ "$status" -eq 0 ] || fail "the 1.0.0 setup ended with status $status"
        [ "$(reg_value "$uninstall_key" DisplayVersion)" = 1.0.0 ] || fail "1.0.0 is not installed"
        # The browser chosen in 1.0.0's Options, as its profile writes (bare
        # names, the Windows folder) leave the two files.
        written=$'[Settings]\r\nmain dir='"$default_folder"$'\\\r\n'
        [ "$(od -c <"$settings")" = "$(printf '%s' "$written" | od -c)" ] ||
            fail "1.0.0 wrote pricory.ini as $(od -c "$settings")"
        printf '%s' "${written}browser=$browser"$'\r\n' >"$settings"
        [ "$edited" = no ] || printf '%s' $'; the browser I use\r\n' >>"$settings"
        printf '%s' $'[WWW-BROWSER]\r\nPATH='"$browser"$'\r\nUSER SET=Y\r\n' >"$launcher_settings"
        install
        expect_installed "$default_folder"
        settings_lines "$settings" | grep -qxF "browser=$browser" ||
            fail "the upgrade lost the browser: $(settings_lines "$settings")"
        ok "$version over 1.0.0 in $default_folder: DisplayVersion $version, browser= kept"
        if [ "$edited" = no ]; then
            # Its first start takes the earlier choice over as the user's own,
            # as Ok in Options records it.
            user_dir=$(unix_of "$(user_folder APPDATA)\\Pricory")
            # The browser chosen is one that writes down how it was started.
            cp "$recorder" "$(unix_of "$browser")"
            records=$(mktemp -d)
            export PRICORYTEST_RECORDS="Z:${records//\//\\}"
            start_wizard "$default_folder"
            # Show in Browser (its button is control 110) starts that browser
            # with the sample page, and asks nothing.
            win 30 "$probe" click Pricory 110 >/dev/null || fail "Show in Browser could not be pressed"
            for _ in $(seq 150); do
                [ -e "$records/browser" ] && break
                sleep 0.2
            done
            [ -e "$records/browser" ] || fail "Show in Browser did not start the browser chosen with 1.0.0"
            started=$(head -n 1 "$records/browser")
            case $started in
            *"$browser"*file:///*shopper.htm*) ;;
            *) fail "Show in Browser started: $started" ;;
            esac
            if asked=$(win 30 "$probe" message-box Pricory 2); then
                fail "Show in Browser asked: $asked"
            fi
            if win 30 "$probe" wait-window Options 1 >/dev/null 2>&1; then
                fail "Show in Browser opened the Options dialog"
            fi
            ok "Show in Browser started the browser chosen with 1.0.0 and asked nothing: $started"
            unset PRICORYTEST_RECORDS
            rm -rf "$records"
            end_wizard
            [ "$(settings_lines "$user_dir/pricory.ini")" = $'[Settings]\nbrowser='"$browser" ] ||
                fail "the user's pricory.ini after the upgrade: $(settings_lines "$user_dir/pricory.ini")"
            [ "$(settings_lines "$user_dir/navrun.ini")" = $'[WWW-BROWSER]\nPATH='"$browser"$'\nUSER SET=Y' ] ||
                fail "the user's navrun.ini after the upgrade: $(settings_lines "$user_dir/navrun.ini")"
            ok "the first start of $version took over the browser chosen with 1.0.0"
            rm -rf "$user_dir"
        fi
        uninstall "$default_folder"
        [ ! -e "$launcher_settings" ] || fail "navrun.ini of 1.0.0 is left: $(settings_lines "$launcher_settings")"
        if [ "$edited" = no ]; then
            expect_uninstalled "$default_folder" "$before" \
                "$(printf '\t%s\n\t%s' browsers browsers/browser.exe)"
            [ ! -e "$settings" ] || fail "pricory.ini of 1.0.0 is left: $(settings_lines "$settings")"
            ok "uninstalled: no setting of ours is left in the Windows folder"
        else
            [ "$(settings_lines "$settings")" = $'[Settings]\nbrowser='"$browser"$'\n; the browser I use' ] ||
                fail "the user's pricory.ini became: $(settings_lines "$settings")"
            rm -f "$settings"
            expect_uninstalled "$default_folder" "$before" \
                "$(printf '\t%s\n\t%s' browsers browsers/browser.exe)"
            ok "uninstalled: the pricory.ini the user edited stays, without \"main dir\""
        fi
    done
    rm -rf "$(unix_of 'C:\browsers')"
    ;;

downgrade)
    expect_nothing_installed
    before=$(snapshot)
    install
    kept=$(installed_state "$default_folder")
    settings_kept=$(od -c "$settings")
    status=$(setup_status "$older_setup" /S)
    [ "$status" -eq 3 ] || fail "the older setup /S over $version ended with status $status, not 3"
    expect_state_kept "the older setup /S" "$default_folder" "$kept"
    [ "$(od -c "$settings")" = "$settings_kept" ] || fail "the older setup changed pricory.ini"
    ok "0.0.1 /S over $version: status 3, nothing changed"
    start_installer "$older_setup"
    expect_box "Pricory Setup" "Pricory $version is installed, which is newer than this version, 0.0.1. Setup has changed nothing. To go back to 0.0.1, remove Pricory $version first."
    press "Pricory Setup" 1
    finish_installer
    [ "$installer_status" -eq 3 ] || fail "the older setup ended with status $installer_status, not 3"
    expect_state_kept "the older setup" "$default_folder" "$kept"
    ok "0.0.1 over $version: the message, then status 3, nothing changed"
    uninstall "$default_folder"
    expect_uninstalled "$default_folder" "$before" ""
    ;;

user-files)
    expect_nothing_installed
    before=$(snapshot)
    dir=$(unix_of "$tools")
    mkdir -p "$dir/shopad"
    printf 'my own page' >"$dir/shopper.htm"
    printf 'my own ad' >"$dir/shopad/shopperad.htm"
    kept=$(installed_state "$tools")
    status=$(setup_status "$installer" "/S /D=$tools")
    [ "$status" -eq 4 ] || fail "/S /D=$tools over the user's files ended with status $status, not 4"
    expect_state_kept "/S /D=$tools" "$tools" "$kept"
    ok "/S /D=$tools holding the user's shopper.htm and shopad: status 4, nothing changed"

    start_installer "$installer" "/D=$tools"
    win 60 "$probe" wait-dialog "Pricory Setup" 30 >/dev/null || fail "no installer window"
    sleep 2
    win 30 "$probe" press "Pricory Setup" 1 >/dev/null || true
    expect_box "Pricory Setup" "The folder $tools already holds other files. Choose an empty folder for Pricory."
    press "Pricory Setup" 1
    # Back on the folder page: cancelled, and the quit question answered.
    win 30 "$probe" press "Pricory Setup" 2 >/dev/null || true
    press "Pricory Setup" 6
    finish_installer
    [ "$installer_status" -ne 0 ] || fail "the cancelled installer ended with status 0"
    expect_state_kept "the installer over the user's files" "$tools" "$kept"
    ok "the installer into $tools: the message, nothing changed"

    # An empty folder of the user's is taken, and stays after the uninstaller
    # with the file the user put there.
    rm -rf "$dir"
    mkdir -p "$dir"
    install "$tools"
    expect_installed "$tools"
    printf 'my notes' >"$dir/notes.txt"
    uninstall_in_place "$tools"
    [ "$(listing "$dir")" = notes.txt ] || fail "the uninstaller left $(listing "$dir")"
    ok "an empty $tools is taken; the uninstaller removed exactly what was installed, notes.txt stays"
    rm -rf "$dir"

    # A second folder: the copy in the first goes by its own uninstaller.
    install
    install "$chosen"
    expect_installed "$chosen"
    [ ! -e "$(unix_of "$default_folder")" ] ||
        fail "$default_folder is left: $(listing "$(unix_of "$default_folder")")"
    [ "$(win 30 reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' | tr -d '\r' | grep -c 'Pricory')" -eq 1 ] ||
        fail "not one uninstall entry"
    ok "installed into $chosen over $default_folder: the first copy is gone, one entry"
    uninstall "$chosen"
    expect_uninstalled "$chosen" "$before" ""
    ;;

unreadable-folder)
    expect_nothing_installed
    before=$(snapshot)
    status=$(setup_status "$installer" '/S "/D=C:\x y"')
    [ "$status" -eq 5 ] || fail "/S \"/D=C:\\x y\" ended with status $status, not 5"
    [ "$(snapshot)" = "$before" ] || fail "/S \"/D=C:\\x y\" changed drive C"
    expect_nothing_installed
    ok "/S \"/D=C:\\x y\": status 5, nothing installed"
    start_installer "$installer" '"/D=C:\x y"'
    expect_box "Pricory Setup" "Setup cannot read the folder in \"\"/D=C:\\x y\"\". Give /D=FOLDER last on the command line, without quotes, even when the folder's name holds blanks."
    press "Pricory Setup" 1
    finish_installer
    [ "$installer_status" -eq 5 ] || fail "the installer ended with status $installer_status, not 5"
    [ "$(snapshot)" = "$before" ] || fail "the installer with \"/D=C:\\x y\" changed drive C"
    ok "\"/D=C:\\x y\": the message, status 5, nothing installed"
    ;;

finish-page)
    expect_nothing_installed
    before=$(snapshot)
    start_installer
    log=$(mktemp)
    win 120 "$probe" finish-wizard "Pricory Setup" 90 2>"$log" >/dev/null ||
        fail "the installer did not reach its end: $(cat "$log")"
    finish_installer
    tr -d '\r' <"$log" | grep -qxF '  check box &Run Pricory: ticked' ||
        fail "the finish page offered no ticked \"Run Pricory\": $(cat "$log")"
    rm -f "$log"
    shown=$(close_started_wizard) || exit 1
    ok "the finish page's \"Run Pricory\" started the wizard: $shown"
    expect_installed "$default_folder"
    uninstall "$default_folder"
    expect_uninstalled "$default_folder" "$before" ""
    ;;

unicode-folder)
    expect_nothing_installed
    before=$(snapshot)
    folder='C:\Tools\日本\Pricory'
    install "$folder"
    [ "$(od -An -tx1 "$settings" | tr -d ' \n')" = "$(printf '\xef\xbb\xbf[Settings]\r\nmain dir=%s\\\r\n' "$folder" | od -An -tx1 | tr -d ' \n')" ] ||
        fail "pricory.ini is not \"main dir=$folder\\\" in UTF-8 with the mark: $(od -c "$settings")"
    ok "pricory.ini: the mark and main dir=$folder\\ in UTF-8"
    uninstall "$folder"
    expect_uninstalled "$folder" "$before" ""
    [ ! -e "$(unix_of "$tools")" ] || fail "the folders the installer made are left"

    # An ANSI file of code page 1252 with an earlier version's browser.
    printf '[Settings]\r\nbrowser=C:\\Program Files\\Caf\xe9\\b.exe\r\n' >"$settings"
    install "$folder"
    [ "$(od -An -tx1 "$settings" | tr -d ' \n')" = "$(printf '\xef\xbb\xbf[Settings]\r\nbrowser=C:\\Program Files\\Caf\xc3\xa9\\b.exe\r\nmain dir=%s\\\r\n' "$folder" | od -An -tx1 | tr -d ' \n')" ] ||
        fail "pricory.ini over the ANSI file is $(od -c "$settings")"
    ok "over an ANSI pricory.ini: browser= kept, converted to UTF-8, with the mark"
    uninstall "$folder"
    rm -f "$settings"
    expect_uninstalled "$folder" "$before" ""
    ;;

*)
    fail "unknown case $case_name"
    ;;
esac
[ "$case_name" = make-prefix ] || [ "$case_name" = remove-prefix ] ||
    echo "windows installer: $case_name: passed"
