#!/usr/bin/env bash
# Runs scripts/setup.sh against stand-ins of dpkg-query, apt-get, sudo and id on a PATH that holds nothing else
# it could reach, and checks the commands it would have run and its exit code, case by case.
set -uo pipefail
script="$(cd "$(dirname "$0")/../.." && pwd)/scripts/setup.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

# Tools the script may use besides the stand-ins, linked into each case's private PATH.
real_tools=(bash env grep cat)

# Sets up a case's PATH: $1 = uid the stand-in id reports, $2 = "sudo" to provide sudo, $3 = installed packages
# (space separated, "all" for every one), $4 = the apt-get sub-command that fails ("" for none).
make_case() {
  local bin="$work/bin"
  rm -rf "$bin" "$work/log"
  mkdir -p "$bin"
  : >"$work/log"
  for t in "${real_tools[@]}"; do ln -s "$(command -v "$t")" "$bin/$t"; done
  cat >"$bin/id" <<ID
#!/bin/bash
[ "\$1" = "-u" ] && echo $1
ID
  cat >"$bin/dpkg-query" <<'DPKG'
#!/bin/bash
pkg="${@: -1}"
case " $STUB_INSTALLED " in
  *" all "*|*" $pkg "*) printf 'install ok installed' ;;
  *) echo "dpkg-query: no packages found matching $pkg" >&2; exit 1 ;;
esac
DPKG
  cat >"$bin/apt-get" <<'APT'
#!/bin/bash
echo "apt-get $* [as uid ${STUB_UID} DEBIAN_FRONTEND=${DEBIAN_FRONTEND:-}]" >>"$STUB_LOG"
for a in "$@"; do [ -n "$STUB_FAIL" ] && [ "$a" = "$STUB_FAIL" ] && exit 100; done
exit 0
APT
  if [ "$2" = "sudo" ]; then
    cat >"$bin/sudo" <<'SUDO'
#!/bin/bash
echo "sudo $1" >>"$STUB_LOG"
STUB_UID=0 exec "$@"
SUDO
  fi
  chmod +x "$bin"/*
  STUB_UID="$1" STUB_INSTALLED="$3" STUB_FAIL="$4" STUB_LOG="$work/log"
}

# $1 = name, $2 = expected exit code, $3 = expected commands (one per line), $4 = text the output must hold.
check() {
  local out code
  out="$(env -i PATH="$work/bin" STUB_UID="$STUB_UID" STUB_INSTALLED="$STUB_INSTALLED" STUB_FAIL="$STUB_FAIL" \
    STUB_LOG="$STUB_LOG" "$work/bin/bash" "$script" 2>&1)"
  code=$?
  local ran
  ran="$(cat "$work/log")"
  if [ "$code" != "$2" ] || [ "$ran" != "$3" ] || { [ -n "$4" ] && [[ "$out" != *"$4"* ]]; }; then
    echo "FAIL $1: exit $code (want $2)"
    echo "  ran:";  printf '%s\n' "$ran" | sed 's/^/    /'
    echo "  want:"; printf '%s\n' "$3" | sed 's/^/    /'
    echo "  output:"; printf '%s\n' "$out" | sed 's/^/    /'
    [ -n "$4" ] && echo "  output must hold: $4"
    failures=$((failures + 1))
  else
    echo "ok   $1"
  fi
}

install_as_root="apt-get update -qq [as uid 0 DEBIAN_FRONTEND=]
apt-get install -y -qq --no-install-recommends libsdl2-ttf-dev libbenchmark-dev [as uid 0 DEBIAN_FRONTEND=noninteractive]"
some="g++ cmake ninja-build pkg-config libsdl2-dev libsdl2-image-dev fonts-dejavu-core fonts-droid-fallback
  libopenal-dev libbox2d-dev nlohmann-json3-dev libsqlite3-dev libgtest-dev libgmock-dev xvfb xdotool faketime"
some="$(echo $some)"

make_case 0 sudo all ""
check "root, nothing missing" 0 "" ""

make_case 1000 "" all ""
check "user without sudo, nothing missing" 0 "" ""

make_case 0 "" "$some" ""
check "root, some missing" 0 "$install_as_root" "setup: installing libsdl2-ttf-dev libbenchmark-dev"

make_case 0 sudo "$some" ""
check "root with sudo installed does not use it" 0 "$install_as_root" ""

make_case 1000 sudo "$some" ""
check "user with sudo, some missing" 0 "sudo apt-get
apt-get update -qq [as uid 0 DEBIAN_FRONTEND=]
sudo env
apt-get install -y -qq --no-install-recommends libsdl2-ttf-dev libbenchmark-dev [as uid 0 DEBIAN_FRONTEND=noninteractive]" ""

make_case 1000 "" "$some" ""
check "user without sudo, some missing" 1 "" "setup: missing packages: libsdl2-ttf-dev libbenchmark-dev"

make_case 0 "" "" ""
check "root, everything missing" 0 "apt-get update -qq [as uid 0 DEBIAN_FRONTEND=]
apt-get install -y -qq --no-install-recommends g++ cmake ninja-build pkg-config libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev fonts-dejavu-core fonts-droid-fallback libopenal-dev libbox2d-dev nlohmann-json3-dev libsqlite3-dev libgtest-dev libgmock-dev libbenchmark-dev xvfb xdotool faketime [as uid 0 DEBIAN_FRONTEND=noninteractive]" ""

make_case 0 "" "$some" update
check "root, update fails" 1 "apt-get update -qq [as uid 0 DEBIAN_FRONTEND=]" "'apt-get update' failed"

make_case 0 "" "$some" install
check "root, install fails" 1 "$install_as_root" "'apt-get install' failed; install these packages by hand: libsdl2-ttf-dev libbenchmark-dev"

make_case 1000 sudo "$some" install
check "user with sudo, install fails" 1 "sudo apt-get
apt-get update -qq [as uid 0 DEBIAN_FRONTEND=]
sudo env
apt-get install -y -qq --no-install-recommends libsdl2-ttf-dev libbenchmark-dev [as uid 0 DEBIAN_FRONTEND=noninteractive]" "'apt-get install' failed"

make_case 0 "" "$some" ""
rm "$work/bin/dpkg-query" "$work/bin/apt-get"
check "not a Debian system" 1 "" "install these (or your system's equivalents) by hand: g++ cmake"

if [ "$failures" -ne 0 ]; then
  echo "$failures case(s) failed"
  exit 1
fi
