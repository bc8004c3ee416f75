#!/bin/sh
# The strip program of the Debian package's build: strips a program as
# Debian's own packaging tools do.
exec strip --remove-section=.comment --remove-section=.note "$@"
