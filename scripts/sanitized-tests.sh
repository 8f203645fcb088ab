#!/usr/bin/env bash
# The test suite once more, every program built with AddressSanitizer and UndefinedBehaviorSanitizer
# in a build folder of its own. A report of either in any program the tests run (a test, the host
# program it starts, a child it forks) fails the run, even when that program's own result is
# not checked: every report goes to a file of the reports folder, which must stay empty.
set -euo pipefail
build=${1:?usage: sanitized-tests.sh BUILD_FOLDER [JOBS]}
jobs=${2:-4}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQT1CV_SANITIZE=ON > "$build.configure.log" 2>&1 ||
  { cat "$build.configure.log"; exit 1; }
cmake --build "$build" -j "$jobs"

reports="$(cd "$build" && pwd)/sanitizer-reports"
rm -rf "$reports"
mkdir -p "$reports"
export ASAN_OPTIONS="log_path=$reports/report:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
export LSAN_OPTIONS="suppressions=$(pwd)/scripts/lsan-suppressions.txt:print_suppressions=0"
export UBSAN_OPTIONS="log_path=$reports/report:print_stacktrace=1:halt_on_error=1"

status=0
(cd "$build" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs" --timeout 600) || status=1
# The leak checker says "Unable to get registers from thread N" when it cannot stop a thread that
# is ending; it then counts that thread's whole stack as reachable and checks the rest as usual,
# so a report of nothing else is no finding. Such reports are named and set aside.
for r in "$reports"/report*; do
  [ -e "$r" ] || continue
  if [ -s "$r" ] && ! grep -q -v -E '^==[0-9]+==Unable to get registers from thread [0-9]+\.$' "$r"; then
    echo "== set aside (the leak checker could not stop an ending thread): $(basename "$r")"
    rm -f "$r"
  fi
done
if compgen -G "$reports/report*" > /dev/null; then
  echo "== sanitizer reports (in $reports):"
  cat "$reports"/report*
  status=1
fi
[ $status -eq 0 ] && echo "== the suite is clean under AddressSanitizer and UndefinedBehaviorSanitizer"
exit $status
