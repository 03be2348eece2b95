#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
# Works as root or as a user with sudo.
set -euo pipefail
packages=(
  g++ cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev fonts-dejavu-core fonts-droid-fallback
  libopenal-dev libbox2d-dev nlohmann-json3-dev libsqlite3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # A virtual X display and a tool that acts on its windows, for the tests of the game under a real X server.
  xvfb xdotool
  # A clock of choice for one process, for the tests of the game's daily rules across clock changes.
  faketime
)
# Only Debian and its derivatives have these package names and tools.
if ! command -v dpkg-query >/dev/null 2>&1 || ! command -v apt-get >/dev/null 2>&1; then
  echo "setup: this script installs Debian packages with apt-get, which this system lacks" >&2
  echo "setup: install these (or your system's equivalents) by hand: ${packages[*]}" >&2
  exit 1
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
# As root the commands run as they are; otherwise through sudo, which must exist.
if [ "$(id -u)" -eq 0 ]; then
  as_root() { "$@"; }
elif command -v sudo >/dev/null 2>&1; then
  as_root() { sudo "$@"; }
else
  echo "setup: missing packages: ${missing[*]}" >&2
  echo "setup: run this script as root, or install sudo, to install them" >&2
  exit 1
fi
echo "setup: installing ${missing[*]}"
if ! as_root apt-get update -qq; then
  echo "setup: 'apt-get update' failed; install these packages by hand: ${missing[*]}" >&2
  exit 1
fi
if ! as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"; then
  echo "setup: 'apt-get install' failed; install these packages by hand: ${missing[*]}" >&2
  exit 1
fi
