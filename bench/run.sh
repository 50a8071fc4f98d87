#!/usr/bin/env bash
# Runs the benchmarks of BUILD_DIR (configured with -DZELVO_BENCH=ON) and prints one table.
#   bench/run.sh BUILD_DIR
# Without a display it runs under xvfb-run when available, else on Qt's offscreen platform.
set -euo pipefail
build=$(cd "${1:?usage: run.sh BUILD_DIR}" && pwd)
bin=$build/bench
startup_runs=${ZELVO_BENCH_STARTUP_RUNS:-15}

if [ -z "${DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    if command -v xvfb-run >/dev/null && [ -z "${ZELVO_BENCH_XVFB:-}" ]; then
        exec env ZELVO_BENCH_XVFB=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
    fi
    export QT_QPA_PLATFORM=offscreen
fi
display="${QT_QPA_PLATFORM:-X display ${DISPLAY:-}}"
[ -n "${ZELVO_BENCH_XVFB:-}" ] && display="Xvfb"

# A private working directory and home: "Zelvo.ini" there maps every port to a path that does
# not exist, so no real serial port of the machine is touched.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/Documents"
{
    echo "[Devices]"
    for n in $(seq 10); do echo "COM$n=$work/no-port-$n"; done
} >"$work/Zelvo.ini"
export HOME=$work XDG_CONFIG_HOME=$work/.config XDG_RUNTIME_DIR=$work
cd "$work"
results=$work/results
: >"$results"

run() { # run LABEL COMMAND...: results appended, Qt's chatter dropped
    [ -z "$1" ] || echo "bench: $1" >&2
    shift
    if ! "$@" >>"$results" 2>"$work/stderr"; then
        cat "$work/stderr" >&2
        echo "bench: $* failed" >&2
        exit 1
    fi
}
launch() { # launch COMMAND...: stamps the launch time the program measures start-up from
    ZELVO_BENCH_T0=$(date +%s%N) "$@"
}

run "line timing against the simulated station (about a minute)" "$bin/zelvo_bench" line
run "station work on its thread, the window's event loop and a click (about 30 s)" "$bin/zelvo_bench" blocked
run "one poll with a full recording" "$bin/zelvo_bench" poll
run "the diagnostics log after 400000 failures" "$bin/zelvo_bench" log
run "" "$bin/zelvo_bench" log unlimited
run "opening a 7599-row report" "$bin/zelvo_bench" report
run "the run journal over 7599 samples (about 20 s)" "$bin/zelvo_bench" journal
for i in $(seq "$startup_runs"); do
    run "start-up, round $i of $startup_runs" launch "$bin/zelvo_bench" startup
    run "" launch "$bin/zelvo_bench_minimal"
    run "" launch "$bin/zelvo_bench_minimal" cells
done

cpu=$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')
mem=$(awk '/MemTotal/ { printf "%.0f GB", $2 / 1048576 }' /proc/meminfo)
os=$(. /etc/os-release 2>/dev/null && echo "$PRETTY_NAME")
echo "Machine: $(nproc) cores, ${cpu:-unknown CPU}, $mem memory, ${os:-$(uname -s)}, Qt $(qmake -query QT_VERSION 2>/dev/null || echo 5)"
echo
awk -v display="$display" -v runs="$startup_runs" '
function med(name,    n, i, j, t, a) {
    n = count[name]
    for (i = 1; i <= n; i++) a[i] = vals[name, i]
    for (i = 2; i <= n; i++) for (j = i; j > 1 && a[j - 1] > a[j]; j--) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
    if (n == 0) return 0
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
}
{ count[$1]++; vals[$1, count[$1]] = $2 }
function block(label, key,    a) {
    a = med(key "_ms")
    printf "| %-44s | %9.1f | %9.1f | %6s |\n", label, a, med(key "_max_ms"), a <= 50 ? "holds" : "missed"
}
function cell(key, lim,    v) { # a measured column and its ratio; n/a when not measured
    if (count[key] == 0) return sprintf(" %9s | %7s |", "n/a", "")
    v = med(key)
    return sprintf(" %9.1f | %5.2f x |", v, v / lim)
}
function line(label, key,    lim) {
    lim = med(key "_limit_ms")
    printf "| %-44s | %9.1f |%s%s%s\n", label, lim, cell(key "_ms", lim), cell(key "_blocking_ms", lim), cell(key "_gap_ms", lim)
}
END {
    print "Line timing against the simulated station (9600 baud, 1.04 ms per byte, 2 ms reply delay); medians"
    print ""
    printf "| %-44s | %9s | %9s | %7s | %9s | %7s | %9s | %7s |\n", "exchange", "limit ms", "frame ms", "ratio", "blocked", "ratio", "gap ms", "ratio"
    print "|----------------------------------------------|-----------|-----------|---------|-----------|---------|-----------|---------|"
    line("status poll (3 + 15 bytes)", "status")
    line("one list entry (4 + 11 bytes)", "entry")
    line("station list of 50 (52 exchanges)", "list50")
    line("read a 15-step profile (17 exchanges)", "read15")
    line("load a 15-step profile (16 exchanges)", "load15")
    print ""
    print "limit: bytes both ways at 1.04 ms plus the reply delay per exchange; target <= 1.2 x."
    print "frame: from the request of the window to its result back on its thread, the station"
    print "thread waiting in the port and ending the read at the complete frame (the program);"
    print "blocked, gap (other port settings, measured before the station had a thread): n/a."
    print ""
    print "Longest time the event loop of the window stands still (gap between ticks of a 5 ms probe timer)"
    print "while the thread of the station does the work at the same line timing, and a click then"
    print ""
    printf "| %-44s | %9s | %9s | %6s |\n", "station work", "now ms", "worst", "target"
    print "|----------------------------------------------|-----------|-----------|--------|"
    block("station list of 50 (52 exchanges)", "blocked_list50")
    block("read a 15-step profile (17 exchanges)", "blocked_read15")
    block("load a 15-step profile (16 exchanges)", "blocked_load15")
    block("first recorder poll, 15 steps (18 exchanges)", "blocked_recorder")
    block("a second of silent station (one poll)", "blocked_silent")
    block("a click on a step cell during the list of 50", "click_list50")
    print ""
    print "Medians of 3 (the click: of 5), worst of them; target <= 50 ms."
    print ""
    print "In process (" display "), simulated station answering at once; medians"
    print ""
    printf "| %-52s | %10s | %14s | %8s |\n", "measurement", "value", "reference", "ratio"
    print "|------------------------------------------------------|------------|----------------|----------|"
    for (k = 0; k < 2; k++) {
        key = k ? "poll_maximised" : "poll"
        p = med(key "_ms")
        size = sprintf("%d x %d", med(key "_width"), med(key "_height"))
        printf "| %-52s | %7.2f ms | %11s ms | %6.2f %% |\n", "soldering poll (one tick), window " size, p, "1000", p / 10
        printf "| %-52s | %7.2f ms | %14s | %8s |\n", "  same, slowest of 40", med(key "_max_ms"), "", ""
        printf "| %-52s | %7.2f ms | %14s | %8s |\n", "  same, CPU time of the UI thread", med(key "_cpu_ms"), "", ""
    }
    printf "| %-52s | %7.2f ms | %14s | %8s |\n", "  its two exchanges alone", med("poll_line_ms"), "", ""
    printf "| %-52s | %7.1f ms | %14s | %8s |\n", "open a 7599-row report (after the file is chosen)", med("report_open_ms"), "", ""
    printf "| %-52s | %7.1f ms | %14s | %8s |\n", "  its parsing alone", med("report_parse_ms"), "", ""
    printf "| %-52s | %7.1f us | %11.1f us | %8s |\n", "run journal: one sample, on the recording thread", med("journal_sample_us"), med("journal_direct_sample_us"), ""
    printf "| %-52s | %7.2f ms | %11.2f ms | %8s |\n", "  longest stall of 7599 samples", med("journal_sample_max_ms"), med("journal_direct_max_ms"), ""
    printf "| %-52s | %7.1f ms | %14s | %8s |\n", "  from the end of the run to the journal synced", med("journal_end_on_disk_ms"), "", ""
    zs = med("zelvo_startup_ms"); ms = med("minimal_startup_ms"); cs = med("cells_startup_ms")
    zm = med("zelvo_peak_kb") / 1024; mm = med("minimal_peak_kb") / 1024; cm = med("cells_peak_kb") / 1024
    printf "| %-52s | %7.0f ms | %11.0f ms | %6.2f x |\n", "start-up to first paint (minimal window: reference)", zs, ms, zs / ms
    printf "| %-52s | %7.0f ms | %14s | %8s |\n", "  of which constructing the window", med("zelvo_constructed_ms") - med("zelvo_app_ms"), "", ""
    printf "| %-52s | %7.1f MB | %11.1f MB | %6.2f x |\n", "peak memory (VmHWM) at first paint", zm, mm, zm / mm
    printf "| %-52s | %7.0f ms | %11.0f ms | %6.2f x |\n", "minimal + the 210 step-table cell widgets: start-up", cs, ms, cs / ms
    printf "| %-52s | %7.1f MB | %11.1f MB | %6.2f x |\n", "minimal + the 210 step-table cell widgets: memory", cm, mm, cm / mm
    printf "| %-52s | %7.1f MB | %11.1f MB | %8s |\n", "log, 400000 failures: growth (reference: no limit)", med("log_rss_growth_kb") / 1024, med("log_unlimited_rss_growth_kb") / 1024, ""
    printf "| %-52s | %7.1f MB | %11.1f MB | %8s |\n", "  of which over the second 200000", med("log_second_half_growth_kb") / 1024, med("log_unlimited_second_half_growth_kb") / 1024, ""
    printf "| %-52s | %10d | %14d | %8s |\n", "  lines kept", med("log_lines"), med("log_unlimited_lines"), ""
    printf "| %-52s | %8.1f s | %12.1f s | %8s |\n", "  time to log them", med("log_seconds"), med("log_unlimited_seconds"), ""
    print ""
    print "The poll: a run at step 15 of a 15-step profile drawn over 0 .. 7600 s, 7599 samples recorded."
    print "The journal: 7599 samples one a millisecond, its writer thread syncing every 2 s; reference: the"
    print "same lines written and synced every 2 s on the recording thread itself."
    printf "Start-up figures are medians of %d launches each, all in the 8-point interface font of the program. The\n", runs
    printf "210 cell widgets alone account for %.0f of the %.0f ms and %.1f of the %.1f MB by which the\n", cs - ms, zs - ms, cm - mm, zm - mm
    print "program exceeds the minimal window."
    printf "Targets: start-up <= 1.5 x the minimal window (%s), peak memory <= 1.1 x (%s).\n", zs / ms <= 1.5 ? "holds" : "missed", zm / mm <= 1.1 ? "holds" : "missed"
}' "$results"
