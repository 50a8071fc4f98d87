#!/usr/bin/env bash
# Zelvo: build, test and try the program.
#   ./zelvo.sh build              configure and build in build/
#   ./zelvo.sh test [--sanitize]  build and run the whole test suite headless (--sanitize: with
#                                 ASan/UBSan/LSan; --sanitize=thread: the threaded tests with TSan)
#   ./zelvo.sh demo               start the program against the simulated station
#   ./zelvo.sh bench              run the benchmarks and print their table
#   ./zelvo.sh fuzz [SECONDS]     run each fuzz target for SECONDS (default 60)
#   ./zelvo.sh package            build the Debian package (.deb) in build-package/
#   ./zelvo.sh tr                 update resources/translations/*.ts from the sources' texts
#   ./zelvo.sh help               this text
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$PWD

# qttranslations5-l10n: Qt's Russian dialog texts; fonts-liberation: the interface font;
# qttools5-dev(-tools): lupdate, which keeps the translation catalogue.
BASE_PACKAGES=(cmake make g++ qtbase5-dev qtbase5-dev-tools libqt5serialport5-dev libqt5svg5-dev
    libqwt-qt5-dev qttranslations5-l10n fonts-liberation qttools5-dev qttools5-dev-tools)
DEMO_PACKAGES=(xvfb xauth)
FUZZ_PACKAGES=(clang libclang-rt-14-dev)
# cpack's Debian generator: dpkg-shlibdeps computes the package's dependencies, file finds the
# programs it looks at; desktop-file-validate checks the desktop file.
PACKAGE_PACKAGES=(dpkg-dev file desktop-file-utils)
# Debian 12's clang-format (14): another version may lay the same code out differently.
FORMAT_PACKAGES=(clang-format)

say() { printf 'zelvo: %s\n' "$*"; }

need_packages() {
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        say "installing ${missing[*]}"
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq
        apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
    else
        say "missing packages; install them with:"
        echo "  sudo apt-get install -y ${missing[*]}"
        exit 1
    fi
}

# The compiler cache (when CMake finds one) keys on paths inside the tree, so clones in other
# folders, CI's among them, share what was built here.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$ROOT} CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}

ncpu() { nproc 2>/dev/null || echo 2; }

TARGETS=() # empty: everything

build_in() { # build_in DIR [cmake options...]
    local dir=$1; shift
    need_packages "${BASE_PACKAGES[@]}"
    cmake -S "$ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    if [ ${#TARGETS[@]} -gt 0 ]; then
        cmake --build "$dir" -j"$(ncpu)" --target "${TARGETS[@]}"
    else
        cmake --build "$dir" -j"$(ncpu)"
    fi
}

