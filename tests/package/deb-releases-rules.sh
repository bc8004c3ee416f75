#!/usr/bin/env bash
# The rules by which deb_releases.py finds a dependency met or not, on
# made-up Depends lines: against made-up releases, where every rule can be
# put to it, and against the kept tables, for what Debian 12 and 13 are
# known to have and lack. Needs no package of the project's.
#
#   deb-releases-rules.sh
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# shellcheck source=tests/package/checks.sh
. "$here/checks.sh"
need /usr/bin/python3 python3
need dpkg dpkg
need dpkg-deb dpkg

run_checker() {
    /usr/bin/python3 "$here/deb_releases.py" "$@" >"$scratch/out" 2>&1
}

# The checker's whole output and its exit status are these.
expect_output() {
    local name=$1 status=$2 expected=$3
    shift 3
    run_checker "$@"
    local actual=$?
    if [ "$actual" = "$status" ] && [ "$(cat "$scratch/out")" = "$expected" ]; then
        pass "$name"
    else
        fail "$name"
        echo "  deb_releases.py $*"
        echo "  expected (exit status $status):"
        printf '    %s\n' "${expected//$'\n'/$'\n    '}"
        echo "  got (exit status $actual):"
        sed 's/^/    /' "$scratch/out"
    fi
}

# Its exit status is this and, for each pattern, a line matches it whole.
expect_lines() {
    local name=$1 status=$2 patterns=$3
    shift 3
    run_checker "$@"
    local actual=$? pattern missing=()
    while IFS= read -r pattern; do
        grep -q -x -E -e "$pattern" "$scratch/out" || missing+=("$pattern")
    done <<<"$patterns"
    if [ "$actual" = "$status" ] && [ "${#missing[@]}" -eq 0 ]; then
        pass "$name"
    else
        fail "$name"
        echo "  deb_releases.py $*"
        echo "  expected exit status $status, got $actual"
        printf '  no line matches: %s\n' "${missing[@]}"
        sed 's/^/    /' "$scratch/out"
    fi
}

# Three releases in an order their names do not have, numbered so that a
# comparison as text would put them wrongly, the last one with no number yet.
tables=$scratch/tables
mkdir -p "$tables"
looked_up="Looked-Up: libbase, libnew, libvirtual, libversioned, libgone"
cat >"$tables/old.txt" <<END
# A release before the others.

Release: old
Version: 9.4
Architecture: amd64
$looked_up

Package: libbase
Version: 2.0-1

Package: provider-plain
Version: 1.0
Provides: libvirtual

Package: provider-versioned
Version: 3.0
Provides: other (= 1), libversioned (= 3.0)
END
cat >"$tables/new.txt" <<END
Release: new
Version: 13.1
Architecture: amd64
$looked_up

Package: libbase
Version: 3.0-1

Package: libnew
Version: 1.0
END
cat >"$tables/next.txt" <<END
Release: next
Architecture: amd64
$looked_up

Package: libbase
Version: 4.0
END
made_up=(--tables "$tables")

expect_output "a version met on the release and the later ones" 0 \
    "Releases: old, new, next
ok - old: libbase (>= 2.0): met by libbase 2.0-1
ok - new: libbase (>= 2.0): met by libbase 3.0-1
ok - next: libbase (>= 2.0): met by libbase 4.0" \
    "${made_up[@]}" --release old --depends 'libbase (>= 2.0)'
expect_output "a version unmet on the release, met on the later ones" 1 \
    "Releases: old, new, next
FAIL - old: libbase (>= 3.0): unmet: old has libbase 2.0-1
ok - new: libbase (>= 3.0): met by libbase 3.0-1
ok - next: libbase (>= 3.0): met by libbase 4.0
1 check(s) failed" \
    "${made_up[@]}" --release old --depends 'libbase (>= 3.0)'
expect_output "the releases before the one built on are not checked" 0 \
    "Releases: new, next
ok - new: libbase (>= 3.0): met by libbase 3.0-1
ok - next: libbase (>= 3.0): met by libbase 4.0" \
    "${made_up[@]}" --release new --depends 'libbase (>= 3.0)'
expect_output "a version met on the release, unmet on a later one" 1 \
    "Releases: new, next
ok - new: libbase (<< 4.0): met by libbase 3.0-1
FAIL - next: libbase (<< 4.0): unmet: next has libbase 4.0
1 check(s) failed" \
    "${made_up[@]}" --release new --depends 'libbase (<< 4.0)'

