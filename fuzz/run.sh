#!/bin/sh
# Builds the fuzz harnesses with libFuzzer and the address and undefined-behaviour sanitizers
# and runs each one for the given time.
#   fuzz/run.sh SECONDS [HARNESS...]
#   HARNESS: box_file_reader woofer_record val using_mask line_input key_script driver_files
#            driver_database extension_file report_page impedance_file
#   (default all)
# Binaries, corpora, logs and crash files go to $FUZZ_OUT (default build-fuzz at the top of the
# tree); the seeds in fuzz/seeds/HARNESS start each corpus.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
top=$(dirname "$here")
seconds=${1:?usage: fuzz/run.sh SECONDS [HARNESS...]}
shift
harnesses=${*:-box_file_reader woofer_record val using_mask line_input key_script driver_files driver_database extension_file report_page impedance_file}
out=${FUZZ_OUT:-$top/build-fuzz}
mkdir -p "$out"

# The console draws glyphs: its font table is generated as the build does it.
font_table() {
    if [ ! -f "$out/generated/font8x16.inc" ]; then
        mkdir -p "$out/generated"
        clang++ -std=c++20 -O1 "$top/tools/bdf_glyph_table.cpp" -o "$out/bdf_glyph_table"
        pcf2bdf -o "$out/generated/font8x16.bdf" /usr/share/fonts/X11/misc/ter-u16n_ibm437.pcf.gz
        "$out/bdf_glyph_table" "$out/generated/font8x16.bdf" "$out/generated/font8x16.inc"
    fi
}

# The report's charting library, inlined into its page, is generated as the build does it.
charting_library() {
    if [ ! -f "$out/generated/charting_library.h" ]; then
        mkdir -p "$out/generated"
        dygraphs=/usr/share/javascript/dygraphs
        { printf '#pragma once\n#include <string_view>\nnamespace tvx {\n'
          printf 'inline constexpr std::string_view ChartingScript = R"tvxjs('; cat "$dygraphs/dygraph.min.js"
          printf ')tvxjs";\ninline constexpr std::string_view ChartingStyle = R"tvxcss('; cat "$dygraphs/dygraph.min.css"
          printf ')tvxcss";\n}\n'; } >"$out/generated/charting_library.h"
    fi
}

text="$top/platform/screen/text.cpp $top/platform/screen/cp437.cpp $top/platform/numbers/number_text.cpp $top/platform/errors/shown_text.cpp"
platform_rooms() { for room in screen printer files sound errors numbers modules; do echo "$top"/platform/$room/*.cpp; done; }
files="$top/platform/files/files.cpp $top/platform/files/field_forms.cpp $top/platform/files/file_writer.cpp $top/platform/files/temporary_files.cpp"
sources_for() {
    case "$1" in
        box_file_reader) echo "$text $files $top/enclosure/box_file_format.cpp $top/simulation/signal_chain.cpp $top/simulation/passive_radiator.cpp $top/platform/numbers/checked_math.cpp $top/platform/errors/error_text.cpp" ;;
        woofer_record) echo "$text $files $top/archive/woofer_record.cpp" ;;
        driver_files) echo "$text $top/archive/driver_import_wdr.cpp $top/archive/driver_import_csv.cpp $top/archive/driver_import_values.cpp" ;;
        driver_database) echo "$text $top/archive/driver_import_xml.cpp $top/archive/driver_import_values.cpp" ;;
        extension_file) echo "$(platform_rooms) $top/archive/driver_extensions.cpp $top/archive/driver_value_ranges.cpp $top/archive/driver_import_values.cpp $top/archive/woofer_archive.cpp $top/archive/woofer_record.cpp" ;;
        report_page) echo "$(platform_rooms) $top/core/*.cpp $top/printing/*.cpp $top/simulation/*.cpp $top/enclosure/build_plan.cpp $top/enclosure/duct_length.cpp $top/jobs/design_report_page.cpp $top/jobs/design_report_section.cpp $top/jobs/design_report_design.cpp $top/jobs/design_report_checks.cpp" ;;
        impedance_file) echo "$top/platform/numbers/number_text.cpp $top/measurement/*.cpp" ;;
        line_input|key_script) platform_rooms ;;
        *) echo "$text" ;;
    esac
}
libraries_for() {
    case "$1" in
        line_input|key_script|extension_file|report_page) pkg-config --libs cairo libpng ;;
        driver_database) pkg-config --libs expat ;;
    esac
}

status=0
for h in $harnesses; do
    echo "== $h: building"
    case "$h" in line_input|key_script|extension_file) font_table ;; report_page) font_table && charting_library ;; esac
    # shellcheck disable=SC2046
    clang++ -std=c++20 -Wall -Wextra -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
        -I"$top" -I"$out/generated" -I/usr/include/eigen3 $(pkg-config --cflags cairo) \
        "$here/${h}_fuzz.cpp" $(sources_for "$h") $(libraries_for "$h") -o "$out/${h}_fuzz"
    corpus="$out/corpus/$h"
    mkdir -p "$corpus" "$out/crashes/$h"
    [ -d "$here/seeds/$h" ] && cp -n "$here/seeds/$h"/* "$corpus"/ 2>/dev/null || true
    echo "== $h: running for $seconds s"
    if ! "$out/${h}_fuzz" -max_total_time="$seconds" -artifact_prefix="$out/crashes/$h/" \
            -print_final_stats=1 "$corpus" 2>"$out/$h.log"; then
        echo "== $h: FOUND A FAULT (see $out/$h.log and $out/crashes/$h/)"
        status=1
    fi
    grep -E "DONE|stat::number_of_executed_units|SUMMARY|ERROR|^[a-z ]+: " "$out/$h.log" | head -20 || true
done
exit $status