check_format() { # every C++ file of ours as the repository's .clang-format lays it out
    need_packages "${FORMAT_PACKAGES[@]}"
    local bad=()
    while IFS= read -r -d '' f; do
        clang-format --dry-run -Werror "$f" >/dev/null 2>&1 || bad+=("${f#./}")
    done < <(find ./app ./bench ./common ./link ./profile ./record ./station ./tests ./tools \
        -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
    [ ${#bad[@]} -eq 0 ] && return 0
    say "not formatted with .clang-format (run: clang-format -i FILE):"
    printf '  %s\n' "${bad[@]}"
    exit 1
}

run_tests() { # run_tests DIR [ctest options...]
    local dir=$1; shift
    (cd "$dir" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(ncpu)" "$@")
}

usage() { sed -n '2,11p' "$ROOT/zelvo.sh" | sed 's/^# \{0,1\}//'; }

cmd=${1:-help}
shift || true
case "$cmd" in
build)
    build_in build
    ;;
test)
    check_format
    need_packages "${PACKAGE_PACKAGES[@]}" # for the tests of the installed program
    if [ "${1:-}" = "--sanitize" ]; then
        build_in build-sanitize -DZELVO_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
        export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
        export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
        export LSAN_OPTIONS=suppressions=$ROOT/tests/lsan.supp
        run_tests build-sanitize
    elif [ "${1:-}" = "--sanitize=thread" ]; then
        # Only the tests labelled "threads" (zelvo_test_uses_threads) and the planted races that
        # prove the run still reports one; any report fails its test.
        TARGETS=(zelvo_threaded_tests)
        build_in build-tsan -DZELVO_TSAN=ON
        export TSAN_OPTIONS="halt_on_error=1 exitcode=66 second_deadlock_stack=1 suppressions=$ROOT/tests/tsan.supp"
        run_tests build-tsan -L threads
    else
        build_in build
        run_tests build
    fi
    ;;
demo)
    need_packages "${DEMO_PACKAGES[@]}"
    TARGETS=(zelvo zelvo-station-sim)
    build_in build
    demo=$ROOT/build/demo
    mkdir -p "$demo"
    sim_pid=""
    cleanup() { [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null || true; }
    trap cleanup EXIT
    if [ -x "$ROOT/build/tools/station-sim/zelvo-station-sim" ]; then
        fifo=$demo/sim-input
        rm -f "$fifo"; mkfifo "$fifo"
        # The simulator reads fault commands from the fifo: echo silence > build/demo/sim-input
        "$ROOT/build/tools/station-sim/zelvo-station-sim" --ini "$demo/Zelvo.ini" --select-port \
            <"$fifo" >"$demo/sim.log" 2>&1 &
        sim_pid=$!
        exec 3>"$fifo"
        for _ in $(seq 50); do grep -q '/dev/' "$demo/sim.log" 2>/dev/null && break; sleep 0.1; done
        say "simulated station on $(grep -o '/dev/[^ ]*' "$demo/sim.log" | head -1), mapped to COM1"
        say "fault commands: echo silence|crc|short|oversize|extra|lost|ok > $fifo"
    fi
    cd "$demo"
    if [ -z "${DISPLAY:-}" ]; then
        say "no display: running under xvfb-run (the window is not visible)"
        xvfb-run -a "$ROOT/build/zelvo"
    else
        "$ROOT/build/zelvo"
    fi
    ;;
bench)
    TARGETS=(zelvo_bench zelvo_bench_minimal)
    build_in build-bench -DZELVO_BENCH=ON -DZELVO_TESTS=OFF -DCMAKE_BUILD_TYPE=Release
    need_packages "${DEMO_PACKAGES[@]}"
    "$ROOT/bench/run.sh" "$ROOT/build-bench"
    ;;
package)
    need_packages "${PACKAGE_PACKAGES[@]}" lintian
    TARGETS=(zelvo zelvo-station-sim)
    # Built with the distribution's hardening flags, as a Debian package is (fortified functions,
    # stack protector, read-only relocations bound at start).
    export DEB_BUILD_MAINT_OPTIONS=hardening=+all
    build_in build-package -DZELVO_TESTS=OFF -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
        -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)"
    # Made and checked (unpacked with dpkg -x, its --version run, lintian clean), then kept here.
    ZELVO_LINTIAN=required \
        "$ROOT/tests/install/check-install.sh" "$ROOT/build-package" deb "$ROOT/build-package"
    ;;
tr)
    TARGETS=(zelvo_lupdate)
    build_in build
    ;;
fuzz)
    need_packages "${FUZZ_PACKAGES[@]}"
    TARGETS=(zelvo_fuzz)
    build_in build-fuzz -DZELVO_FUZZ=ON -DZELVO_TESTS=OFF -DCMAKE_BUILD_TYPE=Debug \
        -DCMAKE_CXX_COMPILER=clang++
    "$ROOT/tests/fuzz/run.sh" "$ROOT/build-fuzz" "${1:-60}"
    ;;
help | -h | --help)
    usage
    ;;
*)
    say "unknown command '$cmd'" >&2
    usage >&2
    exit 2
    ;;
esac
