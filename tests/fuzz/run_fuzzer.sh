#!/bin/sh
# Runs a fuzz target: first once on every input that once crashed it (the regression cases), then for SECONDS
# on a fresh copy of its seeds. Fails on a crash, a sanitizer report, a leak or an input slower than 10 s; the
# input that did it is left in the working folder (crash-*, timeout-*), to be kept in CRASHES once fixed.
#   run_fuzzer.sh TARGET SECONDS SEEDS CRASHES
set -eu
target=$1 seconds=$2 seeds=$3 crashes=$4
work=$(mktemp -d "${TMPDIR:-/tmp}/tavolette_fuzz.XXXXXX")
cd "$work"
status=0
if [ -n "$(ls -A "$crashes" 2>/dev/null)" ]; then
  "$target" -timeout=10 -rss_limit_mb=2048 "$crashes"/* || status=$?
fi
if [ "$status" -eq 0 ]; then
  mkdir corpus
  cp "$seeds"/* corpus/
  "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 \
    corpus || status=$?
fi
if [ "$status" -ne 0 ]; then
  for log in *.stderr; do
    [ -s "$log" ] && { echo "--- what the target wrote on stderr ($log), last lines:"; tail -n 40 "$log"; }
  done
  for f in crash-* timeout-* leak-* oom-*; do
    [ -e "$f" ] && { echo "--- kept: $work/$f"; od -A d -t x1 "$f" | head -n 20; }
  done
  exit "$status"
fi
cd /
rm -rf "$work"
