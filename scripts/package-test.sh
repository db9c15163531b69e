#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from build/ with cpack and checks it as Debian
# would: lintian finds no error, the menu entry and the AppStream metainfo
# pass their validators, the package recommends Qt's Wayland platform. Then
# tests the installed program: the package is unpacked into a temporary root
# that the pupil may not write, and started through its launcher as a user
# who is not root (nobody, when this runs as root) with a fresh home folder,
# offscreen, driven by a short driver that the program loads as a Qt plugin
# (tests/desktop/driver); and without a display, and on a virtual one. Needs
# a built build/.
#   scripts/package-test.sh
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(pwd)/build

fail() { echo "package test: $*" >&2; exit 1; }

rm -f "$build"/velmora_*.deb
(cd "$build" && cpack -G DEB >/dev/null 2>&1) || (cd "$build" && cpack -G DEB)
deb=$(echo "$build"/velmora_*.deb)
[ -f "$deb" ] || fail "cpack wrote no package"
echo "package: $(basename "$deb"), Depends: $(dpkg-deb -f "$deb" Depends)"

lintian --fail-on error --tag-display-limit 0 "$deb" || fail "lintian found errors"
grep -qw qt6-wayland <<<"$(dpkg-deb -f "$deb" Recommends)" || fail "the package does not recommend qt6-wayland"

