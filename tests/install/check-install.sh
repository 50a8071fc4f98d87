#!/usr/bin/env bash
# Installs the program the way a user gets it and runs the installed copy's --version.
#   check-install.sh BUILD_DIR prefix   cmake --install into a temporary prefix: every file in
#                                       its place, the desktop file valid where the validator is
#   check-install.sh BUILD_DIR deb [DIR]  cpack's .deb unpacked with dpkg -x into a temporary
#                                       root, its dependencies those dpkg-shlibdeps computed;
#                                       with DIR the checked .deb is kept there; lintian
#                                       (where installed, or always with ZELVO_LINTIAN=required)
#                                       must report no error or warning
# Exit status 77 (a skipped test) when a packaging tool is missing.
set -euo pipefail
build=$(cd "${1:?usage: check-install.sh BUILD_DIR prefix|deb}" && pwd)
mode=${2:-prefix}
keep=${3:-}
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

fail() { echo "check-install: $*" >&2; exit 1; }
skip() { echo "check-install: skipped: $*"; exit 77; }

# The installed program prints its version without a display.
check_version() { # check_version PROGRAM
    local out
    out=$(env -u DISPLAY -u QT_QPA_PLATFORM "$1" --version) || fail "$1 --version failed"
    [ "$out" = "zelvo $version" ] || fail "$1 --version printed '$out', not 'zelvo $version'"
    echo "check-install: $1 --version: $out"
}

check_tree() { # check_tree ROOT_WITH_PREFIX
    local p=$1
    for f in bin/zelvo bin/zelvo-station-sim; do
        [ -x "$p/$f" ] || fail "$f is not installed"
    done
    for f in share/applications/zelvo.desktop share/icons/hicolor/scalable/apps/zelvo.svg \
        share/doc/zelvo/README.md share/doc/zelvo/copyright share/doc/zelvo/changelog.Debian.gz \
        share/doc/zelvo/guide_ru.html share/doc/zelvo/guide_en.html \
        share/man/man1/zelvo.1.gz share/man/man1/zelvo-station-sim.1.gz; do
        [ -s "$p/$f" ] || fail "$f is not installed"
    done
    for size in 16 24 32 48 64 128 256; do
        [ -s "$p/share/icons/hicolor/${size}x${size}/apps/zelvo.png" ] ||
            fail "the ${size}x${size} icon is not installed"
    done
    if command -v desktop-file-validate >/dev/null; then
        desktop-file-validate "$p/share/applications/zelvo.desktop" || fail "invalid desktop file"
    fi
    local desktop=$p/share/applications/zelvo.desktop
    grep -q '^Categories=.*Electronics;' "$desktop" ||
        fail "the desktop file is not in the Electronics category"
    # English by default, Russian where the desktop speaks it.
    for key in Name Comment; do
        LC_ALL=C grep -q "^$key=[ -~]*\$" "$desktop" || fail "the desktop file has no English $key"
        grep -q "^$key\[ru\]=" "$desktop" || fail "the desktop file has no $key[ru]"
    done
    # The demonstration, from the menu and in the manual.
    grep -q '^Actions=demo;$' "$desktop" || fail "the desktop file has no demo action"
    sed -n '/^\[Desktop Action demo\]$/,/^\[/p' "$desktop" | grep -q '^Exec=zelvo --demo$' ||
        fail "the desktop file's demo action does not start zelvo --demo"
    grep -q 'Name\[ru\]=Демонстрация' "$desktop" || fail "the demo action has no Russian name"
    zcat "$p/share/man/man1/zelvo.1.gz" | grep -q -- '-demo' || fail "man zelvo does not tell --demo"
    gzip -t "$p/share/man/man1/zelvo.1.gz" "$p/share/man/man1/zelvo-station-sim.1.gz" ||
        fail "a manual page is not gzipped"
    check_version "$p/bin/zelvo"
}

case "$mode" in
prefix)
    cmake --install "$build" --prefix "$tmp/usr" >/dev/null
    check_tree "$tmp/usr"
    ;;
deb)
    for tool in cpack dpkg-deb dpkg-shlibdeps file; do
        command -v "$tool" >/dev/null || skip "$tool is missing (Debian packages dpkg-dev, file)"
    done
    (cd "$build" && cpack -G DEB -B "$tmp/package" >"$tmp/cpack.log" 2>&1) ||
        { cat "$tmp/cpack.log" >&2; fail "cpack failed"; }
    deb=$(find "$tmp/package" -maxdepth 1 -name 'zelvo_*.deb' | head -1)
    [ -n "$deb" ] || fail "cpack made no zelvo_*.deb"
    depends=$(dpkg-deb -f "$deb" Depends)
    echo "check-install: $(basename "$deb"), Depends: $depends"
    for lib in libqt5widgets5 libqt5serialport5 libqwt-qt5 qttranslations5-l10n fonts-liberation; do
        case "$depends" in *"$lib"*) ;; *) fail "Depends lacks $lib" ;; esac
    done
    case "$(dpkg-deb -f "$deb" Version)" in *-[0-9]*) ;; *) fail "the version has no Debian revision" ;; esac
    case "$(dpkg-deb -f "$deb" Maintainer)" in *' <'*@*'>') ;; *) fail "the Maintainer has no address" ;; esac
    if command -v lintian >/dev/null; then
        # Errors and warnings fail; informational and pedantic notes are only shown. A test
        # build lacks the distribution's hardening flags, which ./zelvo.sh package adds.
        suppress=()
        [ "${ZELVO_LINTIAN:-}" = required ] ||
            suppress=(--suppress-tags hardening-no-bindnow,hardening-no-fortify-functions,hardening-no-relro)
        lintian --fail-on error,warning "${suppress[@]}" "$deb" ||
            fail "lintian reports errors or warnings"
        echo "check-install: lintian: no errors or warnings"
    elif [ "${ZELVO_LINTIAN:-}" = required ]; then
        fail "lintian is missing"
    else
        echo "check-install: lintian is missing: not run"
    fi
    dpkg -x "$deb" "$tmp/root"
    check_tree "$tmp/root/usr"
    if [ -n "$keep" ]; then
        cp "$deb" "$keep/"
        echo "check-install: kept $keep/$(basename "$deb")"
    fi
    ;;
*)
    fail "unknown mode $mode"
    ;;
esac
