#!/usr/bin/env python3
"""Makes the tables of what each Debian release has, which
tests/package/deb_releases.py checks the package's dependencies against.

    python3 tests/package/releases/generate.py [--mirror URL] [--release CODENAME]... DEB...

For each release (by default bookworm and trixie), downloads the list of
its packages (dists/CODENAME/main/binary-ARCH/Packages.xz, ARCH being the
packages') and writes CODENAME.txt beside this file with the name, version
and Provides of every package whose name, or a name it provides, is one
that a dependency of a DEB names. The first stanza records the release and
the names looked up, so that a name the release lacks is told from one the
table was not made for.

Run it again whenever the package's Depends change (a library added, a
build on another release), with the package as built on each release it
is built on: the one built on Debian 12, which is shipped, and the one
built on Debian 13:

    bash scripts/package.sh --deb-only
    python3 tests/package/releases/generate.py build/packages/pricory_*_amd64.deb \\
        DEB-BUILT-ON-DEBIAN-13

and, for a new release, with --release for each release to make a table
of (the tables of the others stay as they are). It needs python3 and
dpkg-deb, and reaches the Debian archive: the first of this machine's apt
sources that carries a release by its plain name, unless --mirror names
one.
"""

import argparse
import glob
import lzma
import os
import subprocess
import sys
import tempfile
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
# The checker's own reading of relations and stanzas, so that both read
# them alike; no bytecode of it is left in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(HERE))
from deb_releases import parse_relations, read_stanzas  # noqa: E402

DEFAULT_RELEASES = ["bookworm", "trixie"]


def apt_mirror():
    """The URI of the first apt source with a suite that is a release's
    plain name (not -security or -updates), from the deb822 .sources files
    and the one-line sources.list files."""
    paths = ["/etc/apt/sources.list"] + sorted(glob.glob("/etc/apt/sources.list.d/*.list")) \
        + sorted(glob.glob("/etc/apt/sources.list.d/*.sources"))
    for path in paths:
        try:
            with open(path, encoding="utf-8") as sources:
                text = sources.read()
        except OSError:
            continue
        if path.endswith(".sources"):
            for stanza in read_stanzas(text):
                suites = stanza.get("Suites", "").split()
                if "deb" in stanza.get("Types", "").split() and any("-" not in s for s in suites):
                    return stanza.get("URIs", "").split()[0]
        else:
            for line in text.splitlines():
                words = [w for w in line.split("#")[0].split() if not w.startswith("[")]
                if len(words) >= 3 and words[0] == "deb" and "-" not in words[2]:
                    return words[1]
    return None


def deb_field(deb, field):
    return subprocess.run(["dpkg-deb", "-f", deb, field], check=True,
                          capture_output=True, text=True).stdout.strip()


def download(url):
    print(f"downloading {url}", file=sys.stderr)
    with urllib.request.urlopen(url, timeout=120) as answer:
        return answer.read()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n", maxsplit=1)[0])
    parser.add_argument("--mirror", help="the Debian archive (default: from apt's sources)")
    parser.add_argument("--release", action="append", dest="releases",
                        help=f"a release to make a table of (default: {' '.join(DEFAULT_RELEASES)})")
    parser.add_argument("--out", default=HERE, help="the folder of the tables")
    parser.add_argument("debs", nargs="+", metavar="DEB")
    args = parser.parse_args()

    names = set()
    architectures = set()
    for deb in args.debs:
        architectures.add(deb_field(deb, "Architecture"))
        for field in ("Pre-Depends", "Depends"):
            for group in parse_relations(deb_field(deb, field)):
                names.update(name for name, _, _ in group)
    if len(architectures) != 1:
        parser.error(f"the packages are of several architectures: {', '.join(architectures)}")
    architecture = architectures.pop()
    mirror = (args.mirror or apt_mirror() or "").rstrip("/")
    if not mirror:
        parser.error("no Debian archive among apt's sources: name one with --mirror")

    for release in args.releases or DEFAULT_RELEASES:
        head = read_stanzas(download(f"{mirror}/dists/{release}/Release").decode())[0]
        packages = read_stanzas(lzma.decompress(download(
            f"{mirror}/dists/{release}/main/binary-{architecture}/Packages.xz")).decode())
        kept = []
        for stanza in packages:
            provided = {name for group in parse_relations(stanza.get("Provides", ""))
                        for name, _, _ in group}
            if stanza["Package"] in names or provided & names:
                kept.append(stanza)
        kept.sort(key=lambda stanza: (stanza["Package"], stanza["Version"]))

        lines = [
            f"# What Debian {head.get('Version', '')} ({release}) has of the packages that",
            "# the Depends of the Debian package name, for tests/package/deb_releases.py.",
            "# Made by tests/package/releases/generate.py: run it again when the",
            "# Depends change (its header says how), never edit this by hand.",
            "",
            f"Release: {release}",
            f"Version: {head.get('Version', '')}",
            f"Date: {head.get('Date', '')}",
            f"Architecture: {architecture}",
            f"Looked-Up: {', '.join(sorted(names))}",
        ]
        for stanza in kept:
            lines += ["", f"Package: {stanza['Package']}", f"Version: {stanza['Version']}"]
            if stanza.get("Provides"):
                lines.append(f"Provides: {' '.join(stanza['Provides'].split())}")
        os.makedirs(args.out, exist_ok=True)
        path = os.path.join(args.out, f"{release}.txt")
        # A table is replaced whole or not at all.
        with tempfile.NamedTemporaryFile("w", encoding="utf-8", dir=args.out,
                                         delete=False) as table:
            table.write("\n".join(lines) + "\n")
        os.chmod(table.name, 0o644)
        os.replace(table.name, path)
        print(f"{path}: {len(kept)} packages")
    return 0


if __name__ == "__main__":
    sys.exit(main())
