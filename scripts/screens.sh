#!/usr/bin/env bash
# Writes a picture of each screen of the layout tour (bubble --help: --screen) at 9:16 (540x960) and 9:20
# (540x1200) into docs/screens/, through the game's headless --screenshot, so a reader sees the game without
# building it. Builds the release game first (set BUBBLE=path/to/bubble to use another build). Runs four games
# at a time; each plays the tour up to its screen in a data folder of its own.
#
# A game that does not reach its screen exits non-zero and writes no picture; such a screen is tried again, up
# to three times, then named at the end, and its old picture is removed rather than left to show another
# screen. Pictures of screens the tour no longer has are removed too. Exits 1 when a screen could not be made.
#
# Two runs write the same pictures: the game runs on its fixed step with --seed 1, and its wall clock (which only
# the lives countdown shows) is held at one moment by faketime (scripts/setup.sh installs it), so the countdown
# reads the same in every run. Without faketime the countdown's pictures follow the real clock.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/docs/screens"
bubble="${BUBBLE:-}"
if [[ -z "$bubble" ]]; then
  (cd "$root" && cmake --preset release >/dev/null && cmake --build --preset release --target bubble -j 4 >/dev/null)
  bubble="$root/build/release/bubble"
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out" "$work/shots" "$work/failed"
# The game's wall clock held at one moment (UTC); the frame loop's own (monotonic) clock left running.
still=""
if command -v faketime >/dev/null; then
  still="2026-06-01 12:00:00"
else
  echo "screens.sh: faketime is not installed: the lives countdown's pictures show the real clock" >&2
fi
game() {
  if [[ -n "$still" ]]; then
    # A sanitizer build (BUBBLE=...) would refuse faketime's library loaded ahead of its own runtime.
    ASAN_OPTIONS="${ASAN_OPTIONS:-}:verify_asan_link_order=0" TZ=UTC FAKETIME_DONT_FAKE_MONOTONIC=1 \
      faketime -f "$still" "$bubble" "$@"
  else
    "$bubble" "$@"
  fi
}
# The tour's screen names: `--screen` with an unknown name lists them.
names="$( ("$bubble" --screen '?' 2>&1 || true) | sed -n 's/.*takes one of \(.*\), not .*/\1/p' | tr -d ',')"
[[ -n "$names" ]] || { echo "screens.sh: the game lists no screens" >&2; exit 1; }
jobs=()
for name in $names; do
  for shape in 540x960:9x16 540x1200:9x20; do
    jobs+=("$name ${shape%%:*} ${shape##*:}")
  done
done
# Each try writes into the work folder; only a run that reached its screen puts its picture into docs/screens.
shoot() {
  local name=$1 size=$2 tag=$3 try shot="$work/shots/$1-$3.png"
  for try in 1 2 3; do
    rm -rf "$work/$name-$tag" "$shot"
    if game --headless --seed 1 --size "$size" --data-dir "$work/$name-$tag" --screen "$name" \
      --screenshot "$shot" >"$work/$name-$tag.out" 2>"$work/$name-$tag.log" && [[ -s "$shot" ]]; then
      mv "$shot" "$out/$name-$tag.png"
      return 0
    fi
  done
  rm -f "$shot" "$out/$name-$tag.png"
  {
    echo "$name at $size:"
    grep -h '^layout: ' "$work/$name-$tag.out" || true
    grep -h -i 'error' "$work/$name-$tag.log" | tail -3 || true
  } >"$work/failed/$name-$tag"
  return 0
}
export -f shoot game
export bubble work out still
printf '%s\n' "${jobs[@]}" | xargs -P 4 -L 1 bash -c 'shoot $0 $1 $2'
# Pictures of screens the tour no longer has.
for picture in "$out"/*.png; do
  [[ -e "$picture" ]] || continue
  base="$(basename "$picture" .png)"
  keep=0
  for job in "${jobs[@]}"; do
    read -r name _ tag <<<"$job"
    [[ "$base" == "$name-$tag" ]] && keep=1 && break
  done
  ((keep)) || { echo "screens.sh: removed $base.png: no such screen in the tour"; rm -f "$picture"; }
done
echo "wrote $(find "$out" -name '*.png' | wc -l) pictures to $out (of ${#jobs[@]} screens)"
failed=("$work"/failed/*)
if [[ -e "${failed[0]}" ]]; then
  echo "screens.sh: ${#failed[@]} screens could not be made (no picture left for them):" >&2
  cat "${failed[@]}" >&2
  exit 1
fi
