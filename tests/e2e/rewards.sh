#!/usr/bin/env bash
# The daily reward and the house ads from "Home" against a loopback server that serves the time,
# remote configuration and the house-ad files: a first launch fetches the configuration; the
# second, with the bot through two levels, claims day 1 (499 coins) and sees a house icon ad on
# an end panel (an analytics line says so); a third the same server day claims nothing.
set -u
game=$1
content=$2
server=$3
seed=${4:-3}
data=$(mktemp -d "${TMPDIR:-/tmp}/orlo-e2e-XXXXXX")
fifo="$data/server.in"
mkfifo "$fifo"
"$server" <"$fifo" >"$data/server.out" 2>&1 &
server_pid=$!
exec 3>"$fifo"  # the server runs until this closes
trap 'exec 3>&-; wait "$server_pid" 2>/dev/null; rm -rf "$data"' EXIT
for _ in $(seq 50); do grep -q '^port ' "$data/server.out" 2>/dev/null && break; sleep 0.1; done
port=$(awk '/^port /{print $2}' "$data/server.out")
[[ -n "$port" ]] || { echo "the loopback server did not start"; cat "$data/server.out"; exit 1; }
remote="http://127.0.0.1:$port/remote.json"
folder="$data/game"

fail=0
# Headless frames run as fast as they can: a busy machine may need more than one short launch
# before the fetch has answered.
for _ in 1 2 3 4 5; do
    "$game" --content "$content" --data-dir "$folder" --headless --frames 3000 --remote-config "$remote" >"$data/run0.log" 2>&1 \
        || { echo "first launch failed"; cat "$data/run0.log"; exit 1; }
    grep -q "Fetch completed successfully!" "$data/run0.log" && break
done
grep -q "Fetch completed successfully!" "$data/run0.log" || { echo "missing: the first launch's fetch"; fail=1; }

"$game" --content "$content" --data-dir "$folder" --headless --autoplay --levels 2 --seed "$seed" --remote-config "$remote" \
    >"$data/run1.out" 2>"$data/run1.log" || { echo "second launch failed"; cat "$data/run1.out" "$data/run1.log"; exit 1; }
grep -q '"event":"daily_reward","day":1,"coins":499' "$data/run1.out" || { echo "missing: day 1 claimed for 499 coins"; fail=1; }
[[ $(grep -c '"event":"level_end"' "$data/run1.out") -eq 2 ]] || { echo "missing: two level_end lines"; fail=1; }
grep -q '"event":"my_house_ad_impression","params":{"my_ad_kind":"icon"' "$folder/analytics.jsonl" \
    || { echo "missing: a house icon ad impression"; fail=1; }

"$game" --content "$content" --data-dir "$folder" --headless --autoplay --levels 1 --seed "$seed" --remote-config "$remote" \
    >"$data/run2.out" 2>"$data/run2.log" || { echo "third launch failed"; cat "$data/run2.out" "$data/run2.log"; exit 1; }
grep -q '"event":"daily_reward","day":0,"coins":0' "$data/run2.out" || { echo "missing: nothing claimed the same day"; fail=1; }

((fail == 0)) || { cat "$data/run1.out" "$data/run2.out"; tail -40 "$data/run1.log"; }
exit $fail
