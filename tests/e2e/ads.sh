#!/usr/bin/env bash
# Full-screen ads in headless bot runs, seen from outside the game.
#   ads.sh CHECK GAME CONTENT
# CHECK is one of
#   pause     - a full-screen ad pauses the battle: the same level with a revival video ten
#               seconds longer ends with the same line, only 600 frames later
#   interval  - the wall clock goes with the frames: a bot run of six levels meets the
#               interstitial interval and shows an interstitial, no sooner than 120 s of play
#               after the session started
# Each run gets a fresh data folder; the game's own log goes to standard error.
set -u
check=$1 game=$2 content=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/orlo-e2e-XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Test ad network settings whose rewarded videos last $1 seconds.
ads_file() {
  cat >"$work/ads-$1.json" <<EOF
{
  "firstNetwork": { "initSeconds": 1.0 },
  "secondNetwork": { "initSeconds": 0.5 },
  "formats": {
    "banner": { "fill": 1.0, "latencySeconds": 0.8 },
    "interstitial": { "fill": 1.0, "latencySeconds": 1.5, "lengthSeconds": 5, "closeAfterSeconds": 5 },
    "rewarded": { "fill": 1.0, "latencySeconds": 2.0, "lengthSeconds": $1, "closeAfterSeconds": 0 }
  },
  "units": { "video": { "format": "interstitial" }, "rewardedVideo": { "format": "rewarded" } }
}
EOF
  echo "$work/ads-$1.json"
}

# Runs the game with a fresh data folder $work/data; prints its standard output.
run() {
  rm -rf "$work/data"
  mkdir "$work/data"
  "$game" --content "$content" --data-dir "$work/data" --headless --autoplay "$@"
}

field() { sed -E "s/.*\"$1\":\"?([^,\"}]*)\"?[,}].*/\1/" <<<"$2"; }

# Seconds since the epoch of the first analytics line with $1 in it.
event_time() {
  local line
  line=$(grep -m1 -- "$1" "$work/data/analytics.jsonl") || return 1
  date -u -d "$(field time "$line")" +%s.%N
}

case $check in
  pause)
    # A level in which the bot dies and watches the revival video, on the first seed that has one.
    short=$(ads_file 15) long=$(ads_file 25)
    for seed in 1 2 3 4 5 6 7 8 9 10; do
      first=$(run --map Dust2 --mode LevelMode --level 61 --bot-watch-ads --seed "$seed" --ads "$short" |
        grep '"event":"level_end"') || fail "seed $seed: no level_end line"
      grep -q '"my_ad_placement":"GameOverReborn"' "$work/data/analytics.jsonl" || continue
      second=$(run --map Dust2 --mode LevelMode --level 61 --bot-watch-ads --seed "$seed" --ads "$long" |
        grep '"event":"level_end"') || fail "seed $seed: no level_end line with the longer video"
      echo "$first"
      echo "$second"
      [[ ${first%,\"frames\"*} == "${second%,\"frames\"*}" ]] ||
        fail "seed $seed: the battle went on behind the video: the lines differ"
      frames=$(($(field frames "$second") - $(field frames "$first")))
      ((frames == 600)) || fail "seed $seed: a video 10 s longer made the level $frames frames longer, not 600"
      exit 0
    done
    fail "no seed from 1 to 10 had the bot watch a revival video on Dust2 level 61"
    ;;
  interval)
    out=$(run --levels 6 --seed 1) || fail "the game exited with status $?"
    lines=$(grep -c '"event":"level_end"' <<<"$out")
    ((lines == 6)) || fail "expected six level_end lines, got $lines"
    start=$(event_time '"session_start"') || fail "no session_start line in the analytics"
    shown=$(event_time '"my_is_reward":"False"') || fail "no interstitial was shown in six levels"
    awk -v a="$start" -v b="$shown" 'BEGIN { exit !(b - a >= 120) }' ||
      fail "the interstitial came $(awk -v a="$start" -v b="$shown" 'BEGIN { print b - a }') s into the session"
    echo "an interstitial $(awk -v a="$start" -v b="$shown" 'BEGIN { printf "%.1f", b - a }') s into the session"
    exit 0
    ;;
  *) fail "unknown check '$check'" ;;
esac
