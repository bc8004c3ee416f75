# shellcheck shell=bash
# What the package's check scripts share: a scratch folder removed at the
# end, "ok"/"FAIL" lines counted in $failures, and the tools a check cannot
# do without. Sourced, never run.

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
# These checks fail without their tools, they never skip.
need() {
    local tool=$1 package=$2
    command -v "$tool" >/dev/null ||
        { echo "FAIL - $tool is missing: install the Debian package $package"; exit 1; }
}