# Each relation on either side of the version 4.0, as dpkg orders versions
# (an epoch above everything, ~ below nothing, no revision the same as -0).
while read -r status relation; do
    if [ "$status" = met ]; then
        expect_output "libbase 4.0 meets libbase ($relation)" 0 \
            "Releases: next
ok - next: libbase ($relation): met by libbase 4.0" \
            "${made_up[@]}" --release next --depends "libbase ($relation)"
    else
        expect_output "libbase 4.0 does not meet libbase ($relation)" 1 \
            "Releases: next
FAIL - next: libbase ($relation): unmet: next has libbase 4.0
1 check(s) failed" \
            "${made_up[@]}" --release next --depends "libbase ($relation)"
    fi
done <<'END'
met >= 4.0
met >= 4.0~rc1
unmet >= 4.0-1
unmet >= 1:1.0
met <= 4.0
unmet <= 3.9
met = 4.0
met = 4.0-0
unmet = 4.0-1
unmet = 4
met >> 3.99
unmet >> 4.0
met << 4.0.1
unmet << 4.0
END
expect_output "spaces inside a relation are dpkg's to ignore" 0 \
    "Releases: next
ok - next: libbase (>= 4.0): met by libbase 4.0" \
    "${made_up[@]}" --release next --depends ' libbase  ( >=  4.0 ) '

# Old alone, for what only it has.
mkdir -p "$scratch/old-only"
cp "$tables/old.txt" "$scratch/old-only/"
old_only=(--tables "$scratch/old-only" --release old)
expect_output "an unversioned provide meets an unversioned dependency" 0 \
    "Releases: old
ok - old: libvirtual: met by provider-plain 1.0, which provides libvirtual" \
    "${old_only[@]}" --depends 'libvirtual'
expect_output "an unversioned provide does not meet a versioned dependency" 1 \
    "Releases: old
FAIL - old: libvirtual (>= 1.0): unmet: provider-plain provides libvirtual with no version
1 check(s) failed" \
    "${old_only[@]}" --depends 'libvirtual (>= 1.0)'
expect_output "a versioned provide meets a versioned dependency it satisfies" 0 \
    "Releases: old
ok - old: libversioned (>= 2.0): met by provider-versioned 3.0, which provides libversioned (= 3.0)" \
    "${old_only[@]}" --depends 'libversioned (>= 2.0)'
expect_output "a versioned provide does not meet a versioned dependency it does not satisfy" 1 \
    "Releases: old
FAIL - old: libversioned (>> 3.0): unmet: provider-versioned provides libversioned (= 3.0)
1 check(s) failed" \
    "${old_only[@]}" --depends 'libversioned (>> 3.0)'
expect_output "a versioned provide meets an unversioned dependency" 0 \
    "Releases: old
ok - old: libversioned: met by provider-versioned 3.0, which provides libversioned" \
    "${old_only[@]}" --depends 'libversioned'

expect_output "an alternative met by its second choice" 0 \
    "Releases: old, new, next
ok - old: libnew | libbase (>= 2.0): met by libbase 2.0-1
ok - new: libnew | libbase (>= 2.0): met by libnew 1.0
ok - next: libnew | libbase (>= 2.0): met by libbase 4.0" \
    "${made_up[@]}" --release old --depends 'libnew | libbase (>= 2.0)'
expect_output "an alternative none of whose choices is met" 1 \
    "Releases: old
FAIL - old: libnew (>= 1.0) | libbase (>= 2.1) | libgone: unmet: old has no package libnew and none provides it; old has libbase 2.0-1; old has no package libgone and none provides it
1 check(s) failed" \
    "${old_only[@]}" --depends 'libnew (>= 1.0) | libbase (>= 2.1) | libgone'
expect_output "every dependency of a line is checked" 1 \
    "Releases: old
ok - old: libbase: met by libbase 2.0-1
FAIL - old: libgone: unmet: old has no package libgone and none provides it
ok - old: libvirtual: met by provider-plain 1.0, which provides libvirtual
1 check(s) failed" \
    "${old_only[@]}" --depends 'libbase, libgone, libvirtual'

expect_output "a name the table was not made for fails, and says to make it again" 1 \
    "Releases: old
FAIL - old: libunknown (>= 1.0): its table ($scratch/old-only/old.txt) was not made for libunknown: run tests/package/releases/generate.py again with this package (see its header)
1 check(s) failed" \
    "${old_only[@]}" --depends 'libunknown (>= 1.0)'
