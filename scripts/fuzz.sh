#!/usr/bin/env bash
# Runs one fuzz target for a number of seconds:  scripts/fuzz.sh TARGET SECONDS
# Targets: fuzz_table_file fuzz_record_codec fuzz_register_machine
# fuzz_link_reply fuzz_csv (fuzz/CMakeLists.txt). New inputs it finds go to
# build-fuzz/corpus/TARGET, a crash to build-fuzz/crashes/; the seed corpus in
# fuzz/corpus/TARGET is only read. The last line gives the executions and the
# coverage reached.
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: scripts/fuzz.sh TARGET SECONDS" >&2
  exit 2
fi
target="$1" seconds="$2"
source "$(dirname "$0")/setup.sh"
[ -x "$FUZZ_DIR/fuzz/$target" ] || build_fuzzers >/dev/null
if [ ! -x "$FUZZ_DIR/fuzz/$target" ]; then
  echo "no fuzz target $target" >&2
  exit 2
fi
seeds="$ROOT/fuzz/corpus/$target"
work="$FUZZ_DIR/corpus/$target"
crashes="$FUZZ_DIR/crashes/$target"
mkdir -p "$work" "$crashes"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
"$FUZZ_DIR/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$crashes/" "$work" "$seeds" 2>"$FUZZ_DIR/$target.log" || {
  tail -n 60 "$FUZZ_DIR/$target.log" >&2
  echo "$target: a crash; the input is in $crashes" >&2
  exit 1
}
grep -E '^#[0-9]+[[:space:]]+DONE' "$FUZZ_DIR/$target.log" | tail -n 1 | sed "s/^/$target: /"
grep -E '^stat::number_of_executed_units' "$FUZZ_DIR/$target.log" | sed "s/^/$target: /"