tmp=$(mktemp -d)
trap 'chmod -R u+w "$tmp"; rm -rf "$tmp"' EXIT
chmod 755 "$tmp"
dpkg -x "$deb" "$tmp/root"
prefix=$tmp/root/usr
# The maintainer is the one who signs the change log, no placeholder.
signer=$(zcat "$prefix/share/doc/velmora/changelog.gz" | sed -n 's/^ -- \(.*>\)  .*/\1/p' | head -1)
[ "$(dpkg-deb -f "$deb" Maintainer)" = "$signer" ] || fail "the maintainer is not the change log's: $signer"
# Both validators pass without a word: a warning fails the test as well.
entry=$(desktop-file-validate "$prefix"/share/applications/*.desktop 2>&1) && [ -z "$entry" ] ||
  { echo "$entry"; fail "desktop-file-validate"; }
appstreamcli validate --no-net --no-color "$prefix"/share/metainfo/*.metainfo.xml || fail "appstreamcli validate"
chmod -R a-w "$tmp/root"  # as an installed system folder is to a pupil
mkdir -p "$tmp/plugins/generic"
cp "$build/tests/desktop/plugins/generic/libvelmoradriver.so" "$tmp/plugins/generic/"

pupil=()
[ "$(id -u)" -eq 0 ] && pupil=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
# A home folder of the pupil's own, the installed commands first on the path.
home_for_pupil() {
  mkdir -p "$1"
  [ ${#pupil[@]} -eq 0 ] || chown nobody:nogroup "$1"
}
as_pupil() {
  local home=$1
  shift
  "${pupil[@]}" env -i HOME="$home" PATH="$prefix/bin:/usr/bin:/bin" LANG=C.UTF-8 \
    QT_QPA_PLATFORM=offscreen QT_PLUGIN_PATH="$tmp/plugins" "$@"
}
# The program started by the launcher, the driver pressing topic button $2.
drive() { as_pupil "$1" QT_QPA_GENERIC_PLUGINS="velmoradriver:$2" velmora "${@:3}" 2>&1; }
expect_in() { grep -qF -- "$2" <<<"$1" || { echo "$1" >&2; fail "expected \"$2\""; }; }

home=$tmp/home
home_for_pupil "$home"
copy=$home/.local/share/velmora/demo
demo=$prefix/share/velmora/demo

# Each command names the package's version.
version=$(dpkg-deb -f "$deb" Version)
for command in velmora velmora-check velmora-course-render; do
  [ "$(as_pupil "$home" "$command" --version)" = "$command (Velmora) $version" ] || fail "$command --version"
done

# The installed checker passes the installed demo course.
report=$(as_pupil "$home" LC_ALL=C velmora-check "$demo") || { echo "$report"; fail "velmora-check failed"; }
! grep -qE 'error:|warning:' <<<"$report" || { echo "$report"; fail "velmora-check found problems"; }

# The room a folder takes, in bytes and in blocks of 1 KB, links not followed.
folder_size() { echo "$(du -sb "$1" | cut -f1) bytes, $(du -sk "$1" | cut -f1) KB on disk"; }
# A pupil's folder costs at most 1 MB: state files and links, no copied file.
expect_small() {
  [ "$(du -sb "$1" | cut -f1)" -le 1048576 ] && [ "$(du -sk "$1" | cut -f1)" -le 1024 ] ||
    fail "the pupil's folder takes $(folder_size "$1")"
}
# The state files $2... lie in the pupil's folder $1 as real files.
expect_state_files() {
  for file in "${@:2}"; do
    [ -f "$1/$file" ] && [ ! -L "$1/$file" ] || fail "$file is not a real file in the pupil's folder"
  done
}
trainer_state=(data/tests/1.Ovipr data/tests/k.Ovipr data/tests/n.Ovipr)

# First start: the pupil's folder is made and the program runs on it; the
# topic button writes the state files there and nothing into the installed course.
out=$(drive "$home" SpeedButton9)
expect_in "$out" "velmora-driver: Velmora runs in $copy"
expect_in "$out" "the question window is open"
[ "$(cat "$copy/data/tests/n.Ovipr")$(cat "$copy/data/tests/k.Ovipr")$(cat "$copy/data/tests/1.Ovipr")" = "761 1" ] ||
  fail "the state files of topic 7 are not in the pupil's copy"
expect_state_files "$copy" "${trainer_state[@]}"
cmp -s "$copy/edition" "$demo/edition" || fail "the copy's edition differs from the installed one"
[ -z "$(find "$tmp/root" -iname '*.ovi*')" ] || fail "state files written into the installed course"
[ -z "$(find "$copy/.." -mindepth 1 -maxdepth 1 ! -name demo ! -name demo.lock)" ] ||
  fail "a temporary folder was left beside the copy"
[ -L "$copy/data/pict" ] && [ "$(readlink "$copy/data/pict")" = "$demo/data/pict" ] ||
  fail "the pupil's folder does not link to the installed course"
expect_small "$copy"
echo "pupil's folder after the first start: $(folder_size "$copy") (the installed course: $(folder_size "$demo"))"

# A second start reuses the copy as it is.
as_pupil "$home" touch "$copy/pupil-note"
folder=$(stat -c %i "$copy")
out=$(drive "$home" SpeedButton1)
expect_in "$out" "velmora-driver: Velmora runs in $copy"
[ "$(cat "$copy/data/tests/n.Ovipr")" = 1 ] || fail "the second start did not run on the pupil's copy"
[ -e "$copy/pupil-note" ] && [ "$(stat -c %i "$copy")" = "$folder" ] || fail "the second start replaced the copy"
expect_small "$copy"

# A full copy of the demo course, as an earlier version made it, with the
# pupil's state files: converted in place to links, the state files kept.
old=$tmp/old-home
home_for_pupil "$old"
oldcopy=$old/.local/share/velmora/demo
as_pupil "$old" sh -c 'mkdir -p "${1%/*}" && cp -r "$2" "$1" && chmod -R u+w "$1"' sh "$oldcopy" "$demo"
as_pupil "$old" sh -c 'printf 3 >"$1/data/kontr/n.OviKontr"' sh "$oldcopy"
echo "full copy of an earlier version: $(folder_size "$oldcopy")"
folder=$(stat -c %i "$oldcopy")
out=$(drive "$old" SpeedButton1)
expect_in "$out" "the question window is open"
[ "$(cat "$oldcopy/data/kontr/n.OviKontr")" = 3 ] || fail "converting a full copy lost a state file"
[ "$(cat "$oldcopy/data/tests/n.Ovipr")" = 1 ] || fail "the program did not run on the converted folder"
expect_state_files "$oldcopy" "${trainer_state[@]}" data/kontr/n.OviKontr
[ "$(stat -c %i "$oldcopy")" = "$folder" ] || fail "converting a full copy replaced the folder"
expect_small "$oldcopy"
echo "the same folder converted: $(folder_size "$oldcopy")"

# The menu entry starts the same: its Exec line, launched by the desktop's own launcher.
log=$home/menu.log
as_pupil "$home" QT_QPA_GENERIC_PLUGINS=velmoradriver:SpeedButton5 \
  sh -c 'gio launch "$1" >"$2" 2>&1' sh "$prefix"/share/applications/*.desktop "$log"
for _ in $(seq 300); do grep -q "the question window is open" "$log" 2>/dev/null && break; sleep 0.1; done
expect_in "$(cat "$log")" "velmora-driver: Velmora runs in $copy"
expect_in "$(cat "$log")" "the question window is open"
sleep 0.5
[ "$(cat "$copy/data/tests/n.Ovipr")" = 2 ] || fail "the menu entry did not start the program on the pupil's copy"

# Failures: a message, status 1, nothing half-copied.
status_of() { local status=0; "$@" >"$tmp/out" 2>&1 || status=$?; echo "$status"; }
[ "$(status_of "${pupil[@]}" env -i PATH="$prefix/bin:/usr/bin:/bin" QT_QPA_PLATFORM=offscreen velmora)" = 1 ] ||
  fail "no home folder: not status 1"
expect_in "$(cat "$tmp/out")" "There is no home folder"

locked=$tmp/locked-home
home_for_pupil "$locked"
# A velmora folder the pupil may not write in.
as_pupil "$locked" sh -c 'mkdir -p "$1" && chmod a-w "$1"' sh "$locked/.local/share/velmora"
[ "$(status_of as_pupil "$locked" velmora)" = 1 ] || fail "an unwritable folder: not status 1"
expect_in "$(cat "$tmp/out")" "Could not make your copy of the demo course in $locked/.local/share/velmora/demo"
expect_in "$(cat "$tmp/out")" "Permission denied"
[ -z "$(find "$locked/.local/share/velmora" -mindepth 1)" ] || fail "an unwritable folder: something was made"

[ "$(status_of as_pupil "$home" velmora "$tmp")" = 1 ] || fail "a folder without data: not status 1"
expect_in "$(cat "$tmp/out")" "There is no data folder in $tmp."
[ "$(status_of as_pupil "$home" velmora one two)" = 2 ] || fail "a wrong command line: not status 2"

# Without a display: one line in the pupil's language and status 1, not Qt's abort.
for said in "C.UTF-8:no display found" "ru_RU.UTF-8:не найден дисплей"; do
  [ "$(status_of as_pupil "$home" env -u QT_QPA_PLATFORM LANG="${said%%:*}" velmora)" = 1 ] ||
    { cat "$tmp/out"; fail "no display (${said%%:*}): not status 1"; }
  expect_in "$(cat "$tmp/out")" "Velmora: ${said#*:}"
done

# On a display the program's windows are of the class the menu entry names
# (StartupWMClass), so that a dock shows them under the entry.
wmclass=$(sed -n 's/^StartupWMClass=//p' "$prefix"/share/applications/*.desktop)
[ -n "$wmclass" ] || fail "the menu entry names no StartupWMClass"
[ "$(status_of as_pupil "$home" env -u QT_QPA_PLATFORM xvfb-run -a -s '-screen 0 1280x1024x24' sh -c '
  velmora & program=$!
  for _ in $(seq 150); do
    if xdotool search --onlyvisible --class "^$1\$" >/dev/null 2>&1; then kill $program; exit 0; fi
    sleep 0.2
  done
  kill $program; exit 5' sh "$wmclass")" = 0 ] || { cat "$tmp/out"; fail "no window of the class $wmclass"; }

# On a display the failure shows in a dialog titled as the program, which OK
# (Return) closes; the launcher then ends with status 1.
[ "$(status_of as_pupil "$tmp" env -u HOME -u QT_QPA_PLATFORM xvfb-run -a -s '-screen 0 1024x768x24' sh -c '
  velmora & launcher=$!
  seen=no
  for _ in $(seq 150); do
    window=$(xdotool search --onlyvisible --name "^Velmora\$" 2>/dev/null | tail -1)
    [ -z "$window" ] || { seen=yes; xdotool key --window "$window" Return 2>/dev/null; }
    grep -qv ") Z" /proc/$launcher/stat 2>/dev/null || break
    sleep 0.2
  done
  kill $launcher 2>/dev/null; wait $launcher; status=$?
  [ $seen = yes ] && exit $status || exit 5')" = 1 ] || { cat "$tmp/out"; fail "no dialog on a display"; }

echo "package test: the package and the installed program pass"
