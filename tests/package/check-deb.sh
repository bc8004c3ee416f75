#!/usr/bin/env bash
# Looks at the Debian package that the package_deb_build test made, from
# outside, as dpkg and a user meet it.
#
#   check-deb.sh contents|manual|appstream|lintian|installed|wayland|releases DEB VERSION SOURCE FOLDER...
#
# SOURCE, FOLDER...: the source and build folders, none of which may be
# named by anything in the package.
set -uo pipefail
check=$1
deb=$2
version=$3
shift 3
local_folders=("$@")
source_dir=$1

# shellcheck source=tests/package/checks.sh
. "$(dirname "${BASH_SOURCE[0]}")/checks.sh"
expect() {
    local name=$1
    shift
    if "$@"; then pass "$name"; else fail "$name"; fi
}
expect_equal() {
    local name=$1 expected=$2 actual=$3
    if [ "$actual" = "$expected" ]; then
        pass "$name"
    else
        fail "$name"
        printf '  expected: %q\n  got:      %q\n' "$expected" "$actual"
    fi
}
[ -f "$deb" ] || { echo "FAIL - no package at $deb (the package_deb_build test makes it)"; exit 1; }
need dpkg-deb dpkg

# Every file of the package, each with its mode, as "MODE PATH".
package_files() {
    dpkg-deb --fsys-tarfile "$deb" | tar -tvf - |
        awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $1, $6 }' | sort -k2
}

