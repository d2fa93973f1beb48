#!/bin/sh
# Stands in for a tool a test runs under when the machine lacks it: the test fails and says why.
echo "$1 is missing: install the Debian package $2 (scripts/deps installs it)" >&2
exit 1
