#!/usr/bin/env bash
# fresh-root-test.sh DEB [OUT]: the package as a player gets it. Installs DEB
# with apt into a fresh Debian root (debootstrap's minimal base of this
# machine's release, kept clean in ~/.cache/vellumor and copied for each
# run), then, as a new user there: both programs' command lines, a game
# without a window, and the game started from its menu entry in a window
# under Xvfb (scripts/window-test.sh). Writes the package's file list, logs
# and screenshots to OUT. Needs root, debootstrap, Debian's archive, and
# window-test.sh's packages.
set -euo pipefail
deb=$(readlink -f "$1")
out=$(readlink -f "${2:-/tmp/vellumor-fresh-root}")
here=$(cd "$(dirname "$0")" && pwd)
suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
cache=${VELLUMOR_ROOT_CACHE:-$HOME/.cache/vellumor}
base=$cache/$suite-base
mirror=${VELLUMOR_DEBIAN_MIRROR:-http://deb.debian.org/debian}
mkdir -p "$out" "$cache"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

if [ ! -e "$base/.complete" ]; then
  rm -rf "$base"
  echo "debootstrap $suite into $base"
  debootstrap --variant=minbase "$suite" "$base" "$mirror" >"$out/debootstrap.log" 2>&1
  touch "$base/.complete"
fi
root=$(mktemp -d "$cache/root.XXXXXX")
mounted=()
cleanup() {
  # only what runs in this root, which this script started
  for p in /proc/[0-9]*; do
    [ "$(readlink "$p/root" 2>/dev/null)" = "$root" ] && kill -KILL "${p#/proc/}" 2>/dev/null
  done
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[i]}" || true; done
  if ! grep -q " $root/" /proc/mounts; then rm -rf "$root"; fi
}
trap cleanup EXIT
cp -a "$base/." "$root/"
rm -f "$root/.complete"
bind() {
  mkdir -p "$root$1"
  mount --bind "$1" "$root$1"
  mounted+=("$root$1")
}
mount -t proc proc "$root/proc" && mounted+=("$root/proc")
bind /dev
bind /dev/pts
mkdir -p /tmp/.X11-unix && chmod 1777 /tmp/.X11-unix  # where Xvfb will put its socket
bind /tmp/.X11-unix
# downloads are kept between runs; the root itself is always the clean base
mkdir -p "$cache/apt-archives/partial"
mkdir -p "$root/var/cache/apt/archives"
mount --bind "$cache/apt-archives" "$root/var/cache/apt/archives" && mounted+=("$root/var/cache/apt/archives")
cp /etc/resolv.conf "$root/etc/resolv.conf"
# services the packages bring (mosquitto) are not started inside the root
printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
chmod 755 "$root/usr/sbin/policy-rc.d"
cp "$deb" "$root/tmp/"
name=$(basename "$deb")
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive "$@"; }
as_player() {
  chroot --userspec=player:player "$root" env -i HOME=/home/player LANG=C.UTF-8 \
    PATH=/usr/local/bin:/usr/bin:/bin:/usr/games "$@"
}

start=$(date +%s)
in_root apt-get update -q >"$out/apt.log" 2>&1
in_root apt-get install -y -q "/tmp/$name" >>"$out/apt.log" 2>&1 || { tail -20 "$out/apt.log"; exit 1; }
echo "apt installed the package and its dependencies in $(($(date +%s) - start)) s"
grep -E "^(Setting up|Unpacking) " "$out/apt.log" | sed -n 's/^Setting up \([^ ]*\).*/\1/p' | sort >"$out/installed.txt"
echo "$(wc -l <"$out/installed.txt") packages set up"
in_root dpkg -s mosquitto >/dev/null 2>&1 || fail "the recommended mosquitto was not installed"
in_root dpkg -L vellumor | sort >"$out/files.txt"
dpkg-deb -c "$deb" >"$out/dpkg-c.txt"
in_root useradd -m player

# the command lines
as_player vellumor --version >"$out/version.txt" 2>&1 || fail "vellumor --version failed"
as_player vellumor-engine --version >>"$out/version.txt" 2>&1 || fail "vellumor-engine --version failed"
cat "$out/version.txt"
as_player vellumor --help >"$out/help.txt" 2>&1 || fail "vellumor --help failed"
set +e
as_player vellumor --no-such-option >/dev/null 2>&1
[ $? -eq 2 ] || fail "vellumor --no-such-option did not exit 2"
as_player vellumor-engine --no-such-option >/dev/null 2>&1
[ $? -eq 2 ] || fail "vellumor-engine --no-such-option did not exit 2"
set -e
as_player man -w vellumor >/dev/null 2>&1 || true  # minbase has no man; the pages are checked as files
for page in vellumor vellumor-engine; do
  gzip -t "$root/usr/share/man/man6/$page.6.gz" || fail "no manual page for $page"
done

# a game without a window: the title, then Help
cat >"$root/home/player/title.script" <<'SCRIPT'
wait 3
screenshot title.png
tap 0 -250
wait 1
tap 0 -176
wait 1
dump help.txt
screenshot help.png
quit
SCRIPT
chroot "$root" chown player:player /home/player/title.script
as_player sh -c 'cd /home/player && vellumor --headless --script title.script' >"$out/headless.log" 2>&1 ||
  fail "the headless game failed: $(tail -3 "$out/headless.log")"
grep -q "^  Help" "$root/home/player/help.txt" 2>/dev/null || fail "the headless game did not reach Help"
cp "$root/home/player/title.png" "$out/headless-title.png" 2>/dev/null || fail "no headless screenshot"
cp "$root/home/player/help.png" "$out/headless-help.png" 2>/dev/null || true

# from the menu: the entry's own command, as a desktop session runs it
entry=$root/usr/share/applications/vellumor.desktop
desktop-file-validate "$entry" || fail "the menu entry is not valid"
command=$(sed -n 's/^Exec=//p' "$entry")
echo "menu entry runs: $command"
"$here/window-test.sh" "$out/window" "$root/home/player/.local/share/vellumor" -- \
  sh -c 'exec chroot --userspec=player:player "$0" env -i HOME=/home/player LANG=C.UTF-8 \
           PATH=/usr/local/bin:/usr/bin:/bin:/usr/games DISPLAY="$DISPLAY" sh -c "exec $1"' "$root" "$command" ||
  fail "the window test failed"
[ $failures -eq 0 ] || { echo "$failures failures"; exit 1; }
echo "fresh root: all checks passed"
