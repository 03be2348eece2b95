#!/usr/bin/env bash
# Installs what is missing, builds a release and starts the game.
# Extra arguments go to the game (for example --headless --frames 300).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target bubble
exec build/release/bubble "$@"
