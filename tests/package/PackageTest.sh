#!/usr/bin/env bash
# Builds the Debian package from the build tree into a temporary folder,
# unpacks it into a temporary root, and checks it there: the files a user
# gets, its dependencies, the programs themselves (ks740ctl against
# ks740sim), the manual pages against the programs' usage texts, the bash
# completion, the hardening of the programs, and the validators of desktop
# entries, AppStream records, manual pages and Debian packages.
# Usage: PackageTest.sh BUILD_DIR VERSION
set -uo pipefail
build=$1 version=$2
work=$(mktemp -d)
sim_pid=
cleanup() {
  [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null && wait "$sim_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
step() { echo "== $*"; }

step "cpack"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack failed"; exit 1; }
debs=("$work"/out/ks740cfg_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { fail "expected one ks740cfg_*.deb, got: ${debs[*]}"; exit 1; }
deb=${debs[0]}
[ "$(basename "$deb")" = "ks740cfg_${version}_$(dpkg --print-architecture).deb" ] ||
  fail "package file is named $(basename "$deb")"

step "control fields"
[ "$(dpkg-deb -f "$deb" Package)" = ks740cfg ] || fail "Package is $(dpkg-deb -f "$deb" Package)"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "Version is $(dpkg-deb -f "$deb" Version), not $version"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# computed from the binaries, plus the plugins and translations the window loads
for needed in libc6 libqt6core6 libqt6widgets6 libqt6serialport6 qt6-qpa-plugins qt6-translations-l10n; do
  [[ ", $depends," == *", $needed "* || ", $depends," == *", $needed,"* ]] || fail "Depends lacks $needed"
done
description=$(dpkg-deb -f "$deb" Description)
[ "$(wc -l <<<"$description")" -gt 3 ] || fail "no long description: $description"

step "contents"
dpkg-deb -c "$deb" | awk '{ print $6 }' >"$work/contents"
outside=$(grep -v -e '^\./$' -e '^\./usr/' "$work/contents")
[ -z "$outside" ] || fail "files outside /usr: $outside"
root=$work/root
dpkg-deb -x "$deb" "$root"
for file in \
  usr/bin/ks740cfg usr/bin/ks740ctl usr/bin/ks740sim \
  usr/share/applications/ks740cfg.desktop \
  usr/share/metainfo/io.github.ks740cfg.ks740cfg.metainfo.xml \
  usr/share/icons/hicolor/scalable/apps/ks740cfg.svg \
  usr/share/icons/hicolor/{16x16,22x22,24x24,32x32,48x48,64x64,128x128,256x256}/apps/ks740cfg.png \
  usr/share/man/man1/{ks740cfg,ks740ctl,ks740sim}.1.gz \
  usr/share/bash-completion/completions/ks740ctl \
  usr/share/ansible/collections/ansible_collections/ks740/register/{galaxy.yml,meta/runtime.yml} \
  usr/share/ansible/collections/ansible_collections/ks740/register/plugins/modules/{table,backup,info}.py \
  usr/share/doc/ks740cfg/copyright usr/share/doc/ks740cfg/changelog.gz; do
  [ -f "$root/$file" ] || fail "missing /$file"
done
for program in ks740cfg ks740ctl ks740sim; do
  [ -x "$root/usr/bin/$program" ] || fail "/usr/bin/$program is not executable"
  missing=$(ldd "$root/usr/bin/$program" 2>&1 | grep 'not found')
  [ -z "$missing" ] || fail "$program: $missing"
done
for size in 16 22 24 32 48 64 128 256; do
  file "$root/usr/share/icons/hicolor/${size}x${size}/apps/ks740cfg.png" | grep -q "PNG image data, $size x $size," ||
    fail "icon ${size}x${size} is not a $size x $size PNG"
done

step "the unpacked programs"
bin=$root/usr/bin
"$bin/ks740ctl" --help >"$work/ctl-help" 2>&1 || fail "ks740ctl --help exit status $?"
grep -q '^Usage: ks740ctl' "$work/ctl-help" || fail "ks740ctl --help: $(head -3 "$work/ctl-help")"
"$bin/ks740sim" --help >"$work/sim-help" 2>&1 || fail "ks740sim --help exit status $?"
"$bin/ks740sim" --link "$work/ecr" --ecr 7 >"$work/sim.log" 2>&1 &
sim_pid=$!
for _ in $(seq 100); do [ -e "$work/ecr" ] && break; sleep 0.1; done
"$bin/ks740ctl" --quiet --port "$work/ecr" --ecr 7 probe >"$work/probe.log" 2>&1 ||
  fail "ks740ctl probe of the unpacked ks740sim: exit status $? ($(cat "$work/probe.log" "$work/sim.log"))"

step "hardening"
# Fortified libc calls, stack protector, read-only relocations, immediate
# binding and PIE, as Debian builds its packages (control-flow protection is
# not among the flags dpkg-buildflags gives on Debian 12).
for program in ks740cfg ks740ctl ks740sim; do
  hardening-check --nocfprotection "$bin/$program" >"$work/hardening" 2>&1 ||
    fail "hardening-check $program: $(grep -v ': yes' "$work/hardening")"
done

step "manual pages"
export LC_ALL=C.UTF-8
for page in ks740cfg ks740ctl ks740sim; do
  gz=$root/usr/share/man/man1/$page.1.gz
  warnings=$( { zcat "$gz" | groff -ww -k -t -man -Tutf8 -z; } 2>&1)
  [ -z "$warnings" ] || fail "groff -ww $page.1: $warnings"
  warnings=$(MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$gz" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man -l $page.1: $warnings"
  zcat "$gz" | sed 's/\\-/-/g' >"$work/$page.1"
done
# Every option and command of the usage texts is in the manual page.
for option in $(grep -oE -- '(^|[ ,])--?[a-z][a-z0-9-]*' "$work/ctl-help" | tr -d ' ,' | sort -u); do
  grep -qE -- "(^|[^a-z-])$option([^a-z-]|\$)" "$work/ks740ctl.1" || fail "ks740ctl.1 does not describe $option"
done
for command in $(sed -n '/^Commands:/,/^$/p' "$work/ctl-help" | awk '/^  [a-z]/ { print $1 }'); do
  grep -qE "^\\.BI? $command( |\$)" "$work/ks740ctl.1" || fail "ks740ctl.1 does not describe the command $command"
done
for option in $(grep -oE -- '(^|[ ,])--?[a-z][a-z0-9-]*' "$work/sim-help" | tr -d ' ,' | sort -u); do
  grep -qE -- "(^|[^a-z-])$option([^a-z-]|\$)" "$work/ks740sim.1" || fail "ks740sim.1 does not describe $option"
done

step "bash completion"
completion_offers() {  # the words completion offers for the command line $1 (cursor at its end)
  PATH=$bin:$PATH bash -c '
    source /usr/share/bash-completion/bash_completion
    source "$1"
    line=$2
    read -ra COMP_WORDS <<<"$line"
    [[ $line == *" " ]] && COMP_WORDS+=("")
    COMP_LINE=$line COMP_POINT=${#line} COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    _ks740ctl ks740ctl "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}" 2>/dev/null
    echo "${COMPREPLY[*]}"' bash "$root/usr/share/bash-completion/completions/ks740ctl" "$1"
}
while IFS='|' read -r line expected; do
  offers=$(completion_offers "$line")
  [ "$offers" = "$expected" ] || fail "completion of '$line' offers '$offers', expected '$expected'"
done <<'CASES'
ks740ctl re|read restore
ks740ctl --ecr 3 read ar|articles
ks740ctl --port COM2 -q clear op|operators
ks740ctl --on|--on-error=
ks740ctl --on-error=s|skip
ks740ctl --baud 11|115200
ks740ctl sc|scan
ks740ctl scan --fi|--first
ks740ctl --port COM|COM1 COM2 COM3 COM4 COM5 COM6 COM7 COM8 COM9
CASES

step "desktop entry and AppStream"
desktop-file-validate "$root/usr/share/applications/ks740cfg.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$root/usr/share/metainfo/io.github.ks740cfg.ks740cfg.metainfo.xml" ||
  fail "appstreamcli validate"

step "Ansible collection"
for module in table backup info; do
  ANSIBLE_COLLECTIONS_PATH=$root/usr/share/ansible/collections HOME=$work ansible-doc "ks740.register.$module" \
    >/dev/null 2>"$work/ansible-doc.err" || fail "ansible-doc ks740.register.$module: $(cat "$work/ansible-doc.err")"
done

step "lintian"
lintian --display-info --fail-on error "$deb" >"$work/lintian" 2>&1 || fail "lintian reports errors"
cat "$work/lintian"
! grep -q ' hardening-' "$work/lintian" || fail "lintian finds the programs not hardened"

[ "$failures" -eq 0 ] && echo "package test passed" || { echo "$failures failures"; exit 1; }
