#!/usr/bin/env bash
# window-test.sh OUT DATA -- COMMAND...: plays the desktop window under a
# private Xvfb with xdotool, as a player would: the title, a tap on a button
# in the window, F11 and the same tap in full screen, a window moved and
# resized, then the same window again at the next start. COMMAND starts the
# game (its player's folder must be DATA: window.txt is read there); OUT gets
# the screenshots and logs. Needs xvfb, openbox, xdotool, x11-utils and
# imagemagick.
set -uo pipefail
export PATH=/usr/bin:/bin:$PATH  # ImageMagick's own tools, not a stand-in
out=$1 data=$2
shift 3  # OUT DATA --
mkdir -p "$out"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A display of our own: another may be in use by anyone else on the machine.
Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp >"$out/display" 2>"$out/xvfb.log" &
xvfb=$!
for _ in $(seq 50); do [ -s "$out/display" ] && break; sleep 0.1; done
export DISPLAY=:$(head -1 "$out/display")
# A desktop has a window manager: it is what makes a window full screen.
openbox --sm-disable >"$out/wm.log" 2>&1 &
wm=$!
sleep 1
game=""
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null
  kill "$wm" "$xvfb" 2>/dev/null
}
trap cleanup EXIT

start() {
  "$@" >>"$out/game.log" 2>&1 &
  game=$!
  wid=$(timeout 60 xdotool search --sync --onlyvisible --class vellumor 2>/dev/null | head -1)
  [ -n "$wid" ] || { fail "no window appeared"; return 1; }
  sleep 5  # the logo, then the title
  settle
}
# settle: until the window's picture stops changing (a busy machine draws
# late), at most 10 s; an animated screen just takes the time.
settle() {
  local prev="" now
  for _ in $(seq 40); do
    now=$(import -window "$wid" rgba:- 2>/dev/null | md5sum)
    [ "$now" = "$prev" ] && return 0
    prev=$now
    sleep 0.25
  done
}
# resized W H: until the window's inside is W x H, at most 10 s, then settle.
resized() {
  for _ in $(seq 40); do
    read -r _ _ w h < <(geometry)
    [ "${w}x$h" = "$1x$2" ] && break
    sleep 0.25
  done
  settle
}
stop() {
  kill -TERM "$game"
  for _ in $(seq 100); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$game" 2>/dev/null && { fail "the game did not end on SIGTERM"; kill -KILL "$game"; }
  wait "$game" 2>/dev/null
  game=""
}
geometry() {  # x y w h of the window's inside, on the screen
  xwininfo -id "$wid" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { print x, y, w, h }'
}
# tap DX DY: a design point (from the centre of the design area, y up) in
# the window as it is now; the design area keeps its shape inside the window.
tap() {
  read -r _ _ w h < <(geometry)
  read -r x y < <(awk -v w="$w" -v h="$h" -v dx="$1" -v dy="$2" 'BEGIN {
    s = w / 640 < h / 960 ? w / 640 : h / 960; vw = int(640 * s + 0.5); vh = int(960 * s + 0.5)
    ox = int((w - vw) / 2); oy = int((h - vh) / 2)
    printf "%d %d\n", ox + (dx + 320) * vw / 640, oy + (480 - dy) * vh / 960 }')
  xdotool mousemove --window "$wid" "$x" "$y" click 1
  sleep 0.5
  settle
}
shot() { import -window "$wid" "$out/$1.png"; }
pixels() { convert "$out/$1.png" rgba:- | md5sum; }

rm -rf "$data"
start "$@" || exit 1
read -r x0 y0 w0 h0 < <(geometry)
echo "first window: $x0,$y0 ${w0}x$h0"
[ "${w0}x$h0" = "480x720" ] || fail "the first window is ${w0}x$h0, not 480x720"
shot 1-title
tap 0 -250  # the day's ring: OK
shot 2-title-ok
[ "$(pixels 1-title)" != "$(pixels 2-title-ok)" ] || fail "tapping OK changed nothing"
tap 0 -176  # Help
shot 3-help
[ "$(pixels 2-title-ok)" != "$(pixels 3-help)" ] || fail "tapping Help changed nothing"
xdotool key --window "$wid" Escape
sleep 0.5
settle
shot 4-title-back
[ "$(pixels 3-help)" != "$(pixels 4-title-back)" ] || fail "Escape did not leave Help"
# Another window takes the focus; the one click that brings the game back
# must also be the tap (SDL's X11 driver drops such a click unless told not to).
xmessage -geometry +900+700 "another window" >/dev/null 2>&1 &
other=$!
other_wid=$(timeout 20 xdotool search --sync --onlyvisible --class xmessage 2>/dev/null | head -1)
if [ -n "$other_wid" ] && xdotool windowactivate --sync "$other_wid" && sleep 1 &&
   [ "$(xdotool getactivewindow)" = "$other_wid" ]; then
  tap 0 -176  # Help, with the game not focused
  shot 4b-help-from-another-window
  if [ "$(pixels 4-title-back)" != "$(pixels 4b-help-from-another-window)" ]; then
    xdotool key --window "$wid" Escape
    sleep 1.5
  else
    fail "the click that focused the window was not a tap"
  fi
