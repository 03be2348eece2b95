#!/usr/bin/env bash
# The frame benchmark's command line: --help lists every mode and exits 0; what it does not take is refused in one
# line on stderr with exit code 2, before any run starts; and its output, sent to a file, holds each line once
# (its children are started with nothing left in its buffers). The last is one idle line headless, about 25 s.
# usage: game_frame_test.sh GAME_FRAME
set -u
bin="$1"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
failed=0
fail() {
  echo "FAILED: $*"
  failed=1
}

timeout 60 "$bin" --help >"$out/help" 2>"$out/help.err"
code=$?
[ "$code" -eq 0 ] || fail "--help exited with $code"
[ -s "$out/help.err" ] && fail "--help wrote to stderr: $(cat "$out/help.err")"
head -1 "$out/help" | grep -q '^game_frame ' || fail "--help does not start with the synopsis: $(head -1 "$out/help")"
for mode in --quick --idle --screen --renderer --one --floor --help; do
  grep -q -- "^  $mode" "$out/help" || fail "--help does not list $mode"
done

# Each command line, and what its one line of refusal must name.
refused=(
  "--bogus|'--bogus'"
  "quick|'quick'"
  "--quick --idle|--quick and --idle"
  "--screen level|--screen"
  "--idle --screen nope|'nope'"
  "--idle --renderer|--renderer needs a value"
  "--idle --renderer auto --screen map|auto"
  "--one software 540 960 11 10|--one takes RENDERER"
  "--one software 540 abc 11 10 level|'abc'"
  "--one software 540 960 11 10 nope|'nope'"
  "--one gl 540 960 11 10 level|'gl'"
  "--floor software 540 960 3|--floor takes RENDERER"
)
for row in "${refused[@]}"; do
  args="${row%%|*}"
  names="${row#*|}"
  # shellcheck disable=SC2086  # the arguments are split on purpose
  timeout 60 "$bin" $args >"$out/stdout" 2>"$out/stderr"
  code=$?
  [ "$code" -eq 2 ] || fail "'$args' exited with $code, not 2"
  [ -s "$out/stdout" ] && fail "'$args' wrote to stdout: $(head -3 "$out/stdout")"
  [ "$(wc -l <"$out/stderr")" -eq 1 ] || fail "'$args' wrote not one line to stderr: $(cat "$out/stderr")"
  grep -q "^game_frame: .*$names" "$out/stderr" || fail "'$args' does not name $names: $(cat "$out/stderr")"
done

# One idle line, headless (no window even where there is a display), into a file.
timeout 180 env -u DISPLAY "$bin" --idle --screen level --renderer software >"$out/idle" 2>"$out/idle.err"
code=$?
[ "$code" -eq 0 ] || fail "--idle exited with $code: $(cat "$out/idle.err")"
for line in '^Idle screens on the paced loop' '^  level software headless  .* % of one core' '^Goals$'; do
  count=$(grep -c -- "$line" "$out/idle")
  [ "$count" -eq 1 ] || fail "the redirected output holds '$line' $count times, not once"
done
[ "$(grep -c . "$out/idle")" -eq 3 ] || fail "the redirected output is not its three lines: $(cat "$out/idle")"
[ "$failed" -eq 0 ] && echo "game_frame: help, refusals and a redirected idle line as expected"
exit "$failed"
