#!/bin/sh
# Builds the fuzz harnesses with libFuzzer and the address sanitizer and runs each one.
#   fuzz/run.sh SECONDS [HARNESS...]      HARNESS: box_file_reader, val, using_mask (default all)
# Binaries, corpora and crash files go to $FUZZ_OUT (default build-fuzz at the top of the tree).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
top=$(dirname "$here")
seconds=${1:?usage: fuzz/run.sh SECONDS [HARNESS...]}
shift
harnesses=${*:-box_file_reader val using_mask}
out=${FUZZ_OUT:-$top/build-fuzz}
mkdir -p "$out"

sources_for() {
    common="$top/platform/text.cpp $top/platform/cp437.cpp"
    case "$1" in
        box_file_reader) echo "$common $top/platform/files.cpp $top/enclosure/box_file_format.cpp" ;;
        *) echo "$common" ;;
    esac
}

status=0
for h in $harnesses; do
    echo "== $h: building"
    clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
        -I"$top" "$here/${h}_fuzz.cpp" $(sources_for "$h") -o "$out/${h}_fuzz"
    corpus="$out/corpus/$h"
    mkdir -p "$corpus" "$out/crashes/$h"
    [ -d "$here/seeds/$h" ] && cp -n "$here/seeds/$h"/* "$corpus"/ 2>/dev/null || true
    echo "== $h: running for $seconds s"
    if ! "$out/${h}_fuzz" -max_total_time="$seconds" -artifact_prefix="$out/crashes/$h/" \
            -print_final_stats=1 "$corpus" 2>"$out/$h.log"; then
        echo "== $h: FOUND A FAULT (see $out/$h.log and $out/crashes/$h/)"
        status=1
    fi
    grep -E "^#[0-9]+.*DONE|stat::number_of_executed_units|SUMMARY|ERROR|box file reader:|val:|using mask:" \
        "$out/$h.log" | head -20 || true
done
exit $status
