#!/usr/bin/env bash
# Writes a picture of each screen of the layout tour (bubble --help: --screen) at 9:16 (540x960) and 9:20
# (540x1200) into docs/screens/, through the game's headless --screenshot, so a reader sees the game without
# building it. Builds the sanitizer game first, whose runs reach every screen reliably (set BUBBLE=path/to/bubble
# to use another build). Runs four games at a time; each plays the tour up to its screen in a data folder of its
# own.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/docs/screens"
bubble="${BUBBLE:-}"
if [[ -z "$bubble" ]]; then
  (cd "$root" && cmake --preset asan >/dev/null && cmake --build --preset asan --target bubble >/dev/null)
  bubble="$root/build/asan/bubble"
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
# The tour's screen names: `--screen` with an unknown name lists them.
names="$( ("$bubble" --screen '?' 2>&1 || true) | sed -n 's/.*takes one of \(.*\), not .*/\1/p' | tr -d ',')"
[[ -n "$names" ]] || { echo "screens.sh: the game lists no screens" >&2; exit 1; }
jobs=()
for name in $names; do
  for shape in 540x960:9x16 540x1200:9x20; do
    jobs+=("$name ${shape%%:*} ${shape##*:}")
  done
done
# The services answer from their own threads on the wall clock: on a busy machine a run may miss its screen
# (the tour names it and fails); it is tried again, up to three times.
shoot() {
  local name=$1 size=$2 tag=$3 try
  for try in 1 2 3; do
    rm -rf "$work/$name-$tag"
    if "$bubble" --headless --seed 1 --size "$size" --data-dir "$work/$name-$tag" --screen "$name" \
      --screenshot "$out/$name-$tag.png" >"$work/$name-$tag.out" 2>"$work/$name-$tag.log"; then
      return 0
    fi
  done
  echo "screens.sh: $name at $size failed:" >&2
  cat "$work/$name-$tag.out" >&2
  return 1
}
export -f shoot
export bubble work out
printf '%s\n' "${jobs[@]}" | xargs -P 4 -L 1 bash -c 'shoot $0 $1 $2'
echo "wrote $(ls "$out"/*.png | wc -l) pictures to $out"
