#!/usr/bin/env bash
# Installs what the build and the tests need, then configures and builds.
# Sourced by test.sh and run.sh so that both set up the machine the same way.
set -euo pipefail

PACKAGES=(
  g++ cmake ninja-build pkg-config ccache
  qt6-base-dev qt6-serialport-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-translations-l10n
  xvfb xdotool x11-utils fonts-dejavu-core
  librsvg2-bin  # renders the icon's sizes
  # the Debian package and its test: cpack's shlibdeps, the validators, and
  # bash-completion to try the completion
  dpkg-dev file desktop-file-utils appstream lintian groff man-db bash-completion
  # the Ansible collection: its build, its documentation check and the playbook test
  ansible-core
  devscripts  # hardening-check, for the package's programs
  # the sanitizer suite's symbolizer and the fuzz targets' compiler
  clang-14 libclang-rt-14-dev llvm-14
  # the spreadsheet round trip of the CSV files (soffice, headless)
  libreoffice-calc-nogui
)

missing_packages() {
  local p
  for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      echo "$p"
    fi
  done
}

install_missing() {
  local missing
  missing=$(missing_packages | tr '\n' ' ')
  [ -z "${missing// /}" ] && return 0
  local line="apt-get install -y --no-install-recommends $missing"
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages: $missing" >&2
    echo "Run as root:  apt-get update && $line" >&2
    exit 1
  fi
  echo "Installing: $missing"
  # Another apt-get (a second checkout setting up) may hold the locks: wait for it.
  local try
  for try in $(seq 60); do
    DEBIAN_FRONTEND=noninteractive apt-get update -qq -o DPkg::Lock::Timeout=600 && break
    sleep 10
  done
  DEBIAN_FRONTEND=noninteractive $line -o DPkg::Lock::Timeout=600
}

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
SANITIZE_DIR="${SANITIZE_DIR:-$ROOT/build-sanitize}"
FUZZ_DIR="${FUZZ_DIR:-$ROOT/build-fuzz}"
# ccache keys on paths relative to the checkout, so another clone or work tree
# of the project reuses the objects already compiled on this machine.
export CCACHE_BASEDIR="$ROOT"
export CCACHE_NOHASHDIR=true

build_all() {
  cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja
  cmake --build "$BUILD_DIR" --parallel "$(nproc)"
}

# How many tests ctest runs at once. Most of a test's time is spent waiting
# on the line (a silent register's time-outs, the simulator's replies), not
# on the processor: the whole suite takes about 70 s of CPU, so on 2 cores 8
# at once finish in about a quarter of the time that 2 do, and pass alike.
test_jobs() {
  local cores
  cores=$(nproc)
  echo $((cores * 2 > 8 ? cores * 2 : 8))
}

# The second build, every program under AddressSanitizer and
# UndefinedBehaviorSanitizer (gcc, like the first).
build_sanitized() {
  cmake -S "$ROOT" -B "$SANITIZE_DIR" -G Ninja -DKS_SANITIZE=ON
  cmake --build "$SANITIZE_DIR" --parallel "$(nproc)"
}

# What the sanitizers are told: every report ends the program with an error,
# leaks are looked for at exit, and the reports of every process (the tests
# and the simulator and ks740ctl they start) go to files under `logs`.
sanitizer_environment() {
  local logs="$1"
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:exitcode=86:detect_stack_use_after_return=1:log_path=$logs/asan"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:exitcode=87:log_path=$logs/ubsan"
  export LSAN_OPTIONS="suppressions=$ROOT/scripts/lsan.supp:print_suppressions=0"
}

# Runs the whole suite in the sanitizer build. A report from any process
# fails it, also one from a child process whose test did not notice.
run_sanitized_suite() {
  local logs="$SANITIZE_DIR/sanitizer-reports" status=0
  rm -rf "$logs"
  mkdir -p "$logs"
  (
    sanitizer_environment "$logs"
    export QT_QPA_PLATFORM=offscreen
    cd "$SANITIZE_DIR"
    ctest --output-on-failure --timeout 900 -j "$(test_jobs)"
  ) || status=$?
  if compgen -G "$logs/*" >/dev/null; then
    echo "Sanitizer reports:" >&2
    cat "$logs"/* >&2
    status=1
  fi
  return "$status"
}

# The fuzz targets under fuzz/ (clang, libFuzzer, the same sanitizers).
build_fuzzers() {
  CXX=clang++-14 cmake -S "$ROOT" -B "$FUZZ_DIR" -G Ninja -DKS_FUZZ=ON
  cmake --build "$FUZZ_DIR" --parallel "$(nproc)" --target fuzzers
}

# Prints how long the named step took, in seconds, and returns its status.
timed_step() {
  local name="$1" start=$SECONDS status=0
  shift
  "$@" || status=$?
  echo "== $name: $((SECONDS - start)) s$([ "$status" -eq 0 ] || echo ", FAILED")"
  return "$status"
}
