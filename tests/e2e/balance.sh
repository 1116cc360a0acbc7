#!/usr/bin/env bash
# The balance report on its smallest grid: one battle gives one CSV row with its result, a PNG
# page and the pass-rate table.
#   balance.sh TOOL GAME CONTENT
set -u
tool=$1 game=$2 content=$3
out=$(mktemp -d "${TMPDIR:-/tmp}/orlo-e2e-XXXXXX")
trap 'rm -rf "$out"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
"$tool" --game "$game" --content "$content" --seeds 1 --jobs 1 --maps Dust2 --modes LevelMode --levels 1 \
  --out "$out" >"$out/table" 2>"$out/log" || fail "the report failed: $(tail -3 "$out/log")"
[[ $(wc -l <"$out/balance.csv") -eq 2 ]] || fail "the CSV does not hold one battle: $(cat "$out/balance.csv")"
grep -qE '^Dust2,LevelMode,1,1,(passed|game_over),' "$out/balance.csv" || fail "the battle has no result: $(cat "$out/balance.csv")"
[[ "$(head -c 8 "$out/balance.png" | od -An -tx1 | tr -d ' \n')" == "89504e470d0a1a0a" ]] || fail "no PNG was written"
grep -qE '^Dust2 +LevelMode +[01]/1' "$out/table" || fail "no pass-rate table: $(cat "$out/table")"
grep -q '\[   1/1\]' "$out/log" || fail "no progress was shown"
echo "ok: $(tail -1 "$out/table")"
