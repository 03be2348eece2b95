#!/usr/bin/env bash
# Installs what is missing, builds the sanitizer configuration and runs every test twice over: each test in its
# own process (ctest), and at the same time each test binary whole in one process, in a shuffled order, so that a
# test which leans on what an earlier one left behind (a static, a cached texture, a stored value) fails here
# too. The shuffle's seed is printed; TEST_SHUFFLE_SEED=<seed> scripts/test.sh runs the same order again.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset asan >/dev/null
cmake --build --preset asan

seed="${TEST_SHUFFLE_SEED:-$((RANDOM % 99999 + 1))}"
echo "shuffled pass: seed $seed (TEST_SHUFFLE_SEED=$seed scripts/test.sh repeats this order)"
# app_tests starts the real game once per test, a few seconds each, and game_tests and engine_tests play and draw
# the game in many of theirs: in one process each would take longer than the rest of the command, so their tests
# are shared out over several processes, each a shuffled run of its share.
declare -A shards=([app_tests]=8 [game_tests]=4 [engine_tests]=2)
logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT
pids=()
runs=()
# The shuffled runs go in the background with the sanitizer settings of the asan test preset, while ctest runs:
# its longest tests leave most of the machine idle towards the end. They run at a low priority, so that they take
# that idle time and do not push ctest's timed tests (a tour of every screen) past their timeout.
for bin in build/asan/tests/*_tests; do
  name="$(basename "$bin")"
  total="${shards[$name]:-1}"
  for ((index = 0; index < total; ++index)); do
    run="$name"
    ((total == 1)) || run="$name shard $((index + 1))/$total"
    ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0" \
      LSAN_OPTIONS="suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0" \
      UBSAN_OPTIONS="print_stacktrace=1" LP_NUM_THREADS=2 \
      GTEST_TOTAL_SHARDS="$total" GTEST_SHARD_INDEX="$index" \
      nice -n 15 "$bin" --gtest_shuffle --gtest_random_seed="$seed" --gtest_brief=1 >"$logs/$name.$index.log" 2>&1 &
    pids+=("$!")
    runs+=("$run:$logs/$name.$index.log")
  done
done

failed=0
# The asan preset runs 12 tests at a time: on a 15-core machine the shuffled runs get the cores left over from
# the start rather than all of their work after ctest ends, and a dozen games under the sanitizer at once beside
# them stay well inside the machine's memory.
ctest --preset asan || failed=1

for i in "${!pids[@]}"; do
  run="${runs[$i]%%:*}"
  if wait "${pids[$i]}"; then
    echo "shuffled pass: $run passed"
  else
    echo "shuffled pass: $run FAILED (seed $seed):"
    # The failures and sanitizer reports, without the tests' own chatter.
    grep -E -A12 '(Failure|FAILED|ERROR: |runtime error)' "${runs[$i]#*:}" | head -300 || tail -40 "${runs[$i]#*:}"
    failed=1
  fi
done
exit "$failed"