else
  fail "no other window took the focus"
fi
kill "$other" 2>/dev/null

xdotool key --window "$wid" F11
resized 1280 1024
read -r fx fy fw fh < <(geometry)
echo "full screen: $fx,$fy ${fw}x$fh"
[ "$fx $fy ${fw}x$fh" = "0 0 1280x1024" ] || fail "F11 gave a ${fw}x$fh window at $fx,$fy, not the whole screen"
shot 5-fullscreen-title
tap 0 -176  # Help again, now between bars
shot 6-fullscreen-help
# the same screen: the window's shot against full screen's design area
# (683x1024 between bars), both at one size. Text drawn at another size may
# wrap a word differently, so the measure allows that much; another screen
# is far off (checked below).
crop_w=$(awk 'BEGIN { printf "%d", 640 * 1024 / 960 + 0.5 }')
convert "$out/6-fullscreen-help.png" -crop "${crop_w}x1024+$(((1280 - crop_w) / 2))+0" +repage \
  -resize 480x720! "$out/6-fullscreen-help-area.png"
err=$(compare -metric RMSE "$out/3-help.png" "$out/6-fullscreen-help-area.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/')
echo "Help, in the window against full screen: RMSE $err"
awk -v e="$err" 'BEGIN { exit !(e < 0.25) }' || fail "the tap in full screen did not open the same screen"
err=$(compare -metric RMSE "$out/2-title-ok.png" "$out/6-fullscreen-help-area.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/')
echo "the title against full screen's Help: RMSE $err (the measure tells screens apart)"
awk -v e="$err" 'BEGIN { exit !(e >= 0.25) }' || fail "the comparison cannot tell the title from Help"
# Help's arrow, in a corner: only a mapping that follows the bars finds it
tap -236 439
shot 6-fullscreen-title-again
err=$(compare -metric RMSE "$out/5-fullscreen-title.png" "$out/6-fullscreen-title-again.png" null: 2>&1 |
  sed 's/.*(\(.*\))/\1/')
echo "full screen: the title against the title after Help's arrow: RMSE $err"
awk -v e="$err" 'BEGIN { exit !(e < 0.25) }' || fail "the tap on Help's arrow in full screen did not go back"
xdotool key --window "$wid" F11
resized "$w0" "$h0"
read -r bx by bw bh < <(geometry)
echo "back from full screen: $bx,$by ${bw}x$bh"
[ "$bx $by $bw $bh" = "$x0 $y0 $w0 $h0" ] || fail "leaving full screen gave $bx,$by ${bw}x$bh"

# moved and resized, then closed: the next start opens there
xdotool windowsize "$wid" 600 900
xdotool windowmove "$wid" 50 40
resized 600 900
sleep 0.5
read -r mx my mw mh < <(geometry)
echo "moved and resized: $mx,$my ${mw}x$mh"
shot 7-resized
tap 0 -176  # Help in the new size
shot 8-resized-help
convert "$out/8-resized-help.png" -resize 480x720! "$out/8-resized-help-area.png"
err=$(compare -metric RMSE "$out/3-help.png" "$out/8-resized-help-area.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/')
echo "Help, at 480x720 against 600x900: RMSE $err"
awk -v e="$err" 'BEGIN { exit !(e < 0.25) }' || fail "the tap in the resized window did not open Help"
xdotool key --window "$wid" Escape
sleep 0.5
stop
echo "window.txt: $(cat "$data/window.txt" 2>/dev/null)"
grep -q "^window -\?[0-9]* -\?[0-9]* $mw $mh windowed$" "$data/window.txt" 2>/dev/null ||
  fail "window.txt does not keep the window's size"
start "$@" || exit 1
read -r rx ry rw rh < <(geometry)
echo "reopened: $rx,$ry ${rw}x$rh"
[ "$rx $ry $rw $rh" = "$mx $my $mw $mh" ] || fail "the window reopened at $rx,$ry ${rw}x$rh, not where it was"
xdotool key --window "$wid" F11
resized 1280 1024
stop
grep -q "fullscreen$" "$data/window.txt" || fail "closing in full screen was not kept"
start "$@" || exit 1
read -r sx sy sw sh < <(geometry)
echo "reopened after full screen: $sx,$sy ${sw}x$sh"
[ "${sw}x$sh" = "1280x1024" ] || fail "the game did not reopen in full screen"
shot 9-reopened-fullscreen
xdotool key --window "$wid" F11
resized "$mw" "$mh"
read -r ux uy uw uh < <(geometry)
echo "and out of it: $ux,$uy ${uw}x$uh"
[ "$ux $uy $uw $uh" = "$mx $my $mw $mh" ] || fail "leaving full screen did not give back the window"
stop
echo "window.txt at the end: $(cat "$data/window.txt")"
[ $failures -eq 0 ] || { echo "$failures failures"; exit 1; }
echo "window test: all checks passed"
