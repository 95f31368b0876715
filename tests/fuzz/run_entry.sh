#!/usr/bin/env bash
# Runs one libFuzzer entry for a fixed number of inputs from a fresh scratch corpus and its
# seeds, keeping the whole output in a log beside it. Fails on any crash, leak, time-out or
# sanitizer report, and when the run reaches fewer edges than the entry must cover (so a
# build that lost the coverage of the code under test fails too). The line of edges reached
# also goes to <log without .log>.cov.
#
# Usage: run_entry.sh <entry> <log> <scratch corpus> <minimum edges> <runs> <seed folder>...
set -uo pipefail
entry=$1 log=$2 work=$3 mincov=$4 runs=$5
shift 5

rm -rf "$work" && mkdir -p "$work"
SECONDS=0
"$entry" -runs="$runs" -seed=1 -max_len=65536 -timeout=30 -rss_limit_mb=2048 \
  -print_final_stats=1 -artifact_prefix="$log." "$work" "$@" >"$log" 2>&1
rc=$?

name=$(basename "$entry")
inited=$(grep -m1 -oE 'INITED +cov: [0-9]+' "$log" | grep -o '[0-9]*$')
done_cov=$(grep -oE 'DONE +cov: [0-9]+' "$log" | grep -o '[0-9]*$' | tail -1)
echo "$name: $runs runs in ${SECONDS} s, cov: ${inited:-?} after the seeds, ${done_cov:-?} at the end (at least $mincov)" |
  tee "${log%.log}.cov"

fail=""
[ $rc -ne 0 ] && fail="exit code $rc"
if grep -qE 'runtime error:|ERROR: (AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer|libFuzzer)|SUMMARY: |==[0-9]+== ?WARNING: .*Sanitizer' "$log"; then
  fail="${fail:+$fail, }a sanitizer or libFuzzer report"
fi
if [ -z "$done_cov" ] || [ "$done_cov" -lt "$mincov" ]; then
  fail="${fail:+$fail, }coverage below $mincov edges"
fi
if [ -n "$fail" ]; then
  echo "$name failed: $fail; the end of $log:"
  tail -n 60 "$log"
  exit 1
fi
exit 0
