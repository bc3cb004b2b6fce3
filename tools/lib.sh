# Shared by tools/test, tools/run, tools/bench and tools/wine-session. Sourced, not run.
# Every Wine and Xvfb call is bounded by `timeout`; only processes started here are ended, by id.

KELVO_ROOT=${KELVO_ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
KELVO_BUILD_DIR=${KELVO_BUILD_DIR:-$KELVO_ROOT/build}
export KELVO_ROOT KELVO_BUILD_DIR

KELVO_PACKAGES=(cmake make g++-mingw-w64-x86-64-posix mingw-w64-tools googletest nlohmann-json3-dev
                wine wine64
                xvfb xdotool xclip x11-apps imagemagick fonts-ipafont-gothic python3 procps
                clang-format-14 ccache yamllint)

log() { printf '[kelvo] %s\n' "$*" >&2; }

# Installs the Debian packages that are missing (as root, or through sudo).
kelvo_install_deps() {
    local missing=() p
    for p in "${KELVO_PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    log "installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
        "${missing[@]}" >/dev/null
}

# The C++ sources as the repository's .clang-format has them, with the formatter pinned to
# Debian's clang-format-14: prints every file that is not formatted and fails when there is one.
kelvo_check_format() {
    local files bad
    files=$(cd "$KELVO_ROOT" && git ls-files '*.cpp' '*.h' 2>/dev/null ||
        find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)
    [ -n "$files" ] || return 0
    bad=$(cd "$KELVO_ROOT" && printf '%s\n' $files |
        xargs clang-format-14 --dry-run 2>&1 | sed -n 's/^\(.*\):[0-9]*:[0-9]*: warning: .*clang-format-violations.*/\1/p' |
        sort -u)
    if [ -n "$bad" ]; then
        log "not formatted (run clang-format-14 -i on them):"
        printf '  %s\n' $bad >&2
        return 1
    fi
}

# The GitHub workflows (.github/workflows/*.yml), which only run on GitHub, checked here with
# yamllint and the repository's .yamllint: a syntax error, a key given twice or any warning fails.
kelvo_check_workflows() {
    local files=()
    mapfile -t files < <(cd "$KELVO_ROOT" && ls .github/workflows/*.yml .github/workflows/*.yaml 2>/dev/null)
    [ ${#files[@]} -gt 0 ] || return 0
    if ! (cd "$KELVO_ROOT" && yamllint --strict -c .yamllint "${files[@]}") >&2; then
        log "the workflow files above do not pass yamllint"
        return 1
    fi
}

# Configures (once) and builds the given targets, all when none is named.
kelvo_build() {
    # A compiler cache keyed on paths relative to the clone, so that another clone of the same
    # sources (CI's fresh one, a second work tree) compiles only what differs.
    local launcher=()
    if command -v ccache >/dev/null 2>&1; then
        launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
        export CCACHE_BASEDIR="$KELVO_ROOT" CCACHE_NOHASHDIR=1
        export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-5G}
    fi
    if [ ! -f "$KELVO_BUILD_DIR/CMakeCache.txt" ]; then
        cmake -S "$KELVO_ROOT" -B "$KELVO_BUILD_DIR" -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" \
            -DCMAKE_TOOLCHAIN_FILE="$KELVO_ROOT/cmake/toolchain-mingw64.cmake" >/dev/null
    fi
    local jobs
    jobs=$(nproc 2>/dev/null || echo 2)
    if [ $# -eq 0 ]; then
        cmake --build "$KELVO_BUILD_DIR" -j "$jobs"
    else
        local t args=()
        for t in "$@"; do args+=(--target "$t"); done
        cmake --build "$KELVO_BUILD_DIR" -j "$jobs" "${args[@]}"
    fi
}

kelvo_wine_env() {
    export WINEPREFIX="$KELVO_BUILD_DIR/wineprefix"
    export WINEDEBUG=${WINEDEBUG:--all}
    # No Mono or Gecko installer dialogs: the program needs neither.
    export WINEDLLOVERRIDES="mscoree,mshtml="
    export WINEARCH=win64
}

# No window manager runs on the private display, and Wine waits 2 s for one each time a managed
# window is hidden or destroyed: Wine's own unmanaged windows need no such wait.
kelvo_wine_unmanaged() {
    [ -f "$WINEPREFIX/.kelvo-unmanaged" ] && return 0
    timeout -k 5 60 wine reg add "HKCU\\Software\\Wine\\X11 Driver" /v Managed /t REG_SZ \
        /d N /f >/dev/null 2>&1 || return 0
    timeout -k 5 60 wineserver -w >/dev/null 2>&1 || true
    touch "$WINEPREFIX/.kelvo-unmanaged"
}

# The end-to-end suite runs programs at other DPIs by setting LogPixels in the prefix (Wine
# reads it when a program starts) and leaves a marker until it has set 96 again: a run that
# ended before that is mended here, so every session starts at 96 DPI.
kelvo_wine_default_dpi() {
    [ -f "$WINEPREFIX/.kelvo-dpi" ] || return 0
    local key
    for key in 'HKCU\Control Panel\Desktop' \
        'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts'; do
        timeout -k 5 60 wine reg add "$key" /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1 ||
            return 0
    done
    rm -f "$WINEPREFIX/.kelvo-dpi"
}

# Creates the Wine prefix inside the build folder on first use.
kelvo_wine_prefix() {
    kelvo_wine_env
    if [ -f "$WINEPREFIX/.kelvo-ready" ]; then
        kelvo_wine_unmanaged
        return 0
    fi
    log "creating the Wine prefix in $WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    timeout -k 10 300 wineboot -i >/dev/null 2>&1 || { log "wineboot failed"; return 1; }
    local reg="HKCU\\Software\\Wine"
    # A crashing test prints its trace and ends instead of waiting on a crash dialog.
    timeout -k 5 60 wine reg add "$reg\\WineDbg" /v ShowCrashDialog /t REG_DWORD /d 0 /f \
        >/dev/null 2>&1 || true
    # The program's Japanese fonts are not on Linux: IPA Gothic stands in for them.
    local face
    for face in "ＭＳ ゴシック" "MS Gothic" "ＭＳ Ｐゴシック" "MS PGothic" "MS UI Gothic" "Terminal"; do
        timeout -k 5 60 wine reg add "$reg\\Fonts\\Replacements" /v "$face" /t REG_SZ \
            /d "IPAGothic" /f >/dev/null 2>&1 || true
    done
    timeout -k 5 60 wineserver -w >/dev/null 2>&1 || true
    touch "$WINEPREFIX/.kelvo-ready"
    kelvo_wine_unmanaged
}
