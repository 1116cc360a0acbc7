#!/usr/bin/env bash
# The game started at home, with the autoplay bot choosing its levels through the menu, twice on
# the same data folder.
#   home.sh CHECK GAME CONTENT SEED
# CHECK is one of
#   menu    - the first run starts in "Home" and prints three level_end lines on Dust2 in
#             LevelMode, the first at level 1, each the next after a pass and the same after a
#             game over; the second run plays the level after the highest one passed, and its
#             balance goes on from the first run's (shop lines included)
#   restart - what one run leaves (the sound the bot set, the highest level, the bullets) is what
#             the next run reads when it starts
set -u
check=$1 game=$2 content=$3 seed=$4
data=$(mktemp -d "${TMPDIR:-/tmp}/orlo-e2e-XXXXXX")
trap 'rm -rf "$data"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
field() { sed -E "s/.*\"$1\":\"?([^,\"}]*)\"?[,}].*/\1/" <<<"$2"; }

play() {  # play LOG LEVELS SEED
  "$game" --content "$content" --data-dir "$data" --headless --autoplay --levels "$2" --seed "$3" \
    >"$data/$1.out" 2>"$data/$1.log" || fail "run $1 exited with status $?: $(tail -5 "$data/$1.log")"
}

case $check in
  menu)
    play first 3 "$seed"
    grep -q "started in scene 'Home'" "$data/first.log" || fail "the first run did not start at home"
    mapfile -t lines < <(grep '"event":"level_end"' "$data/first.out")
    ((${#lines[@]} == 3)) || fail "expected 3 level_end lines, got ${#lines[@]}: $(cat "$data/first.out")"
    want=1
    for line in "${lines[@]}"; do
      [[ $(field map "$line") == Dust2 && $(field mode "$line") == LevelMode ]] || fail "not Dust2 in LevelMode: $line"
      [[ $(field level "$line") == "$want" ]] || fail "expected level $want: $line"
      [[ $(field result "$line") == passed ]] && want=$((want + 1))
    done
    balance=$(field balance "${lines[2]}")
    play second 1 $((seed + 1))
    grep -q "started in scene 'Home'" "$data/second.log" || fail "the second run did not start at home"
    while read -r line; do
      if [[ $line == *'"event":"shop"'* ]]; then
        [[ $line =~ ^\{\"event\":\"shop\",\"weapon\":\"W0[1-7][A-Za-z0-9]+\",\"action\":\"(buy|trial|ammo)\",\"coins\":-?[0-9]+,\"balance\":[0-9]+\}$ ]] ||
          fail "a malformed shop line: $line"
        balance=$((balance + $(field coins "$line")))
        [[ $(field balance "$line") == "$balance" ]] || fail "the shop line does not follow the balance $balance: $line"
      elif [[ $line == *'"event":"level_end"'* ]]; then
        [[ $(field level "$line") == "$want" ]] || fail "the second run should start at level $want: $line"
        balance=$((balance + $(field coins "$line")))
        [[ $(field balance "$line") == "$balance" ]] || fail "the balance did not carry over ($balance expected): $line"
      fi
    done <"$data/second.out"
    grep -q '"event":"level_end"' "$data/second.out" || fail "the second run printed no level_end line"
    ;;
  restart)
    play first 1 "$seed"
    left=$(sed -n 's/.*autoplay: saved game at the end: //p' "$data/first.log")
    [[ -n $left ]] || fail "the first run did not say what it left"
    [[ $left == *"sound 0.82"* ]] || fail "the bot's sound setting is not in what the first run left: $left"
    [[ $left != *"bullets 99 120 "* ]] || fail "the first run left the initial bullets: $left"
    play second 1 $((seed + 1))
    read=$(sed -n 's/.*saved game read: //p' "$data/second.log" | head -1)
    [[ $read == "$left" ]] || fail "the second run read '$read', the first left '$left'"
    ;;
  *) fail "unknown check $check" ;;
esac
echo "ok"
