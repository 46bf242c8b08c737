#!/bin/bash
# The window, whole process, seen from the outside on a private 1920x1080 Xvfb display with a
# black root and no window manager:
#   - start to the first painted window: ./torvalex against the desktop peer qspeakers (when
#     installed), both started the same way, medians of RUNS starts;
#   - peak resident memory of the window a second after it is painted, against a headless run
#     of the program to the same intro screen;
#   - key press to changed pixels in the window (typing 1 and BACKSPACE alternately into the
#     first line input of a manual entry), against a bare Xlib window of the same size that
#     repaints itself on each key (bench/xlib_reference.c);
#   - the same keys with the window made 1920x1080: each presentation of the full screen must
#     fit one 60 Hz frame (16.7 ms).
#
#   bench/window_measure.sh PATH/TO/torvalex [RUNS]
#
# Needs Xvfb, xdotool, a C compiler with libx11-dev, libxtst-dev and libxdamage-dev (the probe
# bench/x_probe.c is built here), and python3 for the medians.
set -eu
program=$(realpath "${1:?usage: window_measure.sh PATH/TO/torvalex [RUNS]}")
runs=${2:-10}
keys=100
here=$(dirname "$(realpath "$0")")
work=$(mktemp -d /tmp/tvx_window_measure_XXXXXX)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

cc -O2 "$here/x_probe.c" -o "$work/x_probe" -lX11 -lXtst -lXdamage
cc -O2 "$here/xlib_reference.c" -o "$work/xlib_reference" -lX11

exec 5<> <(:)
Xvfb -displayfd 5 -br -screen 0 1920x1080x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
read -r -t 10 display <&5 || { echo "window_measure: Xvfb did not start"; exit 1; }
export DISPLAY=":$display" SDL_AUDIODRIVER=dummy
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done

median() { python3 -c 'import statistics,sys; v=[float(x) for x in sys.stdin.read().split()]; print(f"{statistics.median(v):.2f}")'; }
highest() { sort -n | tail -n 1; }

mkdir -p "$work/drive"
tvx=("$program" --drive "$work/drive" --printer /dev/null --mute)
"${tvx[@]}" --headless --keys /dev/null  # the first start fills the drive

: >"$work/tvx.paint"
: >"$work/peer.paint"
for _ in $(seq "$runs"); do
    "$work/x_probe" first-paint "${tvx[@]}" >>"$work/tvx.paint"
    if command -v qspeakers >/dev/null; then
        XDG_RUNTIME_DIR=$work "$work/x_probe" first-paint qspeakers >>"$work/peer.paint" 2>/dev/null
    fi
done
tvx_paint=$(awk '{print $2}' "$work/tvx.paint" | median)
tvx_rss=$(awk '{print $4}' "$work/tvx.paint" | median)
tvx_threads=$(awk '{print $6}' "$work/tvx.paint" | highest)
headless_rss=$( { /usr/bin/time -f '%M' "${tvx[@]}" --headless --keys /dev/null; } 2>&1 | tail -n 1)
echo "start to first painted window: torvalex $tvx_paint ms ($tvx_threads thread(s), peak RSS $tvx_rss KB)"
if [[ -s $work/peer.paint ]]; then
    peer_paint=$(awk '{print $2}' "$work/peer.paint" | median)
    peer_rss=$(awk '{print $4}' "$work/peer.paint" | median)
    echo "                               qspeakers $peer_paint ms (peak RSS $peer_rss KB)"
    python3 -c "print(f'  ratio {$tvx_paint / $peer_paint:.2f} (goal <= 0.6)')"
else
    echo "  qspeakers is not installed: no peer figure"
fi
echo "resident memory: window $tvx_rss KB, headless run $headless_rss KB"
python3 -c "print(f'  ratio {$tvx_rss / $headless_rss:.2f} (goal <= 2)')"

# Key press to changed pixels. The program waits at the Fs prompt of a manual entry.
latency() {  # window id, width, height: median and highest of the key latencies
    xdotool windowmove "$1" 0 0 windowsize "$1" "$2" "$3"
    sleep 0.5
    "$work/x_probe" key-latency "$keys" 1 BackSpace >"$work/keys"
    echo "$(awk '{print $2}' "$work/keys" | median) $(awk '{print $2}' "$work/keys" | highest)"
}
"${tvx[@]}" >"$work/tvx.log" 2>&1 &
pids+=($!)
tvx_pid=$!
for _ in $(seq 100); do
    window=$(xdotool search --name '^TORVALEX$' 2>/dev/null | head -n 1) && [[ -n $window ]] && break
    sleep 0.1
done
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool type --delay 100 24
sleep 0.5
read -r width height < <(xdotool getwindowgeometry "$window" | awk '/Geometry/ {split($2, s, "x"); print s[1], s[2]}')
read -r tvx_key tvx_key_max < <(latency "$window" "$width" "$height")
read -r full_key full_key_max < <(latency "$window" 1920 1080)
kill "$tvx_pid"

"$work/xlib_reference" "$width" "$height" &
pids+=($!)
sleep 0.5
"$work/x_probe" key-latency "$keys" 1 BackSpace >"$work/keys"
ref_key=$(awk '{print $2}' "$work/keys" | median)
echo "key press to changed pixels (${width}x${height}): torvalex $tvx_key ms (highest $tvx_key_max), bare Xlib window $ref_key ms"
python3 -c "print(f'  ratio {$tvx_key / $ref_key:.2f} (goal <= 2)')"
echo "full screen 1920x1080: key press to changed pixels $full_key ms, highest $full_key_max ms (goal: within 16.7 ms)"
