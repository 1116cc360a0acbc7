#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang into build-fuzz/ and runs them.
#
#   scripts/fuzz.sh --build                 configure (once) and build the targets
#   scripts/fuzz.sh --run TARGET [RUNS]     build, then run TARGET for RUNS executions
#                                           (default 100000) from its seed corpus; ./test does this
#   scripts/fuzz.sh --long [TARGET] [SECS]  build, then fuzz TARGET (default: every target, one
#                                           after another) for SECS seconds each (default 600),
#                                           keeping what it learns in build-fuzz/corpus/TARGET
#   scripts/fuzz.sh --list                  the targets' names
#
# A finding stops the run with its input saved as build-fuzz/findings/TARGET-crash-...; replay
# it with build-fuzz/tests/fuzz/TARGET FILE. Inputs that once broke a target go into its seed
# corpus (tests/fuzz/corpus/TARGET), so every later run tries them first.
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build-fuzz"
corpora="$root/tests/fuzz/corpus"
jobs=${ORLO_JOBS:-$(nproc 2>/dev/null || echo 2)}

targets() { (cd "$root/tests/fuzz" && ls -1 ./*Fuzz.cpp | sed 's|^\./||; s|\.cpp$||'); }

build_targets() {
  mkdir -p "$build"
  # ./test may start several fuzz runs at once and the sanitizer suite may share the folder:
  # one build at a time.
  exec 9>"$build/.lock"
  flock 9
  if [[ ! -f "$build/build.ninja" ]]; then
    # clang's libFuzzer instruments only what these targets compile; -O1 as libFuzzer advises.
    cmake -S "$root" -B "$build" -G Ninja -DORLO_FUZZ=ON -DCMAKE_BUILD_TYPE=Fuzz \
      -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
      -DCMAKE_C_FLAGS_FUZZ="-O1 -gline-tables-only" -DCMAKE_CXX_FLAGS_FUZZ="-O1 -gline-tables-only" \
      >/dev/null || { rm -f "$build/build.ninja"; exit 1; }
  fi
  cmake --build "$build" --parallel "$jobs" | { grep -v '^ninja: no work to do' || true; }
  local status=${PIPESTATUS[0]}
  flock -u 9
  return "$status"
}

# Runs a target; the first corpus folder takes what the fuzzer finds, the others are read only.
run_target() {
  local target=$1
  shift
  local binary="$build/tests/fuzz/$target"
  [[ -x "$binary" ]] || { echo "error: no fuzz target $target (see scripts/fuzz.sh --list)" >&2; exit 2; }
  mkdir -p "$build/findings"
  # Scratch files go to memory when it can: the stores sync every write, and a disk would make
  # that the whole cost of a run.
  [[ -d /dev/shm && -w /dev/shm ]] && export TMPDIR=/dev/shm
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
  "$binary" -seed=1 -max_len=8192 -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 -print_funcs=0 \
    -artifact_prefix="$build/findings/$target-" "$@"
}

case "${1:-}" in
  --build)
    build_targets ;;
  --list)
    targets ;;
  --run)
    [[ $# -ge 2 ]] || { echo "usage: scripts/fuzz.sh --run TARGET [RUNS]" >&2; exit 2; }
    target=$2
    runs=${3:-100000}
    build_targets || exit 1
    found=$(mktemp -d)
    trap 'rm -rf "$found"' EXIT
    # New inputs go to a throwaway folder: a fixed run leaves the repository's corpus as it is.
    run_target "$target" -runs="$runs" "$found" "$corpora/$target" ;;
  --long)
    seconds=${3:-600}
    build_targets || exit 1
    if [[ -n "${2:-}" ]]; then list=("$2"); else mapfile -t list < <(targets); fi
    status=0
    for target in "${list[@]}"; do
      mkdir -p "$build/corpus/$target"
      echo "== $target: $seconds s"
      run_target "$target" -max_total_time="$seconds" "$build/corpus/$target" "$corpora/$target" || status=1
    done
    exit $status ;;
  *)
    sed -n '2,15p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'
    exit 2 ;;
esac
