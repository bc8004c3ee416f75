#!/usr/bin/env python3
"""Whether the Debian package installs on the releases it is meant for.

    deb_releases.py [--release CODENAME] [--tables FOLDER] DEB
    deb_releases.py [--release CODENAME] [--tables FOLDER] --depends LINE

A package installs on the release it was built on and on the later ones, so
this checks the release of this machine (VERSION_CODENAME of /etc/os-release,
or CODENAME) and every later release that FOLDER has a table of (by default
releases/ beside this file): each of the package's Depends and Pre-Depends,
or of LINE, must be met there by a package of that name and a version that
satisfies it, or by a package that provides the name. A versioned provide
meets a versioned dependency when its version satisfies it; an unversioned
provide meets only an unversioned dependency, as with apt and dpkg.

What each release has comes from its table, made by releases/generate.py.
A name its table was not made for is a failure, since the table cannot tell
whether the release has it: generate.py must be run again with the package.

Prints "ok - ..." or "FAIL - ..." per dependency and release; exits 1 when
any failed, 2 when called wrongly.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
GENERATOR = os.path.join("tests", "package", "releases", "generate.py")

# dpkg --compare-versions takes these words; the symbols of Depends are
# mapped to them so that no shell or deprecated spelling is involved.
RELATIONS = {">=": "ge", "<=": "le", "=": "eq", ">>": "gt", "<<": "lt"}

# name, then an optional "(RELATION VERSION)". A ":any" or ":ARCH" after the
# name is a Multi-Arch qualifier: the name is still the package's.
RELATION_RE = re.compile(
    r"^(?P<name>[a-z0-9][a-z0-9+.-]*)(?::[a-z0-9-]+)?"
    r"(?:\s*\(\s*(?P<op>>=|<=|>>|<<|=)\s*(?P<version>[^\s()]+)\s*\))?$"
)


class Unreadable(Exception):
    """A relation line that is not of Debian's form."""


def parse_relations(line):
    """The groups of alternatives of a Depends-like line, each a list of
    (name, relation or None, version or None)."""
    groups = []
    for group_text in line.split(","):
        group_text = group_text.strip()
        if not group_text:
            if line.strip():
                raise Unreadable(f"an empty dependency in '{line}'")
            continue
        group = []
        for alternative in group_text.split("|"):
            alternative = " ".join(alternative.split())
            match = RELATION_RE.match(alternative)
            if not match:
                raise Unreadable(f"'{alternative}' is no dependency dpkg would read")
            group.append((match["name"], match["op"], match["version"]))
        groups.append(group)
    return groups


def format_relation(name, op, version):
    return f"{name} ({op} {version})" if op else name


def read_stanzas(text):
    """The stanzas of a Packages-like text, each a dict of its fields; a
    line that goes on with a space belongs to the field before it, and
    lines starting with '#' are comments."""
    stanzas = []
    fields = {}
    last = None
    for line in text.splitlines():
        if line.startswith("#"):
            continue
        if not line.strip():
            if fields:
                stanzas.append(fields)
            fields, last = {}, None
        elif line[0] in " \t":
            if last is None:
                raise Unreadable(f"a continued line with no field: '{line}'")
            fields[last] += "\n" + line.strip()
        else:
            key, sep, value = line.partition(":")
            if not sep:
                raise Unreadable(f"a line that is no field: '{line}'")
            last = key.strip()
            fields[last] = value.strip()
    if fields:
        stanzas.append(fields)
    return stanzas


class Release:
    """One release's table: its first stanza tells which release it is and
    which names it was made for, the others are packages."""

    def __init__(self, path):
        with open(path, encoding="utf-8") as table:
            stanzas = read_stanzas(table.read())
        if not stanzas or "Release" not in stanzas[0]:
            raise Unreadable(f"{path} does not start with a Release stanza")
        head = stanzas[0]
        self.path = path
        self.name = head["Release"]
        self.version = head.get("Version", "")
        self.architecture = head.get("Architecture", "")
        self.looked_up = {n.strip() for n in head.get("Looked-Up", "").split(",") if n.strip()}
        self.packages = {}  # name: its versions
        self.provides = {}  # name: (provider, its version, provided version or None)
        for stanza in stanzas[1:]:
            package, version = stanza["Package"], stanza["Version"]
            self.packages.setdefault(package, []).append(version)
            for group in parse_relations(stanza.get("Provides", "")):
                for name, op, provided in group:
                    if op not in (None, "="):
                        raise Unreadable(f"{path}: {package} provides {name} with '{op}'")
                    self.provides.setdefault(name, []).append((package, version, provided))

    def order(self):
        # Numbered releases by their number; one without a number yet
        # (testing) after them.
        major = self.version.split(".")[0]
        return (0, int(major), self.name) if major.isdigit() else (1, 0, self.name)


def satisfies(have, op, want):
    result = subprocess.run(["dpkg", "--compare-versions", have, RELATIONS[op], want],
                            check=False, capture_output=True, text=True)
    if result.returncode not in (0, 1):
        raise Unreadable(f"dpkg cannot compare '{have}' with '{want}': {result.stderr.strip()}")
    return result.returncode == 0