check_contents() {
    local listing
    listing=$(dpkg-deb -c "$deb") || { fail "dpkg-deb -c reads the package"; return; }
    local outside
    outside=$(awk '{ print $6 }' <<<"$listing" | grep -v -e '^\./$' -e '^\./usr/' || true)
    expect_equal "every entry is under /usr" "" "$outside"
    local in_local
    in_local=$(awk '{ print $6 }' <<<"$listing" | grep '^\./usr/local' || true)
    expect_equal "nothing under /usr/local" "" "$in_local"
    local owners
    owners=$(awk '{ print $2 }' <<<"$listing" | sort -u)
    expect_equal "every entry belongs to root" "root/root" "$owners"

    # Exactly these: no test programs, benchmarks or build tools beside them.
    expect_equal "the package's files and their modes" \
        "-rwxr-xr-x usr/bin/navrun
-rwxr-xr-x usr/bin/pricory
-rwxr-xr-x usr/bin/pricory-code
-rw-r--r-- usr/share/applications/com.gleanix.pricory.desktop
-rw-r--r-- usr/share/doc/pricory/changelog.gz
-rw-r--r-- usr/share/doc/pricory/copyright
-rw-r--r-- usr/share/icons/hicolor/scalable/apps/pricory.svg
-rw-r--r-- usr/share/lintian/overrides/pricory
-rw-r--r-- usr/share/man/man1/navrun.1.gz
-rw-r--r-- usr/share/man/man1/pricory-code.1.gz
-rw-r--r-- usr/share/man/man1/pricory.1.gz
-rw-r--r-- usr/share/metainfo/com.gleanix.pricory.metainfo.xml
-rw-r--r-- usr/share/pricory/b.dat
-rw-r--r-- usr/share/pricory/pricory.hlp
-rw-r--r-- usr/share/pricory/pricory.ini
-rw-r--r-- usr/share/pricory/sa.dat
-rw-r--r-- usr/share/pricory/shopper.htm" "$(package_files)"

    local root=$scratch/root
    dpkg-deb -x "$deb" "$root" || { fail "dpkg-deb -x unpacks the package"; return; }
    expect_equal "the defaults file names the installed data folder" \
        $'[Settings]\r\nmain dir=/usr/share/pricory/\r' "$(cat "$root/usr/share/pricory/pricory.ini")"
    expect_equal "the desktop entry starts pricory with the installed icon" \
        $'Exec=pricory\nIcon=pricory' \
        "$(grep -e '^Exec=' -e '^Icon=' "$root/usr/share/applications/com.gleanix.pricory.desktop")"
    local folder named
    for folder in "${local_folders[@]}"; do
        named=$(grep -r -l -a -F -- "$folder" "$root" | sed "s|^$root/||" || true)
        expect_equal "no file names $folder" "" "$named"
    done
    local unstripped
    local program
    unstripped=$(for program in "$root"/usr/bin/*; do
        readelf -S "$program" | grep -q -F .symtab && basename "$program"
    done)
    expect_equal "the programs are stripped" "" "$unstripped"
    # What Debian's own tools strip besides the symbols.
    local commented
    commented=$(for program in "$root"/usr/bin/*; do
        readelf -S -W "$program" | grep -q -E ' \.(comment|note) ' && basename "$program"
    done)
    expect_equal "the programs carry no .comment or .note section" "" "$commented"
    expect_equal "the changelog's latest entry is this version" "pricory ($version)" \
        "$(zcat "$root/usr/share/doc/pricory/changelog.gz" | head -n 1 | cut -d ' ' -f 1-2)"

    field() { dpkg-deb -f "$deb" "$1"; }
    expect_equal "Package" pricory "$(field Package)"
    expect_equal "Version is the project's" "$version" "$(field Version)"
    expect_equal "Architecture is the build machine's" "$(dpkg --print-architecture)" \
        "$(field Architecture)"
    expect_equal "the file is named after the package" \
        "pricory_${version}_$(dpkg --print-architecture).deb" "$(basename "$deb")"
    local maintainer
    maintainer=$(field Maintainer)
    name_and_address() { [[ "$1" == *?" <"?*@?*">" ]]; }
    expect "Maintainer has a name and an address: $maintainer" name_and_address "$maintainer"

    # Depends is computed from the programs: every library they load is
    # there by its package, whatever that package is called.
    local depends
    depends=$(field Depends)
    expect "Depends is set: $depends" test -n "$depends"
    local library path package
    for program in "$root"/usr/bin/*; do
        while read -r library; do
            path=$(ldd "$program" | awk -v lib="$library" '$1 == lib && $2 == "=>" { print $3 }')
            if [ -z "$path" ] || [ "$path" = not ]; then
                fail "$(basename "$program") needs $library, which this machine lacks"
                continue
            fi
            # The path as the loader found it, or as dpkg knows it across a
            # merged /usr (where /lib is /usr/lib).
            package=$(dpkg -S "$path" 2>/dev/null || dpkg -S "/usr$path" 2>/dev/null ||
                dpkg -S "${path#/usr}" 2>/dev/null || true)
            package=$(head -n 1 <<<"$package" | cut -d : -f 1)
            if [[ ", $depends," == *", $package "* || ", $depends," == *", $package,"* ]]; then
                pass "$(basename "$program"): $library comes with $package, a dependency"
            else
                fail "$(basename "$program"): $library comes with '$package', which Depends lacks"
            fi
        done < <(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
    done

    # What no library names but the wizard needs to start on a desktop, each
    # by a file of it: the package holding that file on this machine is a
    # dependency. Without Qt's Wayland platform the wizard aborts on a
    # Wayland-only session; without the font its texts are cut.
    local what pattern
    while IFS='|' read -r what pattern; do
        package=$(dpkg -S "$pattern" 2>/dev/null | head -n 1 | cut -d : -f 1)
        if [ -z "$package" ]; then
            fail "$what ($pattern): no package of this machine has it"
        elif [[ ", $depends," == *", $package "* || ", $depends," == *", $package,"* ]]; then
            pass "$what comes with $package, a dependency"
        else
            fail "$what comes with '$package', which Depends lacks"
        fi
    done <<'END'
Qt's Wayland platform|*/qt6/plugins/platforms/libqwayland-generic.so
Qt's Wayland window shell|*/qt6/plugins/wayland-shell-integration/libxdg-shell.so
Qt's X platform|*/qt6/plugins/platforms/libqxcb.so
Liberation Sans, with the metrics the windows are laid out for|*/truetype/liberation/LiberationSans-Regular.ttf
END
}

# A manual page for every program, found by man, rendering without a
# warning, and, for pricory-code, naming every option its --help names.
check_manual() {
    need groff groff-base
    need man man-db
    local root=$scratch/root
    dpkg-deb -x "$deb" "$root" || { fail "dpkg-deb -x unpacks the package"; return; }
    local program page warnings
    for program in "$root"/usr/bin/*; do
        program=$(basename "$program")
        page=$root/usr/share/man/man1/$program.1.gz
        [ -f "$page" ] || { fail "$program has a manual page"; continue; }
        pass "$program has a manual page"
        warnings=$(zcat "$page" | LC_ALL=C.UTF-8 groff -man -ww -z 2>&1)
        expect_equal "$program.1: groff renders it without a warning" "" "$warnings"
        warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
        expect_equal "$program.1: man renders it without a warning" "" "$warnings"
        expect_equal "$program.1: its NAME is the program's" "$program -" \
            "$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null |
                sed -n '/^NAME/{n;p;q}' | awk '{ print $1, $2 }')"
        # What `man PROGRAM` finds in this tree is this page.
        expect_equal "$program.1: man finds it by the program's name" "$page" \
            "$(man -M "$root/usr/share/man" -w "$program" 2>/dev/null)"
    done
    local option options rendered
    options=$(env -i "$root/usr/bin/pricory-code" --help | grep -o -E -- '--[a-z][a-z-]*' | sort -u)
    expect "pricory-code --help names options" test -n "$options"
    rendered=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$root/usr/share/man/man1/pricory-code.1.gz" \
        2>/dev/null)
    for option in $options; do
        expect "pricory-code.1 documents $option" grep -q -F -e "$option" <<<"$rendered"
    done
}

# The AppStream metadata: valid, for the desktop entry of the package, and
# with what a software centre shows.
check_appstream() {
    need appstreamcli appstream
    local root=$scratch/root
    dpkg-deb -x "$deb" "$root" || { fail "dpkg-deb -x unpacks the package"; return; }
    local metainfo
    metainfo=$(find "$root/usr/share/metainfo" -name '*.metainfo.xml' 2>/dev/null)
    if [ -z "$metainfo" ] || [ "$(wc -l <<<"$metainfo")" -ne 1 ]; then
        fail "one metainfo file in /usr/share/metainfo: ${metainfo:-none}"
        return
    fi
    local report status
    report=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1)
    status=$?
    printf '%s\n' "$report"
    expect_equal "appstreamcli validate passes" 0 "$status"
    # The tree as a software centre reads it: the metadata with the desktop
    # entry its launchable names.
    report=$(appstreamcli validate-tree --no-net "$root" 2>&1)
    status=$?
    printf '%s\n' "$report"
    expect_equal "appstreamcli validate-tree passes" 0 "$status"

    element() { sed -n "s|.*<$1[^>]*>\(.*\)</$1>.*|\1|p" "$metainfo"; }
    local id launchable
    id=$(element id)
    launchable=$(element launchable)
    expect_equal "the file is named after its id" "$id.metainfo.xml" "$(basename "$metainfo")"
    expect_equal "the launchable is the desktop entry named after the id" "$id.desktop" \
        "$launchable"
    expect "the desktop entry is in the package" \
        test -f "$root/usr/share/applications/$launchable"
    expect_equal "the release is this version" "$version" \
        "$(sed -n 's|.*<release version="\([^"]*\)".*|\1|p' "$metainfo")"
    local changed
    changed=$(zcat "$root/usr/share/doc/pricory/changelog.gz" | sed -n 's/^ -- .*>  //p' |
        head -n 1)
    expect_equal "the release date is the changelog's" "$(date -u -d "$changed" +%F)" \
        "$(sed -n 's|.*<release .*date="\([^"]*\)".*|\1|p' "$metainfo")"
    local field
    for field in summary metadata_license project_license; do
        expect "it has a $field" test -n "$(element "$field")"
    done
    expect "it has a description" grep -q '<description>' "$metainfo"
    expect "it has a screenshot image" grep -q '<image>http' "$metainfo"
    expect "it has a content rating" grep -q '<content_rating type="oars-1.1"' "$metainfo"
}

# At every level, pedantic included, lintian reports nothing but what is
# named here, each for a reason. What is right for this package and stays so
# is explained in its overrides (packaging/debian/lintian-overrides), which
# lintian reports in turn when they no longer match.
#   spelling-error-in-binary: the wizard's texts are the designed ones,
#   spelled as they are.
accepted_tags=('I: pricory: spelling-error-in-binary [^ ]+ [^ ]+ \[usr/bin/pricory\]')
check_lintian() {
    need lintian lintian
    local report
    # Its findings are judged below; a status other than 0 is lintian failing.
    report=$(lintian --pedantic --display-info --fail-on none --tag-display-limit 0 "$deb" 2>&1)
    local status=$?
    printf '%s\n' "$report"
    expect_equal "lintian ran" 0 "$status"
    local tags accepted
    tags=$(grep -E '^[A-Z]: ' <<<"$report" | grep -v '^N: ' || true)
    for accepted in "${accepted_tags[@]}"; do
        tags=$(grep -v -E -e "^$accepted\$" <<<"$tags" || true)
    done
    expect_equal "lintian reports nothing but the accepted tags" "" "$tags"
}

check_installed() {
    local root=$scratch/root
    dpkg -x "$deb" "$root" || { fail "dpkg -x unpacks the package"; return; }
    local tool=$root/usr/bin/pricory-code data=$root/usr/share/pricory
    local home=$scratch/home config=$scratch/config datahome=$scratch/data
    mkdir -p "$home" "$config"
    # The user's own state is the test's, and nothing of the caller's.
    run_tool() {
        env -i PATH=/usr/bin:/bin HOME="$home" XDG_CONFIG_HOME="$config" \
            XDG_DATA_HOME="$datahome" "$tool" "$@" >"$scratch/out" 2>"$scratch/err"
    }

    run_tool --version
    expect_equal "pricory-code --version prints the project's version" \
        "pricory-code $version" "$(cat "$scratch/out")"

    local shopad=$datahome/pricory/shopad
    run_tool --custom --home http://www.example.com/ --main-dir "$data"
    expect_equal "the code is printed (exit status 0)" 0 "$?$(cat "$scratch/err")"
    expect "the code holds the home page" grep -q -F 'http://www.example.com/' "$scratch/out"
    expect "the ad folder has the package's sa.dat" cmp -s "$data/sa.dat" "$shopad/shopperad.htm"
    expect "the ad folder has the package's b.dat" cmp -s "$data/b.dat" "$shopad/banner.gif"
    expect_equal "the data folder is left as installed" "" "$(ls -d "$data/shopad" 2>/dev/null)"

    # The one line to edit when an installation moves: with it naming the
    # unpacked folder, the tool finds its data through the defaults file
    # beside it, with no option and no settings of the user's.
    rm -rf "$datahome"
    printf '[Settings]\r\nmain dir=%s/\r\n' "$data" >"$data/pricory.ini"
    run_tool --custom --home http://www.example.com/
    expect_equal "moved: the code is printed (exit status 0)" 0 "$?$(cat "$scratch/err")"
    expect "moved: the ad folder is filled from the data the defaults file names" \
        cmp -s "$data/sa.dat" "$shopad/shopperad.htm"
    expect_equal "the tool writes no settings of the user's" "" "$(ls -A "$config")"
}

# The wizard on a Wayland desktop with no X display: a headless weston of the
# test's own, in a runtime folder of its own.
weston_pid=
stop_weston() {
    [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null && wait "$weston_pid" 2>/dev/null
    weston_pid=
}
check_wayland() {
    need weston weston
    need weston-debug weston
    need weston-screenshooter weston
    need wayland-info wayland-utils
    need compare imagemagick
    local root=$scratch/root
    dpkg -x "$deb" "$root" || { fail "dpkg -x unpacks the package"; return; }
    local runtime=$scratch/runtime home=$scratch/home
    mkdir -p "$home/config" "$home/data" "$scratch/shots"
    mkdir -m 700 "$runtime"
    local socket=pricory-test
    # What the programs see: this Wayland display and no X display.
    desktop_env=(env -i PATH=/usr/bin:/bin HOME="$home" XDG_CONFIG_HOME="$home/config"
        XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$socket")
    # --debug lets the test's clients take screenshots and read the scene.
    "${desktop_env[@]}" weston --backend=headless-backend.so --socket="$socket" --use-pixman \
        --width=1024 --height=768 --idle-time=0 --debug --log="$scratch/weston.log" \
        </dev/null >/dev/null 2>&1 &
    weston_pid=$!
    trap 'stop_weston; rm -rf "$scratch"' EXIT
    local answered=false
    for _ in $(seq 100); do
        "${desktop_env[@]}" wayland-info >/dev/null 2>&1 && { answered=true; break; }
        sleep 0.1
    done
    if ! $answered; then
        fail "weston answers on $socket"
        cat "$scratch/weston.log"
        return
    fi
    # The desktop before any window, to tell the wizard's pixels from it.
    (cd "$scratch/shots" && "${desktop_env[@]}" weston-screenshooter >/dev/null 2>&1 &&
        mv wayland-screenshot-*.png ../desktop.png) || { fail "weston takes a screenshot"; return; }

    # Told to use Wayland, and left to choose as in a Wayland session.
    local name platform
    while IFS='|' read -r name platform; do
        "${desktop_env[@]}" XDG_SESSION_TYPE=wayland ${platform:+QT_QPA_PLATFORM=$platform} \
            "$root/usr/bin/pricory" >"$scratch/wizard.log" 2>&1 &
        local wizard=$!
        # The compositor's own account of its windows: a top-level window of
        # this process with the wizard's title, mapped on the output.
        local view=
        for _ in $(seq 150); do
            view=$("${desktop_env[@]}" timeout 5 weston-debug scene-graph 2>/dev/null |
                grep -A 1 -F "role xdg_toplevel, PID $wizard," | grep -A 1 -F "'Pricory'")
            [ -n "$view" ] && break
            kill -0 "$wizard" 2>/dev/null || break
            sleep 0.2
        done
        if [ -z "$view" ]; then
            fail "$name: the wizard's window is mapped"
            cat "$scratch/wizard.log"
            kill "$wizard" 2>/dev/null
            wait "$wizard" 2>/dev/null
            continue
        fi
        pass "$name: the wizard's window is mapped: $(head -n 1 <<<"$view" | sed 's/^[[:space:]]*//')"
        # position: (X0, Y0) -> (X1, Y1)
        local x0 y0 x1 y1
        read -r x0 y0 x1 y1 < <(sed -n 's/.*position: (\([0-9]*\), \([0-9]*\)) -> (\([0-9]*\), \([0-9]*\)).*/\1 \2 \3 \4/p' <<<"$view")
        sleep 1
        expect "$name: the wizard keeps running" kill -0 "$wizard"
        rm -f "$scratch/shots/"*.png
        if (cd "$scratch/shots" && "${desktop_env[@]}" weston-screenshooter >/dev/null 2>&1); then
            local area=$(((x1 - x0) * (y1 - y0))) geometry="$((x1 - x0))x$((y1 - y0))+$x0+$y0"
            local differing
            convert "$scratch/desktop.png" -crop "$geometry" +repage "$scratch/desktop-area.png"
            convert "$scratch/shots/"*.png -crop "$geometry" +repage "$scratch/window-area.png"
            differing=$(compare -metric AE "$scratch/desktop-area.png" "$scratch/window-area.png" \
                null: 2>&1)
            # Most of the window differs from the desktop behind it: the
            # wizard drew its window there.
            expect "$name: the window's $area pixels show the wizard ($differing differ from the desktop)" \
                test "${differing%%.*}" -gt $((area * 3 / 4))
        else
            fail "$name: weston takes a screenshot"
        fi
        kill "$wizard" 2>/dev/null
        wait "$wizard" 2>/dev/null
    done <<'END'
QT_QPA_PLATFORM=wayland|wayland
no QT_QPA_PLATFORM|
END

    # A compositor that is gone leaves its socket behind: the run command
    # says so and shows the code of the package's own pricory-code.
    kill -KILL "$weston_pid" && wait "$weston_pid" 2>/dev/null
    weston_pid=
    local output
    # shellcheck disable=SC2016 # expanded by the inner shell
    output=$("${desktop_env[@]}" bash -c '. "$1/scripts/display.sh"; pricory_start_wizard "$2"' \
        _ "$source_dir" "$root/usr" 2>&1)
    local status=$?
    expect "the dead compositor left its socket" test -S "$runtime/$socket"
    expect_equal "a dead Wayland socket: the notice, then the code (exit status 0)" \
        "0 No display to show the wizard on (WAYLAND_DISPLAY=$socket does not answer); here is a sample shopper code from pricory-code:" \
        "$status $(head -n 1 <<<"$output")"
    expect_equal "a dead Wayland socket: the code is the package's pricory-code's" \
        "$("${desktop_env[@]}" "$root/usr/bin/pricory-code")" "$(tail -n +2 <<<"$output")"
}

# The package installs on the release it was built on and on every later one
# that tests/package/releases/ has a table of: each dependency is met there
# (deb_releases.py, whose tables releases/generate.py makes).
check_releases() {
    need /usr/bin/python3 python3
    /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/deb_releases.py" "$deb" ||
        fail "the dependencies are met on this release and the later ones"
}

case $check in
contents) check_contents ;;
manual) check_manual ;;
appstream) check_appstream ;;
lintian) check_lintian ;;
installed) check_installed ;;
wayland) check_wayland ;;
releases) check_releases ;;
*) echo "check-deb.sh: unknown check '$check'" >&2; exit 2 ;;
esac
if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
