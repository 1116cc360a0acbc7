#!/usr/bin/env bash
# A headless minute of the game: the services start, remote configuration is fetched and
# analytics lines are left in the data folder.
set -u
game=$1
content=$2
data=$(mktemp -d "${TMPDIR:-/tmp}/orlo-e2e-XXXXXX")
trap 'rm -rf "$data"' EXIT
log="$data/run.log"
"$game" --content "$content" --data-dir "$data" --headless --frames 3600 >"$log" 2>&1 || { cat "$log"; exit 1; }
fail=0
grep -q "RemoteConfig configured and ready!" "$log" || { echo "missing: RemoteConfig configured and ready!"; fail=1; }
grep -Eq "Fetch (completed successfully!|canceled\.|encountered an error\.|throttled)" "$log" || { echo "missing: a fetch outcome line"; fail=1; }
[[ -s "$data/analytics.jsonl" ]] || { echo "missing: analytics lines in the data folder"; fail=1; }
((fail == 0)) || cat "$log"
exit $fail
