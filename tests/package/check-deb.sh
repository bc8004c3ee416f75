#!/usr/bin/env bash
# Looks at the Debian package that the package_deb_build test made, from
# outside, as dpkg and a user meet it.
#
#   check-deb.sh contents|lintian|installed DEB VERSION FOLDER...
#
# FOLDER...: the source and build folders, none of which may be named by
# anything in the package.
set -uo pipefail
check=$1
deb=$2
version=$3
shift 3
local_folders=("$@")

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

failures=0
fail() {
    echo "FAIL - $*"
    failures=$((failures + 1))
}
pass() {
    echo "ok - $*"
}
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
# These checks fail without their tools, they never skip.
need() {
    local tool=$1 package=$2
    command -v "$tool" >/dev/null ||
        { echo "FAIL - $tool is missing: install the Debian package $package"; exit 1; }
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
-rw-r--r-- usr/share/applications/pricory.desktop
-rw-r--r-- usr/share/doc/pricory/changelog.gz
-rw-r--r-- usr/share/doc/pricory/copyright
-rw-r--r-- usr/share/icons/hicolor/scalable/apps/pricory.svg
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
        "$(grep -e '^Exec=' -e '^Icon=' "$root/usr/share/applications/pricory.desktop")"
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
}

# Errors fail; so does any warning but those named here, each for a reason.
#   no-manual-page: the programs document themselves (pricory-code --help,
#   the wizard's help file); no manual pages are written yet.
accepted_warnings=(no-manual-page)
check_lintian() {
    need lintian lintian
    local report
    # Its findings are judged below; a status other than 0 is lintian failing.
    report=$(lintian --fail-on none --no-tag-display-limit "$deb" 2>&1)
    local status=$?
    printf '%s\n' "$report"
    expect_equal "lintian ran" 0 "$status"
    local errors
    errors=$(grep '^E: ' <<<"$report" || true)
    expect_equal "lintian finds no errors" "" "$errors"
    local warnings accepted
    warnings=$(grep '^W: ' <<<"$report" || true)
    for accepted in "${accepted_warnings[@]}"; do
        warnings=$(grep -v -e "^W: pricory: $accepted\( \|$\)" <<<"$warnings" || true)
    done
    expect_equal "lintian finds no warnings but the accepted ones" "" "$warnings"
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

case $check in
contents) check_contents ;;
lintian) check_lintian ;;
installed) check_installed ;;
*) echo "check-deb.sh: unknown check '$check'" >&2; exit 2 ;;
esac
if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
