#!/usr/bin/env bash
# Makes docs/screenshot.png the way the real-window tests see the program: the built editor started on a private
# Xvfb in a sandbox of its own folders, on a small bitmap with the bitmap template run, grabbed once its window has
# stopped changing.
#   scripts/make-screenshot.sh [PROGRAM] [OUTPUT]
# PROGRAM defaults to build-release/bin/zyqeditor (then build/bin/zyqeditor), OUTPUT to docs/screenshot.png.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-}
if [ -z "$program" ]; then
    for candidate in "$root/build-release/bin/zyqeditor" "$root/build/bin/zyqeditor"; do
        if [ -x "$candidate" ]; then program=$candidate; break; fi
    done
fi
output=${2:-$root/docs/screenshot.png}
case "$program" in /*) ;; ?*) program=$PWD/$program ;; esac
case "$output" in /*) ;; *) output=$PWD/$output ;; esac
[ -n "$program" ] && [ -x "$program" ] || { echo "no built program: run 'make build' first" >&2; exit 1; }
for tool in Xvfb xdotool import compare python3; do
    command -v "$tool" >/dev/null || { echo "'$tool' not found: run 'make deps'" >&2; exit 1; }
done

sandbox=$(mktemp -d)
server=
editor=
cleanup() {
    [ -n "$editor" ] && kill "$editor" 2>/dev/null && wait "$editor" 2>/dev/null
    [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
    rm -rf "$sandbox"
}
trap cleanup EXIT
for folder in home config data cache tmp runtime work; do mkdir -p "$sandbox/$folder"; done
chmod 700 "$sandbox/runtime"

# The running version counts as installed, so the program starts straight into its main window.
version=$(sed -n 's/.*kVersion = "\([^"]*\)".*/\1/p' "$root/Src/foundation/RApplication.h")
mkdir -p "$sandbox/data/Glimtrax/Zyq Editor"
echo "$version" >"$sandbox/data/Glimtrax/Zyq Editor/ZyqEditor.installed"

# A 48 x 16 bitmap of 24-bit colour bands, and the bitmap template that reads it. The file is not named .bmp, so that
# the repository does not offer its own bitmap template for it.
sample="$sandbox/work/sample.dat"
python3 - "$sample" <<'EOF'
import struct, sys
width, height = 48, 16
row = bytearray()
for x in range(width):
    row += bytes(((x * 5) & 0xFF, (x * 11) & 0xFF, (255 - x * 5) & 0xFF))
row += bytes((-len(row)) % 4)
pixels = bytes(row) * height
info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
header = struct.pack('<2sIHHI', b'BM', 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
open(sys.argv[1], 'wb').write(header + info + pixels)
EOF
cat >"$sandbox/work/BMP.bt" <<'EOF'
// The headers of a bitmap and its pixel bytes, in the theme's template styles.
LittleEndian();
typedef struct {
    char   type[2];
    uint   size;
    ushort reserved1;
    ushort reserved2;
    uint   offsetBits <format=hex>;
} FILEHEADER;
typedef struct {
    uint   headerSize;
    int    width;
    int    height;
    ushort planes;
    ushort bitCount;
    uint   compression;
    uint   imageSize;
    int    xPixelsPerMeter;
    int    yPixelsPerMeter;
    uint   colorsUsed;
    uint   colorsImportant;
} INFOHEADER;
FILEHEADER fileHeader <style=sHeading1, open=true>;
INFOHEADER infoHeader <style=sHeading2, open=true>;
FSeek(fileHeader.offsetBits);
uchar pixels[FileSize() - FTell()] <style=sData>;
EOF

# The server names its display on the descriptor once it listens; it is ready when a client can connect.
Xvfb -displayfd 1 -screen 0 1280x800x24 -nolisten tcp -noreset >"$sandbox/display" 2>/dev/null &
server=$!
for _ in $(seq 600); do [ -s "$sandbox/display" ] && break; sleep 0.05; done
display=":$(head -n1 "$sandbox/display")"
export DISPLAY=$display
for _ in $(seq 600); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.05; done

cd "$sandbox/work"
env HOME="$sandbox/home" XDG_CONFIG_HOME="$sandbox/config" XDG_DATA_HOME="$sandbox/data" \
    XDG_CACHE_HOME="$sandbox/cache" XDG_RUNTIME_DIR="$sandbox/runtime" TMPDIR="$sandbox/tmp" \
    QT_QPA_PLATFORM=xcb ASAN_OPTIONS=strict_string_checks=0:detect_leaks=0 \
    "$program" "$sample" "-template:$sandbox/work/BMP.bt" >"$sandbox/out" 2>&1 &
editor=$!

title="Zyq Editor - $sample"
window=
for _ in $(seq 1200); do
    window=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n1 || true)
    [ -n "$window" ] && break
    kill -0 "$editor" 2>/dev/null || { cat "$sandbox/out" >&2; echo "the program ended before its window showed" >&2; exit 1; }
    sleep 0.05
done
[ -n "$window" ] || { cat "$sandbox/out" >&2; echo "no window titled '$title'" >&2; exit 1; }
xdotool windowmove --sync "$window" 0 0 windowsize --sync "$window" 1280 800 windowactivate --sync "$window" \
    >/dev/null 2>&1 || true

# The template runs on its own thread and the results appear after it: the shot is taken once two grabs a second
# apart are the same.
previous="$sandbox/previous.png"
current="$sandbox/current.png"
import -window "$window" "$previous"
stable=0
for _ in $(seq 60); do
    sleep 1
    import -window "$window" "$current"
    if compare -metric AE "$previous" "$current" null: >/dev/null 2>&1; then
        stable=$((stable + 1))
        [ "$stable" -ge 2 ] && break
    else
        stable=0
    fi
    mv "$current" "$previous"
done
mkdir -p "$(dirname "$output")"
cp "$current" "$output"
echo "wrote $output"
