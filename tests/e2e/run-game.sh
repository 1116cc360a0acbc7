#!/usr/bin/env bash
# Runs the game with a fresh data folder that is removed afterwards; exit status is the game's.
set -u
game=$1
shift
data=$(mktemp -d "${TMPDIR:-/tmp}/orlo-e2e-XXXXXX")
trap 'rm -rf "$data"' EXIT
"$game" --data-dir "$data" "$@"
