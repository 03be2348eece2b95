#!/usr/bin/env bash
# Every file of the build is compiled with -ffp-contract=off: a target that lets the compiler fuse a*b+c (as
# GCC does by default where the CPU has a multiply-add) would trace a shot differently on arm64 than on amd64.
# usage: fp_flags_test.sh BUILD_DIR
set -u
db="$1/compile_commands.json"
[ -f "$db" ] || { echo "no $db"; exit 1; }
total=$(grep -c '"command":' "$db")
missing=$(grep '"command":' "$db" | grep -v -- '-ffp-contract=off')
if [ "$total" -eq 0 ]; then echo "no compile commands in $db"; exit 1; fi
if [ -n "$missing" ]; then
  echo "compiled without -ffp-contract=off:"
  echo "$missing" | sed -n 's/.*-o \([^ ]*\).*/  \1/p' | head -20
  exit 1
fi
echo "all $total compile commands carry -ffp-contract=off"
