#!/usr/bin/env bash
# Renders a few frames of a battle offscreen and checks that a PNG screenshot was written.
set -u
game=$1
content=$2
data=$(mktemp -d "${TMPDIR:-/tmp}/orlo-e2e-XXXXXX")
trap 'rm -rf "$data"' EXIT
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$game" --content "$content" --data-dir "$data" \
    --map Dust2 --mode LevelMode --level 1 --seed 1 --frames 30 --screenshot "$data/shot.png" || exit 1
# A PNG starts with its eight-byte signature.
[[ "$(head -c 8 "$data/shot.png" | od -An -tx1 | tr -d ' \n')" == "89504e470d0a1a0a" ]] || {
    echo "no PNG screenshot was written"
    exit 1
}
