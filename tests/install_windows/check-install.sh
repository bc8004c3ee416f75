#!/usr/bin/env bash
# The Windows install folder as `cmake --install` lays it out: the programs
# and the four data files side by side and nothing else; each program a
# 32-bit PE in the subsystem it needs; and the installed pricory-code, run
# under Wine as a user would, finds the data files in the folder it is told
# and fills the ad folder beside them.
#
#   check-install.sh BUILD_DIR OBJDUMP PROGRAM[=SUBSYSTEM]...
set -euo pipefail
build=$1
objdump=$2
shift 2

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

dest=$(mktemp -d "$build/install-test.XXXXXX")
trap 'rm -rf "$dest"' EXIT
cmake --install "$build" --prefix "$dest" >/dev/null

expected=(shopper.htm sa.dat b.dat pricory.hlp)
for spec in "$@"; do
    expected+=("${spec%%=*}")
done
found=$(cd "$dest" && find . -mindepth 1 -printf '%P\n' | sort)
wanted=$(printf '%s\n' "${expected[@]}" | sort)
[ "$found" = "$wanted" ] || fail "the install folder holds"$'\n'"$found"$'\n'"instead of"$'\n'"$wanted"
cmp -s "$dest/b.dat" "$build/data/b.dat" || fail "b.dat differs from the build's"
grep -q '@topic 1002' "$dest/pricory.hlp" || fail "pricory.hlp has no topic 1002"

# What each program imports is check-imports.sh's (windows_imports).
for spec in "$@"; do
    exe=${spec%%=*}
    subsystem=${spec#*=}
    headers=$("$objdump" -p "$dest/$exe")
    grep -q 'file format pei-i386' <<<"$headers" || fail "$exe is not a 32-bit PE"
    grep -q "^Subsystem.*($subsystem)" <<<"$headers" || fail "$exe is not a $subsystem program"
    echo "$exe: $(stat -c %s "$dest/$exe") bytes"
done

# Wine sets the user's folders from its registry, whatever the environment
# says, so the ad folder is named here: a site's folder not made yet.
if [ -f "$dest/pricory-code.exe" ]; then
    folder=$(winepath -w "$dest")
    site=$(mktemp -d "$build/install-site.XXXXXX")
    trap 'rm -rf "$dest" "$site"' EXIT
    code=$(wine "$dest/pricory-code.exe" --custom --home http://www.example.com/ \
        --main-dir "$folder" --ad-folder "$(winepath -w "$site")\\www\\ads" \
        </dev/null 2>"$dest.err") || fail "pricory-code.exe: $(cat "$dest.err")"
    rm -f "$dest.err"
    grep -q 'value="http://www.example.com/"' <<<"$code" || fail "the code has not the home page"
    cmp -s "$site/www/ads/shopperad.htm" "$dest/sa.dat" || fail "shopperad.htm is not sa.dat"
    cmp -s "$site/www/ads/banner.gif" "$dest/b.dat" || fail "banner.gif is not b.dat"
    [ ! -e "$dest/shopad" ] || fail "an ad folder was made in the install folder"
fi
echo "the Windows install folder is complete"
