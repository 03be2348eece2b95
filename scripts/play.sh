#!/usr/bin/env bash
# Installs what is missing, builds the game (release) and starts it. Extra arguments go to the game and are read
# from the folder this was started in (for example --headless --frames 300 --screenshot /tmp/shot.png).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
(
  cd "$root"
  scripts/setup.sh
  cmake --preset release >/dev/null
  cmake --build --preset release --target bubble
)
exec "$root/build/release/bubble" "$@"
