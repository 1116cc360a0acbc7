#!/usr/bin/env bash
# The timedemo: the bot's level-61 battle on each map is recorded headless, then replayed
# offscreen with every tick drawn as fast as the machine allows. Appends two figures per map,
# {"figure":"timedemo_frame_ms_median","map":"Dust2","value":…,"unit":"ms"} and the same for
# timedemo_frame_ms_p99, to the file named by ORLO_FIGURES_FILE (or prints them).
#   timedemo.sh GAME CONTENT
set -euo pipefail
game=$1 content=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/orlo-timedemo-XXXXXX")
trap 'rm -rf "$work"' EXIT
out=${ORLO_FIGURES_FILE:-/dev/stdout}
field() { sed -n "s/.*\"$1\":\\([0-9.]*\\).*/\\1/p"; }
for map in Dust2 IceWorld Awp; do
  "$game" --content "$content" --data-dir "$work/data" --headless --autoplay --map "$map" --level 61 --seed 1 \
    --record "$work/$map.txt" >/dev/null 2>>"$work/log" || { tail -5 "$work/log" >&2; exit 1; }
  line=$(SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$game" --content "$content" --timedemo "$work/$map.txt" \
    2>>"$work/log" | grep '"event":"timedemo"') || { tail -5 "$work/log" >&2; exit 1; }
  echo "timedemo $map: $line" >&2
  for q in median p99; do
    printf '{"figure":"timedemo_frame_ms_%s","map":"%s","value":%s,"unit":"ms"}\n' "$q" "$map" \
      "$(field "frame_ms_$q" <<<"$line")" >>"$out"
  done
done
