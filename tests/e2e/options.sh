#!/usr/bin/env bash
# The command line as a person meets it: the exit statuses the README promises, the default
# content folder beside the program, a log whose details wait for -v, and --help saying what
# the README says.
#   options.sh GAME README
set -u
game=$1 readme=$2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# expect STATUS WHAT ARGS...: runs the game (fresh data folder) and checks its exit status.
expect() {
  local want=$1 what=$2
  shift 2
  "$here/run-game.sh" "$game" "$@" >/dev/null 2>&1
  local got=$?
  ((got == want)) || fail "$what: exit status $got, not $want (args: $*)"
}

expect 2 "a --content folder that does not exist" --content /nonexistent/content --headless --frames 1
expect 2 "--levels without --autoplay" --levels 3 --headless --frames 1
for seed in -1 18446744073709551616 99999999999999999999999 1.5 0x10 ""; do
  expect 2 "the seed '$seed'" --seed "$seed" --headless --frames 1
done
expect 0 "the largest seed" --seed 18446744073709551615 --headless --frames 1
expect 1 "a frame budget that ends before the bot's levels" --headless --autoplay --map Dust2 --frames 10

# From a working folder with no content in it, the program finds the content beside itself.
elsewhere=$(mktemp -d "${TMPDIR:-/tmp}/orlo-e2e-cwd-XXXXXX")
trap 'rm -rf "$elsewhere"' EXIT
(cd "$elsewhere" && env -u ORLO_CONTENT_DIR "$here/run-game.sh" "$game" --headless --frames 30 >/dev/null 2>&1) ||
  fail "the game did not run from another working folder with its default content"

# A level's log at information level says what happened, not every hit; -v adds the details.
quiet=$("$here/run-game.sh" "$game" --headless --autoplay --map Dust2 --level 12 --seed 1 2>&1 >/dev/null)
grep -qE '^\[info\] (TryDamage|QX_Bullet|a$)' <<<"$quiet" && fail "hit details at information level: $(grep -cE '^\[info\] (TryDamage|QX_Bullet)' <<<"$quiet") lines"
grep -q '^\[info\] autoplay: level 12 started' <<<"$quiet" || fail "the information lines do not say the level started"
verbose=$("$here/run-game.sh" "$game" --headless --autoplay --map Dust2 --level 12 --seed 1 -v 2>&1 >/dev/null)
grep -q '^\[debug\] TryDamage' <<<"$verbose" || fail "-v does not show the hit details"

help=$("$game" --help)
for text in "sounds kept in time with no device and no mixing" "beside the program"; do
  grep -qF "$text" <<<"$help" || fail "--help does not say '$text'"
  grep -qF "$text" "$readme" || fail "the README does not say '$text'"
done
grep -qF -- "--verbose" "$readme" || fail "the README does not list -v, --verbose"
exit 0
