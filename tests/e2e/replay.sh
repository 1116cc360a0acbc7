#!/usr/bin/env bash
# Records a bot battle headless and replays it: the replay ends in the recorded state hash; a
# recording with one input moved differs and names the tick where it first did; a cut or foreign
# file is refused with exit status 2.
#   replay.sh GAME CONTENT
set -u
game=$1 content=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/orlo-e2e-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
run() { "$game" --content "$content" --data-dir "$work/data" --headless "$@" 2>>"$work/log"; }
hash_of() { grep '"event":"state_hash"' | tail -1 | sed 's/.*"hash":"\([0-9a-f]*\)".*/\1/'; }

run --autoplay --map Dust2 --mode LevelMode --level 13 --seed 3 --record "$work/r.txt" >"$work/record.out" \
  || fail "the recorded run failed: $(tail -3 "$work/log")"
grep -q '"event":"level_end"' "$work/record.out" || fail "the recorded battle printed no level_end line"
recorded=$(hash_of <"$work/record.out")
[[ -n $recorded ]] || fail "the recorded run printed no state hash"

run --replay "$work/r.txt" >"$work/replay.out" || fail "the replay failed: $(tail -3 "$work/log")"
[[ $(hash_of <"$work/replay.out") == "$recorded" ]] || fail "the replay ended in another state: $(cat "$work/replay.out")"
grep -q '"same":true' "$work/replay.out" || fail "the replay did not report itself the same"

# Move the first stick touch (a finger's Moved event) a little: the battle goes otherwise.
line=$(grep -n '^f [0-9]* 1 ' "$work/r.txt" | head -1 | cut -d: -f1)
[[ -n $line ]] || fail "the recording holds no touch moves"
tick=$(head -n "$line" "$work/r.txt" | grep -c '^h ')
tick=$((tick + 1))
awk -v n="$line" 'NR == n { $4 = $4 + 40 } { print }' "$work/r.txt" >"$work/changed.txt"
run --replay "$work/changed.txt" >"$work/changed.out"
status=$?
((status == 1)) || fail "a changed recording replayed with status $status"
grep -q "first differs from the recording at tick $tick " "$work/log" \
  || fail "the difference was not named at tick $tick: $(grep 'differs' "$work/log")"

# Cut mid-line, cut at a line end (no end line), a foreign file, an empty one: all refused.
size=$(stat -c %s "$work/r.txt")
head -c $((size / 2)) "$work/r.txt" >"$work/cut.txt"
head -n 200 "$work/r.txt" >"$work/cutline.txt"
printf 'PNG\r\n' >"$work/foreign.txt"
: >"$work/empty.txt"
for bad in cut cutline foreign empty missing; do
  : >"$work/log"
  run --replay "$work/$bad.txt" >/dev/null
  status=$?
  ((status == 2)) || fail "the $bad file was replayed with status $status"
  grep -q '\[error\] replay: ' "$work/log" || fail "the $bad file was refused without a message"
  case $bad in
    cut | cutline) grep -q "truncated" "$work/log" || fail "the $bad file is not called truncated: $(cat "$work/log")" ;;
    foreign) grep -q "not a recording" "$work/log" || fail "the foreign file is not called foreign: $(cat "$work/log")" ;;
  esac
done
echo "ok: replay hash $recorded; a change differs at tick $tick; cut and foreign files refused"
