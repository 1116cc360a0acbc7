#!/usr/bin/env bash
# Crash injection over the store files of a short autoplay run.
#   walk.sh CHECK GAME CONTENT INJECTOR CHECKER
# CHECK is one of
#   self     the injector on a shell's own writes: each mode does what it says
#   sample   every call on the coin store (secure.db, its journals, secure.key) and every
#            STRIDE-th store call of the run (ORLO_CRASH_STRIDE, default chosen so that about 25
#            are tried), in each kill mode and as a single failed call; a sanitized build tries
#            only about 12 calls, by stride
#   full     every store call, in each kill mode and as a single failed call (the whole walk;
#            a few minutes with ORLO_JOBS=4)
#   failing  a disk that fails (ENOSPC, EIO) from some call on, to the end of the run
# The run: three levels of Dust2 from a new profile, seed 3: coins are earned at each level end
# and spent in the shop, so the balance is written four times.
# A run is first played whole, with the injector only counting: that gives the store calls and
# the balances in the order they were saved. Then, for each call tried and each mode (kill before
# the call, after it, or half-way through a write), a new data folder, the run until the kill,
# and the checks:
#   - the stores check out (orlo_store_check on a copy: SQLite's full integrity check, and the
#     game's own load logs no warning or error);
#   - the balance is the last one the game logged as saved ("coin balance saved: N"), or the
#     one it was saving when it died; lower is a lost coin, anything else an invented one;
#   - the lifetime kill and headshot counters (saved at each one, through the preference store's
#     change log) are at least those of the levels the run finished before it died, and at most
#     those of the whole run; lower is a lost count, higher an invented one;
#   - the game starts again on the folder and ends a short run with status 0 and a clean log.
# A single failed call (EIO at odd calls, ENOSPC at even ones) is checked the same way after the
# run, which must end with status 0, against the run's own last saved balance.
# The last line is a JSON summary: kill points and failed calls tried, corrupt stores, lost and
# invented coins, lost and invented counts, the run time. Exit status 1 when a check failed.
set -u
check=$1 game=$(realpath "$2") content=$(realpath "$3") injector=$(realpath "$4") checker=$(realpath "$5")
jobs=${ORLO_CRASH_JOBS:-${ORLO_JOBS:-4}}
((jobs > 0)) || jobs=1

work=$(mktemp -d "${TMPDIR:-/tmp}/orlo-crash-XXXXXX")
trap 'rm -rf "$work"' EXIT
start=$SECONDS

# The store files: the databases with their journals, the save file, the key and the temporary
# files they are replaced through.
export ORLO_FAULT_FILES='secure.db:secure.db-wal:secure.db-journal:prefs.db:prefs.db-wal:prefs.db-journal:prefs.db-changes:save.json:.save.json.tmp-*:secure.key:.secure.key.tmp-*'

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# A sanitized game (scripts/sanitize.sh) runs several times slower, and its runtime must accept
# a library loaded ahead of it.
sanitized=0
if ldd "$game" 2>/dev/null | grep -q libasan; then
  sanitized=1
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
fi

# The run under test, on data folder $1, with the injector loaded; more arguments go to the game.
play() {
  local data=$1
  shift
  LD_PRELOAD="$injector${LD_PRELOAD:+:$LD_PRELOAD}" "$game" --content "$content" --data-dir "$data" --headless --autoplay \
    --map Dust2 --mode LevelMode --level 1 --levels 3 --seed 3 "$@"
}

# Balances the game logged as saved, one a line, from log file $1.
saved_balances() { sed -nE 's/.*coin balance saved: (-?[0-9]+)$/\1/p' "$1"; }

# The balances of the coin writes that failed, one a line, from log file $1.
failed_balances() {
  sed -nE 's/.*\] (-?[0-9]+) coins could not be saved; the balance stays (-?[0-9]+) .*/\1 \2/p' "$1" |
    while read -r count stays; do echo $((count + stays)); done
}

