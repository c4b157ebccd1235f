#!/usr/bin/env bash
# Builds Quillory and runs every test. A private PostgreSQL server runs for the length
# of the run. Options: --sanitize builds with AddressSanitizer and UBSan in build-asan/;
# anything else is passed to ctest (for example -R DateTest: the batches of one suite, each
# a few of its cases in one process; see tests/support/TestBatches.cmake).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/common.sh
source scripts/testdb.sh

build=build
# Line tables only: enough for the stack traces of failing tests and sanitizer reports, and
# much quicker to build than full debug information.
cmake_opts=(-DQUILLORY_DEBUG_INFO=lines)
ctest_args=()
for arg in "$@"; do
  case "$arg" in
    --sanitize) build=build-asan; cmake_opts+=(-DQUILLORY_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DQUILLORY_BENCH=OFF) ;;
    *) ctest_args+=("$arg") ;;
  esac
done

ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
build_tree "$build" all -DQUILLORY_TESTS=ON "${cmake_opts[@]}"

start_test_postgres
# The temporary files of the run go in a folder of its own, removed when the run ends, so
# that none stays behind from a test that was killed or crashed before it could clean up.
run_tmp=$(mktemp -d /tmp/quillory-test-run.XXXXXX)
trap 'stop_test_postgres; rm -rf "$run_tmp"' EXIT
export TMPDIR=$run_tmp

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
[ "$build" = build-asan ] && export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan.supp:print_suppressions=0}
# The browser engine's own library deletes some objects through a base of another size, which
# the sanitizer would take for the program's fault; the check stays on everywhere else it can.
[ "$build" = build-asan ] && export ASAN_OPTIONS=${ASAN_OPTIONS}:new_delete_type_mismatch=0
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# Most of a test's time is spent waiting on the database server, so on a small machine
# twice as many tests as cores keep the cores busy.
jobs=$(nproc)
[ "$jobs" -le 4 ] && jobs=$(( jobs * 2 ))
ctest --test-dir "$build" --output-on-failure --parallel "$jobs" "${ctest_args[@]}"
