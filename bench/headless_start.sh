#!/bin/bash
# Headless start to the intro screen against /bin/true, whole process, measured the same way:
# paired runs one after another, medians of wall-clock time from start to end. The run reads an
# empty key file (so it ends at the intro screen) and sends printer bytes to /dev/null.
#
#   bench/headless_start.sh PATH/TO/torvalex [RUNS]
#
# Prints the medians in milliseconds, the ratio to /bin/true and the shared libraries the
# program maps at start.
set -eu
program=$(realpath "${1:?usage: headless_start.sh PATH/TO/torvalex [RUNS]}")
runs=${2:-500}
work=$(mktemp -d /tmp/tvx_headless_start_XXXXXX)
trap 'rm -rf "$work"' EXIT
: >"$work/empty.keys"
mkdir -p "$work/drive"
"$program" --drive "$work/drive" --printer /dev/null --headless --keys "$work/empty.keys"  # first start fills the drive

python3 - "$program" "$work" "$runs" <<'EOF'
import statistics, subprocess, sys, time
program, work, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
commands = {
    "/bin/true": ["/bin/true"],
    "torvalex --help (loading only)": [program, "--help"],
    "torvalex headless to the intro screen": [program, "--drive", work + "/drive", "--printer", "/dev/null",
                                              "--headless", "--keys", work + "/empty.keys"],
}
times = {name: [] for name in commands}
for _ in range(runs):
    for name, command in commands.items():
        start = time.perf_counter()
        subprocess.run(command, stdout=subprocess.DEVNULL, check=True)
        times[name].append((time.perf_counter() - start) * 1000)
floor = statistics.median(times["/bin/true"])
for name, values in times.items():
    median = statistics.median(values)
    print(f"{name:40s} {median:7.3f} ms  {median / floor:5.2f} x /bin/true")
EOF
echo "shared libraries mapped at start: $(ldd "$program" | grep -c '=>')"
ldd "$program" | awk '/=>/ {print "  " $1}'
