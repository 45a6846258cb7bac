#!/usr/bin/env bash
# Builds everything and runs every test. CI runs this: the suite, the same
# suite again with every program under the sanitizers (build-sanitize/), and
# a short run of each fuzz target (build-fuzz/). Each step prints its time,
# and the last line the whole run's.
# KS_QUICK=1 runs the first two steps only; KS_FUZZ_SECONDS sets the length
# of each fuzz run (20 s).
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
trap 'echo "== total: $SECONDS s"' EXIT
install_missing

suite() {
  (cd "$BUILD_DIR" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 600 -j "$(test_jobs)")
}

timed_step "build" build_all
timed_step "suite" suite
[ "${KS_QUICK:-0}" = 1 ] && exit 0
timed_step "sanitizer build" build_sanitized
timed_step "sanitizer suite" run_sanitized_suite
timed_step "fuzz build" build_fuzzers
for target in fuzz_table_file fuzz_record_codec fuzz_register_machine fuzz_link_reply fuzz_csv; do
  timed_step "$target" "$ROOT/scripts/fuzz.sh" "$target" "${KS_FUZZ_SECONDS:-20}"
done
