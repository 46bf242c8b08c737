#!/bin/sh
# Installs the built tree into a staging folder and packs it as a Debian package, then takes
# both as a user's machine would: the installed program runs from there (its printer module
# included), the desktop entry validates and its command opens the window, the AppStream
# metadata and the manual page pass their tools, and the package holds the same files, depends
# on what its binaries link and passes Debian's own checks without an error.
#
# Usage: install_test.sh BUILD_DIR BINDIR DATADIR MANDIR DOCDIR MODULEDIR APPSTREAM_ID ICON_SIZES MODULE_FILES
# (folders relative to the prefix; the two lists separated by ';')
set -eu
build=$1 bindir=$2 datadir=$3 mandir=$4 docdir=$5 moduledir=$6 appstream_id=$7 sizes=$8 modules=$9
for tool in identify desktop-file-validate appstreamcli man dpkg-deb dpkg-shlibdeps xvfb-run xdotool lintian; do
    command -v "$tool" >/dev/null || { echo "$tool is missing: run tools/install-deps --tests"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stage=$work/stage
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

cmake --install "$build" --prefix "$stage" >"$work/install.log" || fail "install: $(cat "$work/install.log")"

metainfo=$datadir/metainfo/$appstream_id.metainfo.xml
expected="$bindir/torvalex $datadir/applications/torvalex.desktop $metainfo $mandir/man1/torvalex.1.gz
$docdir/guide.md $docdir/guide/14-response-graph.png $docdir/copyright $docdir/changelog.gz"
for size in $(echo "$sizes" | tr ';' ' '); do
    icon=$datadir/icons/hicolor/${size}x$size/apps/torvalex.png
    expected="$expected $icon"
    [ -f "$stage/$icon" ] || fail "no icon of $size pixels"
    [ "$(identify -format '%w %h %[channels]' "$stage/$icon")" = "$size $size srgba" ] ||
        fail "$icon is not a $size x $size picture with transparency"
done
for module in $(echo "$modules" | tr ';' ' '); do expected="$expected $moduledir/$module"; done
for file in $expected; do
    [ -f "$stage/$file" ] || fail "not installed: $file"
done
# Every picture and page the installed guide links is installed beside it, and so is the README
# it names.
[ -f "$stage/$docdir/README.md" ] || fail "the README the guide names is not installed"
for link in $(grep -o '](\([^)#]*\))' "$stage/$docdir/guide.md" | sed 's/^](//; s/)$//' | grep -v '^[a-z]*:' | sort -u); do
    [ -f "$stage/$docdir/$link" ] || fail "the installed guide links $link, which is not installed"
done

# A design road ending in a hard copy of graph 1, printed as a PDF by the default printer.
printf '24\n30\n4\n\n0.383\n\n\n0.035\n0.1\n8\n0.005\n6\n40\n100\nROAD\nACME\nSEk215\n7.36\nS71P' >"$work/road.keys"
"$stage/$bindir/torvalex" --drive "$work/drive" --headless --keys "$work/road.keys" --text "$work/grid.txt" ||
    fail "the installed program did not run headless"
grep -q 'Valori discreti:' "$work/grid.txt" || fail "the installed program did not reach graph 1"
ls "$work/drive/PRINTOUT/"*.pdf >/dev/null 2>&1 || fail "the installed program wrote no PDF printout"

desktop-file-validate "$stage/$datadir/applications/torvalex.desktop" || fail "desktop entry"
grep -qx 'Categories=Science;Engineering;' "$stage/$datadir/applications/torvalex.desktop" ||
    fail "the desktop entry is not in the Science/Engineering menu"
# Started as the desktop menu starts it: the entry's command, found on the PATH of the
# installed tree, opens the program's window on a display of its own.
command=$(sed -n 's/^Exec=//p' "$stage/$datadir/applications/torvalex.desktop")
env -u XDG_DATA_HOME HOME="$work/home" PATH="$stage/$bindir:$PATH" SDL_AUDIODRIVER=dummy \
    xvfb-run -a -s '-screen 0 640x480x24' sh -c '
        '"$command"' >"$1/window.log" 2>&1 &
        program=$!
        for attempt in $(seq 100); do
            if xdotool search --name "^TORVALEX\$" >/dev/null 2>&1; then kill $program; exit 0; fi
            sleep 0.1
        done
        kill $program
        exit 1' sh "$work" || fail "the desktop entry's command opened no window: $(cat "$work/window.log")"

# The installed metadata with the desktop entry beside it, as software centres read them: no
# error and no warning.
appstreamcli validate-tree --no-net "$stage" >"$work/appstream.log" 2>&1 ||
    fail "AppStream metadata: $(cat "$work/appstream.log")"
grep -qF "$appstream_id.metainfo.xml" "$work/appstream.log" || fail "AppStream found no metadata: $(cat "$work/appstream.log")"
MANWIDTH=80 man --warnings -l "$stage/$mandir/man1/torvalex.1.gz" >"$work/man.txt" 2>"$work/man.err" ||
    fail "man page does not render: $(cat "$work/man.err")"
[ ! -s "$work/man.err" ] || fail "man page warnings: $(cat "$work/man.err")"
grep -q 'torvalex - design the bass box of a loudspeaker' "$work/man.txt" || fail "man page has no NAME line"

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 ||
    fail "cpack: $(cat "$work/cpack.log")"
deb=$(ls "$work/package/"*.deb)
dpkg-deb -c "$deb" | awk '{ print $6 }' >"$work/contents"
for file in $expected; do
    grep -qx "\./usr/$file" "$work/contents" || fail "the package lacks /usr/$file"
done
dpkg-deb -f "$deb" Depends | grep -q 'libc6 (>=' || fail "the package's dependencies were not read from its binaries"
lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1 || fail "lintian: $(cat "$work/lintian.log")"
echo "installed and packaged: $(basename "$deb")"
