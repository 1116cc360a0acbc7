#!/usr/bin/env bash
# Builds the whole suite with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/
# and runs it. Any sanitizer report fails the test that produced it.
# Arguments go to ctest (for example: scripts/sanitize.sh -L engine).
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build-asan"
"$root/scripts/ensure-packages.sh" || exit 1
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
if [[ ! -f "$build/build.ninja" ]]; then
  # Warnings stay warnings here: the sanitizers' instrumentation makes GCC report false
  # "maybe uninitialized" cases inside the standard library (std::regex); the normal build
  # keeps them errors.
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithAsserts -DORLO_WARNINGS_AS_ERRORS=OFF \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null || exit 1
fi
jobs=${ORLO_JOBS:-$(nproc 2>/dev/null || echo 2)}
cmake --build "$build" --parallel "$jobs" | { grep -v '^ninja: no work to do' || true; }
((PIPESTATUS[0] == 0)) || exit 1
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
# SDL unloads the Mesa GL driver at exit, before the leak check: what the driver still holds
# then shows up as leaks from an unknown module that no suppression can name. Kept loaded for
# the whole run (preloaded), the same memory is still reachable and nothing is reported.
mesa=(/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so /usr/lib/x86_64-linux-gnu/libEGL_mesa.so.0)
if [[ -f ${mesa[0]} && -f ${mesa[1]} ]]; then
  export LD_PRELOAD="${mesa[0]}:${mesa[1]}${LD_PRELOAD:+:$LD_PRELOAD}"
  ASAN_OPTIONS+=":verify_asan_link_order=0"  # the preloaded driver comes before the runtime
fi
cd "$build"
ctest --output-on-failure --parallel "$jobs" --timeout 1200 "$@"
status=$?
if ((status != 0)); then
  echo
  echo "Failed tests:"
  sed 's/^/  /' Testing/Temporary/LastTestsFailed.log 2>/dev/null || true
fi
# A report fails the run even where its test passed: a test that expects its program to fail
# (WILL_FAIL), or a script that reads a program's output and not its exit status, would let one
# through. CTest keeps every test's whole output in LastTest.log.
reported=$(awk '/^[0-9]+\/[0-9]+ Test: /{name=$3} /^SUMMARY: [A-Za-z]+Sanitizer: /{print name}' \
  Testing/Temporary/LastTest.log 2>/dev/null | sort -u)
if [[ -n $reported ]]; then
  echo
  echo "Sanitizer reports in the output of:"
  sed 's/^/  /' <<<"$reported"
  status=1
fi
exit $status