# Lines of a log ($1) that are store problems: the warnings and errors that name a file of the
# data folder ($2, when given) or a store (unreachable network time and such are no concern here).
problems() {
  if (($# > 1)); then
    grep -E '^\[(warning|error)\]' "$1" | grep -F -e "$2" -e store -e coins
  else
    grep -E '^\[(warning|error)\]' "$1"
  fi
}

if [[ $check == self ]]; then
  dir=$work/self
  mkdir -p "$dir"
  cd "$dir" || exit 1
  inject() { LD_PRELOAD=$injector ORLO_FAULT_AT=$1 ORLO_FAULT_MODE=$2 ORLO_FAULT_TRACE=$dir/trace "${@:3}"; }
  # write: eio fails it (cat reports it), the file stays empty.
  inject 1 eio sh -c 'printf abcdefgh | cat > save.json' 2>/dev/null && fail "a write failed with EIO reported success"
  [[ -f save.json && ! -s save.json ]] || fail "a failed write put bytes in the file"
  # the kill modes on the same write; the status of a process killed by SIGKILL is 137.
  inject 1 kill-before sh -c 'printf abcdefgh > save.json'
  (($? == 137)) || fail "kill-before did not kill the process"
  [[ ! -s save.json ]] || fail "kill-before let the write through"
  inject 1 half sh -c 'printf abcdefgh > save.json'
  (($? == 137)) || fail "half did not kill the process"
  [[ $(cat save.json) == abcd ]] || fail "half wrote '$(cat save.json)', not the first half 'abcd'"
  inject 1 kill-after sh -c 'printf abcdefgh > save.json'
  (($? == 137)) || fail "kill-after did not kill the process"
  [[ $(cat save.json) == abcdefgh ]] || fail "kill-after did not let the write through"
  # the count: a file of another name is not counted, and the second call of the process is
  # the one that dies.
  rm -f trace
  inject 2 kill-before sh -c 'printf 1 > other; printf 1 > prefs.db; printf 2 > save.json; printf 3 > prefs.db'
  (($? == 137)) || fail "the second store call did not kill the process"
  [[ $(cat prefs.db) == 1 && ! -s save.json ]] || fail "the calls before the second ran, or the second did"
  [[ $(tr '\n' ' ' <trace) == '1 write prefs.db 1 2 write save.json 1 ' ]] || fail "the trace reads '$(tr '\n' ' ' <trace)'"
  # a rename onto a store file counts too (mv renames in a process of its own).
  rm -f trace
  inject 1 kill-before mv other secure.key
  (($? == 137)) || fail "the rename onto secure.key did not kill the process"
  [[ -f other && ! -f secure.key ]] || fail "the rename onto secure.key ran although it was to be killed before"
  [[ $(cat trace) == '1 rename secure.key' ]] || fail "the trace of the rename reads '$(cat trace)'"
  # cutting a file short counts too (truncate opens the file and calls ftruncate).
  rm -f trace
  printf abcdefgh >prefs.db-changes
  inject 1 kill-before truncate -s 2 prefs.db-changes
  (($? == 137)) || fail "the ftruncate of prefs.db-changes did not kill the process"
  [[ $(cat prefs.db-changes) == abcdefgh ]] || fail "the ftruncate ran although it was to be killed before"
  [[ $(cat trace) == '1 ftruncate prefs.db-changes 2' ]] || fail "the trace of the ftruncate reads '$(cat trace)'"
  # ENOSPC from the first call on: every later call fails too.
  rm -f prefs.db
  LD_PRELOAD=$injector ORLO_FAULT_AT=1 ORLO_FAULT_MODE=enospc ORLO_FAULT_REPEAT=1 \
    sh -c 'printf 1 | cat > prefs.db && printf 2 | cat > save.json' 2>/dev/null && fail "a full disk took a write"
  [[ ! -s prefs.db && ! -s save.json ]] || fail "a full disk took bytes"
  echo "the injector fails, kills and counts as told"
  exit 0
fi

# The run played whole: its store calls and its saved balances.
base=$work/base
mkdir -p "$base/data"
ORLO_FAULT_TRACE=$base/trace play "$base/data" >"$base/out" 2>"$base/log"
status=$?
((status == 0)) || fail "the run without faults exited with status $status (log in $base/log)"
calls=$(wc -l <"$base/trace")
mapfile -t balances < <(saved_balances "$base/log")
((calls > 0 && ${#balances[@]} > 0)) || fail "the run made $calls store calls and saved ${#balances[@]} balances"
echo "the run makes $calls store calls and saves the balance ${#balances[@]} times: ${balances[*]}"
# The lifetime counters the whole run ends with: no kill point may find more.
# Counter N (kills|headshots) from checker output file $2.
counter() { sed -nE "s/^$1 (-?[0-9]+)\$/\\1/p" "$2"; }
# The sum of a field of the level_end lines (kills|headshots) in the run's output $2: the counts
# saved before those lines were printed.
finished() { sed -nE "s/.*\"event\":\"level_end\".*\"$1\":(-?[0-9]+),.*/\\1/p" "$2" | awk '{ s += $1 } END { print s + 0 }'; }
cp -a "$base/data" "$base/copy"
"$checker" "$base/copy" >"$base/check" 2>/dev/null || fail "the stores of the run without faults do not check out"
total_kills=$(counter kills "$base/check") total_headshots=$(counter headshots "$base/check")
[[ $total_kills == "$(finished kills "$base/out")" && $total_headshots == "$(finished headshots "$base/out")" ]] ||
  fail "the run without faults saved $total_kills kills and $total_headshots headshots, its levels counted $(finished kills "$base/out") and $(finished headshots "$base/out")"
echo "the run saves $total_kills kills and $total_headshots headshots"
# The calls that write bytes (half-way kills apply to them), and those on the coin store.
declare -A writes coins
while read -r n call file _; do
  [[ $call == write || $call == pwrite || $call == writev ]] && writes[$n]=1
  [[ $file == secure.* || $file == .secure.* ]] && coins[$n]=1
done <"$base/trace"

if [[ $check == failing ]]; then
  # From the first call (no key can be made), from a third and from two thirds of the way on;
  # ORLO_CRASH_FAILING_CALLS="N ..." names the calls instead. The calls are the main thread's:
  # the preference store's writer thread interleaves with them differently from run to run,
  # and a disk failing from a call counted over both threads could miss every game write.
  export ORLO_FAULT_THREAD=main
  mkdir -p "$base/main/data"
  ORLO_FAULT_TRACE=$base/main/trace play "$base/main/data" >/dev/null 2>&1 || fail "the run without faults failed"
  calls=$(wc -l <"$base/main/trace")
  bad=0 tried=0
  for at in ${ORLO_CRASH_FAILING_CALLS:-1 $((calls / 3)) $((2 * calls / 3))}; do
    for mode in enospc eio; do
      dir=$work/fail-$at-$mode
      mkdir -p "$dir/data"
      ORLO_FAULT_AT=$at ORLO_FAULT_MODE=$mode ORLO_FAULT_REPEAT=1 ORLO_FAULT_TRACE=$dir/trace play "$dir/data" >"$dir/out" 2>"$dir/log"
      status=$?
      tried=$((tried + 1))
      mapfile -t saved < <(saved_balances "$dir/log")
      ack=0
      ((${#saved[@]} > 0)) && ack=${saved[-1]}
      shown=$(sed -nE 's/.*"balance":(-?[0-9]+),.*/\1/p' "$dir/out" | tail -n 1)
      "$checker" "$dir/data" >"$dir/check" 2>"$dir/check.log"
      got=$(sed -nE 's/^balance (-?[0-9]+)$/\1/p' "$dir/check")
      # When the first failed call is the sync of a coin write, that write's bytes reached the
      # file and only its sync failed: the game must not count it as saved, but the disk may
      # hold it. Every later call fails before a byte is written.
      pending=$ack
      if [[ $(sed -n "${at}p" "$dir/trace" 2>/dev/null) =~ ^[0-9]+\ (fsync|fdatasync)\ \.?secure\. ]]; then
        pending=$(failed_balances "$dir/log" | head -n 1)
        pending=${pending:-$ack}
      fi
      why=""
      ((status == 0)) || why+=" the game exited with status $status;"
      [[ $got == "$ack" || $got == "$pending" ]] || why+=" the disk holds $got coins, the last saved balance was $ack;"
      [[ -z $shown || $shown == "$ack" ]] || why+=" the last level_end line showed $shown coins, $ack were saved;"
      problems "$dir/check.log" >/dev/null && why+=" the stores do not check out: $(problems "$dir/check.log" | head -n 1);"
      grep -q 'could not be saved\|cannot save\|cannot write' "$dir/log" || why+=" no failed write was logged;"
      grep -q 'told the player' "$dir/log" || why+=" the player was not told;"
      if [[ -n $why ]]; then
        bad=$((bad + 1))
        echo "FAIL: $mode from call $at:$why" >&2
      fi
    done
  done
  echo "{\"event\":\"failing_disk\",\"runs\":$tried,\"failed\":$bad,\"seconds\":$((SECONDS - start))}"
  ((bad == 0)) || exit 1
  exit 0
fi

# One fault point: call $1 in mode $2 (a kill, or a single failed call the run goes on after).
# Prints one result line:
#   N MODE ok|corrupt|lost|invented|lostcount|inventedcount|nokill|failedrun|nostart WHAT
try_point() {
  local n=$1 mode=$2
  local dir=$work/kill-$n-$mode
  mkdir -p "$dir/data"
  ORLO_FAULT_AT=$n ORLO_FAULT_MODE=$mode play "$dir/data" >"$dir/out" 2>"$dir/log"
  local status=$?
  local saved ack=0 pending
  saved=$(saved_balances "$dir/log" | wc -l)
  if [[ $mode == eio || $mode == enospc ]]; then
    if ((status != 0)); then
      echo "$n $mode failedrun the run with its call $n failing ended with status $status"
      return
    fi
    # The run's own last saved balance; the balance of a coin write that failed may be on disk
    # too when only its sync failed.
    ((saved > 0)) && ack=$(saved_balances "$dir/log" | tail -n 1)
    pending=$(failed_balances "$dir/log" | tail -n 1)
    pending=${pending:-$ack}
  else
    if ((status != 137)); then
      echo "$n $mode nokill the run ended with status $status before its call $n"
      return
    fi
    # The last balance the game logged as saved, and the one it would save next.
    ((saved > 0)) && ack=${balances[saved - 1]}
    pending=${balances[saved]:-$ack}
  fi
  cp -a "$dir/data" "$dir/copy"
  "$checker" "$dir/copy" >"$dir/check" 2>"$dir/check.log"
  local checked=$?
  local got
  got=$(sed -nE 's/^balance (-?[0-9]+)$/\1/p' "$dir/check")
  if ((checked != 0)) || problems "$dir/check.log" >/dev/null; then
    echo "$n $mode corrupt $(grep -v ' ok$' "$dir/check" | grep -vE '^(balance|kills|headshots) ' | head -n 1) $(problems "$dir/check.log" | head -n 1)"
    return
  fi
  if [[ $got != "$ack" && $got != "$pending" ]]; then
    if ((got < ack)); then echo "$n $mode lost the disk holds $got coins, $ack were saved"
    else echo "$n $mode invented the disk holds $got coins, $ack were saved and $pending was being saved"; fi
    return
  fi
  # A single failed call may be the last save of a counter: that one is not acknowledged.
  local slack=0
  [[ $mode == eio || $mode == enospc ]] && slack=1
  local what
  for what in kills headshots; do
    local on_disk least most
    on_disk=$(counter "$what" "$dir/check")
    least=$(($(finished "$what" "$dir/out") - slack))
    most=total_$what
    most=${!most}
    if ((on_disk < least)); then
      echo "$n $mode lostcount the disk holds $on_disk $what, the finished levels saved $((least + slack))"
      return
    fi
    if ((on_disk > most)); then
      echo "$n $mode inventedcount the disk holds $on_disk $what, the whole run saves $most"
      return
    fi
  done
  "$game" --content "$content" --data-dir "$dir/data" --headless --frames 30 >/dev/null 2>"$dir/restart.log"
  status=$?
  if ((status != 0)) || problems "$dir/restart.log" "$dir/data" >/dev/null; then
    echo "$n $mode nostart status $status: $(problems "$dir/restart.log" "$dir/data" | head -n 1)"
    return
  fi
  echo "$n $mode ok"
  rm -rf "$dir"
}

stride=1
if [[ $check == sample ]]; then
  target=25
  ((sanitized)) && target=12
  stride=${ORLO_CRASH_STRIDE:-$(((calls + target - 1) / target))}
  ((stride > 0)) || stride=1
fi
# Every STRIDE-th call, every call on the coin store (where a coin is lost or invented), and the
# last call (the end of the run, where the stores are closed).
points=()
for ((n = 1; n <= calls; ++n)); do
  if (((n - 1) % stride == 0 || n == calls)) || [[ $check == full || (-n ${coins[$n]:-} && $sanitized == 0) ]]; then
    points+=("$n")
  fi
done

results=$work/results
: >"$results"
running=0
for n in "${points[@]}"; do
  # A single failed call: EIO at odd calls, ENOSPC at even ones.
  failure=eio
  ((n % 2 == 0)) && failure=enospc
  for mode in kill-before kill-after half $failure; do
    [[ $mode == half && -z ${writes[$n]:-} ]] && continue
    try_point "$n" "$mode" >>"$results" 2>/dev/null &
    running=$((running + 1))
    if ((running >= jobs)); then
      wait -n
      running=$((running - 1))
    fi
  done
done
wait

tried=$(wc -l <"$results")
kills=$(grep -cE '^[0-9]+ (kill-before|kill-after|half) ' "$results")
count() { grep -c " $1\b" "$results"; }
corrupt=$(count corrupt) lost=$(count lost) invented=$(count invented) nostart=$(count nostart) nokill=$(count nokill)
lostcounts=$(count lostcount) inventedcounts=$(count inventedcount)
failedrun=$(count failedrun)
# Each failure with the call it was at (from the trace of the whole run).
grep -v ' ok$' "$results" | sort -n | while read -r n rest; do
  echo "FAIL: fault at call $n ($(sed -n "${n}p" "$base/trace" | cut -d' ' -f2-3)): $rest"
done >&2
echo "{\"event\":\"crash_walk\",\"calls\":$calls,\"stride\":$stride,\"kill_points\":$kills,\"failed_calls\":$((tried - kills)),\"corrupt_stores\":$corrupt,\"lost_coins\":$lost,\"invented_coins\":$invented,\"lost_counts\":$lostcounts,\"invented_counts\":$inventedcounts,\"failed_starts\":$nostart,\"failed_runs\":$failedrun,\"not_reached\":$nokill,\"seconds\":$((SECONDS - start))}"
((tried == $(grep -c ' ok$' "$results"))) || exit 1
