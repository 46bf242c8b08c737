#!/bin/bash
# The real window under Xvfb: types a short road into ./torvalex with xdotool, takes a
# screenshot of the screen and compares it pixel for pixel with the page that a headless run
# of the same keys writes as PNG.
#
#   tools/window-test.sh PATH/TO/torvalex [WORK_DIR]
#
# Exit 0: same picture; 1: different (the pictures and their difference stay in WORK_DIR);
# 77: Xvfb, xdotool or ImageMagick missing (nothing was tested).
set -u

program=${1:?usage: window-test.sh PATH/TO/torvalex [WORK_DIR]}
work=${2:-$(mktemp -d /tmp/tvx_window_XXXXXX)}
mkdir -p "$work"

for tool in Xvfb xdotool import convert compare; do
    command -v "$tool" >/dev/null || { echo "window-test: $tool not installed, skipped"; exit 77; }
done

# The window at scale 1 is the page pixel for pixel, and a screen of exactly its size holds it
# at its origin with no window manager.
width=640
height=480

# The road: a woofer typed by hand, its summary, a bass reflex from row 5 of the alignment
# table with one vent, and graph 1 with the cursor moved. Each item is text typed as it is,
# or ENTER.
road=(
    24 30 ENTER 4 ENTER ENTER 0.383 ENTER ENTER ENTER 0.035 ENTER 0.1 ENTER
    8 ENTER 0.005 ENTER 6 ENTER 40 ENTER 100 ENTER WINDOW ENTER ACME ENTER S E
    k 2 1 5 ENTER 7.36 ENTER S 7 1 aaaaaA
)

# The same keys as a key script for the headless run (a line end is ENTER there).
: >"$work/road.keys"
for item in "${road[@]}"; do
    if [[ $item == ENTER ]]; then printf '\n' >>"$work/road.keys"; else printf '%s' "$item" >>"$work/road.keys"; fi
done

pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    wait 2>/dev/null
}
trap cleanup EXIT

# Reference: the headless page of the same road.
mkdir -p "$work/headless-drive" "$work/window-drive"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$program" --drive "$work/headless-drive" \
    --printer "$work/headless-printer.bin" --headless --keys "$work/road.keys" --png "$work/headless.png" ||
    { echo "window-test: the headless run failed"; exit 1; }

# A private display: Xvfb picks a free number and writes it to the descriptor given.
exec 5<> <(:)
Xvfb -displayfd 5 -screen 0 "${width}x${height}x24" -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
read -r -t 10 display <&5 || { echo "window-test: Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$display"

SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$program" --drive "$work/window-drive" \
    --printer "$work/window-printer.bin" --scale 1 >"$work/program.log" 2>&1 &
pids+=($!)

window=""
for _ in $(seq 100); do
    window=$(xdotool search --name '^TORVALEX$' 2>/dev/null | head -n 1)
    [[ -n $window ]] && break
    sleep 0.1
done
[[ -n $window ]] || { echo "window-test: no window appeared"; cat "$work/program.log"; exit 1; }
xdotool windowmove "$window" 0 0 windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
# Typing starts once the window has the keyboard focus (keys before it would be lost).
focused=""
for _ in $(seq 100); do
    [[ $(xdotool getwindowfocus 2>/dev/null) == "$window" ]] && { focused=yes; break; }
    sleep 0.1
done
[[ -n $focused ]] || { echo "window-test: the window never had the focus"; cat "$work/program.log"; exit 1; }

for item in "${road[@]}"; do
    if [[ $item == ENTER ]]; then xdotool key --delay 40 Return; else xdotool type --delay 40 "$item"; fi
    sleep 0.05
done
# The program may still be drawing on a slow machine: look again for a while before judging.
differing=""
for _ in $(seq 20); do
    sleep 0.5
    import -window root "$work/screen.png"
    convert "$work/screen.png" -crop "${width}x${height}+0+0" +repage "$work/window.png"
    differing=$(compare -metric AE "$work/headless.png" "$work/window.png" "$work/difference.png" 2>&1 >/dev/null)
    [[ $differing == 0 ]] && break
done
if [[ $differing == 0 ]]; then
    echo "window-test: the window shows the headless page exactly"
    exit 0
fi
echo "window-test: $differing pixels differ; see $work/headless.png, $work/window.png, $work/difference.png"
exit 1
