#!/usr/bin/env bash
# Screenshots of the dialogs as the program shows them: the version dialog of the help command,
# a message dialog and the error dialog, each on a Wine desktop (Windows-style frames) on a
# private Xvfb. Saved as build/dialog-version.png, build/dialog-message.png and
# build/dialog-error.png.
#   tests/dialogs/screenshot.sh
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/tools/lib.sh"
kelvo_build kelvo_dialogs_demo >/dev/null || exit 1
exe="$KELVO_BUILD_DIR/tests/dialogs/kelvo_dialogs_demo.exe"
if [ "${1:-}" != --inside ]; then
    unset DISPLAY
    export KELVO_SCREEN=1024x768x24
    exec "$root/tools/wine-session" "$0" --inside
fi

kelvo_wine_env
rc=0
for mode in version message error; do
    shot="$KELVO_BUILD_DIR/dialog-$mode.png"
    # The pointer rests where the dialog should open: the middle of the screen.
    timeout 10 xdotool mousemove 300 250
    LC_ALL=ja_JP.UTF-8 timeout -k 5 120 wine explorer /desktop=KelvoDialogs,1000x740 "$exe" \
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
