#!/usr/bin/env bash
# Screenshots of the dialogs as the program shows them: the version dialog of the help command,
# a message dialog and the error dialog, each on a Wine desktop (Windows-style frames) on a
# private Xvfb. Saved as build/dialog-version.png, build/dialog-message.png and
# build/dialog-error.png; with KELVO_DPI (144, 192 ...) the dialogs run at that DPI and the files
# are named dialog-version-192.png and so on.
#   [KELVO_DPI=192] tests/app/dialogs/screenshot.sh
set -uo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
. "$root/tools/lib.sh"
kelvo_build kelvo_dialogs_demo >/dev/null || exit 1
exe="$KELVO_BUILD_DIR/tests/app/dialogs/kelvo_dialogs_demo.exe"
dpi=${KELVO_DPI:-96}
# The screen and the Wine desktop grow with the DPI.
width=$((1024 * dpi / 96))
height=$((768 * dpi / 96))
if [ "${1:-}" != --inside ]; then
    unset DISPLAY
    export KELVO_SCREEN=${width}x${height}x24
    exec "$root/tools/wine-session" "$0" --inside
fi

kelvo_wine_env
set_dpi() {
    local key
    for key in 'HKCU\Control Panel\Desktop' \
        'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts'; do
        timeout -k 5 60 wine reg add "$key" /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
    done
}
suffix=
if [ "$dpi" != 96 ]; then
    suffix="-$dpi"
    # tools/wine-session sets 96 again should this script end before it does.
    echo "$dpi" >"$WINEPREFIX/.kelvo-dpi"
    set_dpi "$dpi"
    trap 'set_dpi 96; rm -f "$WINEPREFIX/.kelvo-dpi"' EXIT
fi
rc=0
for mode in version message error; do
    shot="$KELVO_BUILD_DIR/dialog-$mode$suffix.png"
    # The pointer rests where the dialog should open: the middle of the screen.
    timeout 10 xdotool mousemove $((300 * dpi / 96)) $((250 * dpi / 96))
    LC_ALL=ja_JP.UTF-8 timeout -k 5 120 wine explorer \
        "/desktop=KelvoDialogs,$((1000 * dpi / 96))x$((740 * dpi / 96))" "$exe" \
        "$mode" >/dev/null 2>&1 &
    pid=$!
    sleep "${KELVO_DEMO_SETTLE:-6}"
    timeout 30 xwd -root -silent | timeout 60 /usr/bin/convert xwd:- "png:$shot" || rc=1
    log "screenshot: $shot"
    # Esc closes each dialog; the program then ends by itself.
    timeout 10 xdotool key Escape
    for _ in $(seq 1 50); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.2
    done
    if kill -0 "$pid" 2>/dev/null; then
        log "the $mode dialog did not close on Esc"
        rc=1
        kill "$pid" 2>/dev/null
    fi
    wait "$pid" 2>/dev/null
done
exit $rc
