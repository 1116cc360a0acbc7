#!/usr/bin/env bash
# Renders the home menu offscreen after the start-up screen (home, map or shop) and checks that
# the PNG written is a real picture: the PNG signature, the window's size in its header, and far
# more detail than a blank or single-colour frame compresses to.
#   home-screenshot.sh GAME CONTENT home|map|shop
set -u
game=$1 content=$2 screen=$3
data=$(mktemp -d "${TMPDIR:-/tmp}/orlo-e2e-XXXXXX")
trap 'rm -rf "$data"' EXIT
tab=()
[[ $screen != home ]] && tab=(--home-tab "$screen")
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$game" --content "$content" --data-dir "$data" --seed 1 \
    --frames 240 "${tab[@]}" --screenshot "$data/shot.png" 2>"$data/log" || { tail -5 "$data/log"; exit 1; }
grep -q "started in scene 'Home'" "$data/log" || { echo "the run did not start at home"; exit 1; }
png=$data/shot.png
[[ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" == "89504e470d0a1a0a" ]] || { echo "no PNG was written"; exit 1; }
# IHDR: width and height, big-endian, at bytes 16 to 23.
read -r w h < <(od -An -tu1 -j16 -N8 "$png" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
((w >= 640 && h >= 360)) || { echo "the picture is ${w}x${h}"; exit 1; }
size=$(stat -c %s "$png")
# A frame of one colour compresses to a few kilobytes; the menu over its 3D backdrop to hundreds.
((size > 100000)) || { echo "the ${w}x${h} picture holds only $size bytes: blank?"; exit 1; }
echo "ok: ${w}x${h}, $size bytes"
