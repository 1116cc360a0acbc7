#!/usr/bin/env bash
# Runs the headless game with the autoplay bot on one level and checks its level_end line.
#   autoplay.sh CHECK GAME CONTENT MAP LEVEL SEED [MODE]
# MODE is LevelMode (the default) or ZombieMode; the quota and the coin formula are the same.
# CHECK is one of
#   passed  - the level was passed (on the quota)
#   valid   - passed or game over; kills at most the quota; a pass pays
#             kills x 100 + headshots x 200 + seconds left x the level's coins per second
#   same    - as valid, and a second run of the same command prints the same line
#   watch   - with --bot-watch-ads: a valid line, where the videos may have paid the level's coins
#             a second time (a pass) or 1000 coins (a game over)
#   chain   - three levels in one run (--levels 3) through the end panels: three valid lines,
#             each level the next one after a pass and the same one again after a game over
#   afterdeath - four levels in one run (--levels 4) on a seed whose first level ends in the
#             player's death: the soldiers hit the player in every later level played at that
#             level again (a shop trip may send the bot to a lower level, where soldiers may
#             never reach it; those lines are only checked for their shape)
# Each run gets a fresh data folder (run-game.sh); the game's own log goes to standard error.
set -u
check=$1 game=$2 content=$3 map=$4 level=$5 seed=$6 mode=${7:-LevelMode}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

play() {
  "$here/run-game.sh" "$game" --content "$content" --headless --autoplay --map "$map" --mode "$mode" \
    --level "$level" --seed "$seed" "$@"
}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Soldiers a level of a map sends (and kills it takes).
quota() {
  local band
  if ((level <= 12)); then band=0; elif ((level <= 24)); then band=1; elif ((level <= 36)); then band=2
  elif ((level <= 48)); then band=3; elif ((level <= 60)); then band=4; else band=5; fi
  if [[ $map == Dust2 ]]; then echo $((5 + band)); else
    local small=(3 4 4 5 6 7)
    echo "${small[$band]}"
  fi
}

# Coins per second left on the clock: 1 up to level 5, one more every five levels, 11 from 51.
rate() {
  if ((level >= 51)); then echo 11; else echo $(((level + 4) / 5)); fi
}

field() { sed -E "s/.*\"$1\":\"?([^,\"}]*)\"?[,}].*/\1/" <<<"$line"; }

# Checks one level_end line ($line) of level $level.
check_line() {
  local shape='^\{"event":"level_end","map":"[A-Za-z0-9]+","mode":"(LevelMode|ZombieMode)","level":[0-9]+,"result":"(passed|game_over)","reason":"(quota|time_out|death)","kills":[0-9]+,"headshots":[0-9]+,"timeLeft":[0-9]+,"coins":-?[0-9]+,"balance":-?[0-9]+,"frames":[0-9]+\}$'
  [[ $line =~ $shape ]] || fail "the line does not have the level_end shape: $line"
  [[ $(field map) == "$map" && $(field level) == "$level" && $(field mode) == "$mode" ]] ||
    fail "the line is not for level $level of $map in $mode: $line"
  result=$(field result) reason=$(field reason) kills=$(field kills) headshots=$(field headshots)
  left=$(field timeLeft) coins=$(field coins)
  ((kills <= $(quota))) || fail "$kills kills is more than the quota of $(quota)"
  ((headshots <= kills)) || fail "more headshots ($headshots) than kills ($kills)"
  if [[ $result == passed ]]; then
    [[ $reason == quota ]] || fail "a pass for the reason '$reason'"
    ((kills == $(quota))) || fail "passed with $kills kills of a quota of $(quota)"
    local expected=$((kills * 100 + headshots * 200 + left * $(rate)))
    ((coins == expected || (videos && coins == 2 * expected))) ||
      fail "a pass paid $coins coins, not $kills x 100 + $headshots x 200 + $left x $(rate) = $expected"
  else
    [[ $reason == time_out || $reason == death ]] || fail "a game over for the reason '$reason'"
    ((coins == 0 || (videos && coins == 1000))) || fail "a game over paid $coins coins"
  fi
}

videos=0
if [[ $check == watch ]]; then
  videos=1
  out=$(play --bot-watch-ads)
  status=$?
  ((status == 0)) || fail "the game exited with status $status"
  line=$(grep '"event":"level_end"' <<<"$out")
  [[ -n $line ]] || fail "no level_end line"
  echo "$line"
  check_line
  exit 0
fi

if [[ $check == chain ]]; then
  out=$(play --levels 3)
  status=$?
  ((status == 0)) || fail "the game exited with status $status"
  mapfile -t lines < <(grep '"event":"level_end"' <<<"$out")
  ((${#lines[@]} == 3)) || fail "expected three level_end lines, got ${#lines[@]}: $out"
  for line in "${lines[@]}"; do
    echo "$line"
    check_line
    [[ $result == passed ]] && level=$((level + 1))
  done
  exit 0
fi

if [[ $check == afterdeath ]]; then
  out=$(play --levels 4 2>&1)
  status=$?
  ((status == 0)) || fail "the game exited with status $status"
  mapfile -t lines < <(grep '"event":"level_end"' <<<"$out")
  mapfile -t hits < <(grep -oE 'was hit [0-9]+ times' <<<"$out" | grep -oE '[0-9]+')
  ((${#lines[@]} == 4 && ${#hits[@]} == 4)) || fail "expected four levels with the bot's summary: $out"
  line=${lines[0]}
  check_line
  [[ $reason == death ]] || fail "the first level did not end in the player's death (seed $seed): $line"
  first=$level replays=0
  for i in 1 2 3; do
    line=${lines[$i]}
    echo "$line (hit ${hits[$i]} times)"
    level=$(field level)
    check_line
    ((level == first)) || continue
    ((hits[i] > 0)) || fail "no soldier hit the player in level $level after the death ending"
    replays=$((replays + 1))
  done
  ((replays > 0)) || fail "level $first was not played again after the death (seed $seed)"
  exit 0
fi

out=$(play)
status=$?
((status == 0)) || fail "the game exited with status $status"
lines=$(grep -c '"event":"level_end"' <<<"$out")
((lines == 1)) || fail "expected one level_end line, got $lines: $out"
line=$(grep '"event":"level_end"' <<<"$out")
echo "$line"
check_line

case $check in
  passed) [[ $result == passed ]] || fail "level $level of $map was not passed (seed $seed)" ;;
  valid) ;;
  same)
    again=$(play | grep '"event":"level_end"')
    [[ $again == "$line" ]] || fail "the same command printed another line: $again"
    ;;
  *) fail "unknown check '$check'" ;;
esac
exit 0