def meet(release, name, op, version):
    """(met, what meets it or why nothing does) for one alternative."""
    why = []
    for have in release.packages.get(name, []):
        if op is None or satisfies(have, op, version):
            return True, f"{name} {have}"
        why.append(f"{release.name} has {name} {have}")
    for provider, provider_version, provided in release.provides.get(name, []):
        if op is None:
            return True, f"{provider} {provider_version}, which provides {name}"
        if provided is None:
            why.append(f"{provider} provides {name} with no version")
        elif satisfies(provided, op, version):
            return True, f"{provider} {provider_version}, which provides {name} (= {provided})"
        else:
            why.append(f"{provider} provides {name} (= {provided})")
    if not why:
        why.append(f"{release.name} has no package {name} and none provides it")
    return False, "; ".join(why)


def check(releases, groups):
    """Prints a line per group and release; the number that failed."""
    failures = 0
    for release in releases:
        for group in groups:
            shown = " | ".join(format_relation(*alternative) for alternative in group)
            unknown = [name for name, _, _ in group if name not in release.looked_up]
            if unknown:
                print(f"FAIL - {release.name}: {shown}: its table ({release.path}) was not "
                      f"made for {', '.join(unknown)}: run {GENERATOR} again with this "
                      "package (see its header)")
                failures += 1
                continue
            reasons = []
            for alternative in group:
                met, what = meet(release, *alternative)
                if met:
                    print(f"ok - {release.name}: {shown}: met by {what}")
                    break
                reasons.append(what)
            else:
                print(f"FAIL - {release.name}: {shown}: unmet: {'; '.join(reasons)}")
                failures += 1
    return failures


def this_release():
    try:
        with open("/etc/os-release", encoding="utf-8") as os_release:
            for line in os_release:
                key, _, value = line.strip().partition("=")
                if key == "VERSION_CODENAME":
                    return value.strip("\"'")
    except OSError:
        pass
    return ""


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n", maxsplit=1)[0])
    parser.add_argument("--release", help="the release the package was built on "
                        "(default: this machine's VERSION_CODENAME)")
    parser.add_argument("--tables", default=os.path.join(HERE, "releases"),
                        help="the folder of the releases' tables")
    source = parser.add_mutually_exclusive_group(required=True)
    source.add_argument("deb", nargs="?", help="the Debian package")
    source.add_argument("--depends", help="a Depends line to check instead of a package's")
    args = parser.parse_args()

    for tool, package in (("dpkg", "dpkg"), ("dpkg-deb", "dpkg")):
        if not shutil.which(tool):
            print(f"FAIL - {tool} is missing: install the Debian package {package}")
            return 1

    try:
        releases = sorted((Release(os.path.join(args.tables, entry))
                           for entry in os.listdir(args.tables) if entry.endswith(".txt")),
                          key=Release.order)
    except (OSError, KeyError, Unreadable) as error:
        print(f"FAIL - the releases' tables in {args.tables} cannot be read: {error}")
        return 1
    names = [release.name for release in releases]
    built_on = args.release or this_release()
    if built_on not in names:
        print(f"FAIL - no table for the release '{built_on}' in {args.tables} (there are: "
              f"{', '.join(names) or 'none'}): add it with {GENERATOR} --release "
              f"{built_on or 'CODENAME'} (see its header)")
        return 1
    releases = releases[names.index(built_on):]

    failures = 0
    if args.deb:
        if not os.path.isfile(args.deb):
            print(f"FAIL - no package at {args.deb}")
            return 1
        line = []
        for field in ("Pre-Depends", "Depends"):
            result = subprocess.run(["dpkg-deb", "-f", args.deb, field],
                                    check=False, capture_output=True, text=True)
            if result.returncode != 0:
                print(f"FAIL - dpkg-deb reads {field} of {args.deb}: {result.stderr.strip()}")
                return 1
            if result.stdout.strip():
                line.append(result.stdout.strip())
        line = ", ".join(line)
        result = subprocess.run(["dpkg-deb", "-f", args.deb, "Architecture"],
                                check=False, capture_output=True, text=True)
        architecture = result.stdout.strip()
        for release in releases:
            if release.architecture != architecture:
                print(f"FAIL - {release.name}: its table is of the architecture "
                      f"'{release.architecture}', the package of '{architecture}'")
                failures += 1
        print(f"Depends: {line}")
    else:
        line = args.depends
    try:
        groups = parse_relations(line)
    except Unreadable as error:
        print(f"FAIL - the dependencies cannot be read: {error}")
        return 1
    if not groups:
        print("FAIL - there is no dependency to check")
        return 1
    print(f"Releases: {', '.join(release.name for release in releases)}")
    try:
        failures += check(releases, groups)
    except Unreadable as error:
        print(f"FAIL - {error}")
        return 1
    if failures:
        print(f"{failures} check(s) failed")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