expect_lines "an unknown name fails even beside a choice that is met" 1 \
    "FAIL - old: libbase \\| libunknown: its table .* was not made for libunknown: run .*generate.py again.*" \
    "${old_only[@]}" --depends 'libbase | libunknown'

expect_output "a release with no table fails and says so" 1 \
    "FAIL - no table for the release 'sid' in $tables (there are: old, new, next): add it with tests/package/releases/generate.py --release sid (see its header)" \
    "${made_up[@]}" --release sid --depends 'libbase'
# With no --release, the release is this machine's.
codename=$(sed -n 's/^VERSION_CODENAME=//p' /etc/os-release | tr -d '"')
expect_lines "the release is this machine's VERSION_CODENAME ($codename)" 1 \
    "FAIL - no table for the release '$codename' in .*" \
    "${made_up[@]}" --depends 'libbase'

while IFS='|' read -r why line; do
    expect_lines "a line dpkg would not read fails: $why" 1 \
        "FAIL - the dependencies cannot be read: .*" \
        "${made_up[@]}" --release next --depends "$line"
done <<'END'
no version|libbase (>= )
a relation of old|libbase (> 1.0)
an empty dependency|libbase, , libnew
a name in capitals|LibBase
no closing bracket|libbase (>= 1.0
END

# Read from a package: Pre-Depends as well as Depends, and the table of the
# package's architecture.
make_deb() {
    local architecture=$1 folder=$scratch/deb-$1
    mkdir -p "$folder/DEBIAN"
    cat >"$folder/DEBIAN/control" <<END
Package: made-up
Version: 1.0
Architecture: $architecture
Maintainer: Nobody <nobody@example.com>
Pre-Depends: libbase (>= 3.0)
Depends: libnew, libvirtual
Description: a package with dependencies only
END
    dpkg-deb --root-owner-group --build "$folder" "$scratch/made-up_$architecture.deb" >/dev/null
}
make_deb amd64
make_deb arm64
expect_output "a package's Pre-Depends and Depends" 1 \
    "Depends: libbase (>= 3.0), libnew, libvirtual
Releases: new, next
ok - new: libbase (>= 3.0): met by libbase 3.0-1
ok - new: libnew: met by libnew 1.0
FAIL - new: libvirtual: unmet: new has no package libvirtual and none provides it
ok - next: libbase (>= 3.0): met by libbase 4.0
FAIL - next: libnew: unmet: next has no package libnew and none provides it
FAIL - next: libvirtual: unmet: next has no package libvirtual and none provides it
3 check(s) failed" \
    "${made_up[@]}" --release new "$scratch/made-up_amd64.deb"
expect_lines "a package of another architecture than the tables' fails" 1 \
    "FAIL - new: its table is of the architecture 'amd64', the package of 'arm64'" \
    "${made_up[@]}" --release new "$scratch/made-up_arm64.deb"
expect_lines "a missing package fails" 1 \
    "FAIL - no package at $scratch/none.deb" \
    "${made_up[@]}" --release new "$scratch/none.deb"

# The kept tables: what Debian 12 and 13 are known to have, whatever their
# point releases bring. A package built on 13 asks for more than 12 has.
expect_lines "Debian 12 lacks glibc 2.38, Debian 13 has it" 1 \
    "Releases: bookworm, trixie
FAIL - bookworm: libc6 \\(>= 2\\.38\\): unmet: bookworm has libc6 2\\.36-.*
ok - trixie: libc6 \\(>= 2\\.38\\): met by libc6 2\\.4[1-9].*" \
    --release bookworm --depends 'libc6 (>= 2.38)'
expect_lines "on Debian 13, the t64 library meets a dependency on the old name" 0 \
    "Releases: trixie
ok - trixie: libqt6core6 \\(>= 6\\.8\\.2\\): met by libqt6core6t64 .*, which provides libqt6core6 \\(= 6\\.8\\.2.*\\)" \
    --release trixie --depends 'libqt6core6 (>= 6.8.2)'
expect_lines "Debian 12 has no t64 library" 1 \
    "FAIL - bookworm: libglib2\\.0-0t64 \\(>= 2\\.12\\.0\\): unmet: bookworm has no package libglib2\\.0-0t64 and none provides it" \
    --release bookworm --depends 'libglib2.0-0t64 (>= 2.12.0)'
expect_lines "a name the kept tables were not made for" 1 \
    "FAIL - bookworm: libpricory-none1: its table .*/releases/bookworm\\.txt\\) was not made for libpricory-none1: run tests/package/releases/generate.py again with this package \\(see its header\\)" \
    --release bookworm --depends 'libpricory-none1'

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
