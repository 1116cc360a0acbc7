#!/usr/bin/env bash
# The game never hangs on a remote-configuration address that blocks (a FIFO), and ends
# promptly on SIGTERM or SIGINT with exit status 0 and its stores closed (SQLite leaves no
# write-ahead log behind after a clean close).
set -u
game=$1
content=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/orlo-e2e-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail=0
mkfifo "$work/remote.fifo"

# Waits up to $2 tenths of a second for process $1 to end; true when it did.
ends_within() {
    for ((i = 0; i < $2; ++i)); do
        kill -0 "$1" 2>/dev/null || return 0
        sleep 0.1
    done
    ! kill -0 "$1" 2>/dev/null
}

# A bounded run with the FIFO as its remote-configuration address finishes its frames.
mkdir "$work/fifo"
timeout 60 "$game" --content "$content" --data-dir "$work/fifo" --headless --frames 300 \
    --remote-config "$work/remote.fifo" >"$work/fifo.log" 2>&1
status=$?
if ((status != 0)); then
    echo "the run with a FIFO address ended with status $status (124: it hung)"
    fail=1
fi
grep -q "not a regular file" "$work/fifo.log" || { echo "missing: the FIFO refused as not a regular file"; fail=1; }

# An open-ended run ends on the signal within two seconds; SIGTERM with the FIFO address too.
for sig in TERM INT; do
    data="$work/data-$sig"
    mkdir "$data"
    args=(--content "$content" --data-dir "$data" --headless)
    [[ $sig == TERM ]] && args+=(--remote-config "$work/remote.fifo")
    "$game" "${args[@]}" >"$work/$sig.log" 2>&1 &
    pid=$!
    for ((i = 0; i < 1200; ++i)); do
        grep -q "started in scene" "$work/$sig.log" && break
        sleep 0.1
    done
    sleep 2  # into the frame loop, remote configuration under way
    kill -s "$sig" "$pid"
    if ! ends_within "$pid" 20; then
        echo "SIG$sig: still running two seconds after the signal"
        kill -s KILL "$pid"
        fail=1
    fi
    wait "$pid"
    status=$?
    if ((status != 0)); then
        echo "SIG$sig: exit status $status, expected 0"
        fail=1
    fi
    grep -q "received; stopping" "$work/$sig.log" || { echo "SIG$sig: missing the stopping line"; fail=1; }
    if compgen -G "$data/*-wal" >/dev/null; then
        echo "SIG$sig: a store was left open: $(ls "$data")"
        fail=1
    fi
    ((fail == 0)) || cat "$work/$sig.log"
done
exit $fail
