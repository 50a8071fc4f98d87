#!/usr/bin/env bash
# Runs every fuzz target of BUILD_DIR for SECONDS each, on a scratch copy of its seed corpus so
# the seeds in the repository stay as they are. Crashes, leaks and sanitizer reports are kept in
# BUILD_DIR/fuzz-artifacts/<target>/; the exit status is non-zero when any target found one.
#   tests/fuzz/run.sh BUILD_DIR [SECONDS [TARGET...]]   (targets: reply verdict scanfields report prf)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?usage: run.sh BUILD_DIR [SECONDS]}" && pwd)
seconds=${2:-60}
shift $(($# < 2 ? $# : 2))
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(reply verdict scanfields report prf)

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

failed=()
summary=()
for t in "${targets[@]}"; do
    exe=$build/tests/fuzz/fuzz_$t
    if [ ! -x "$exe" ]; then
        echo "fuzz: $exe not built" >&2
        failed+=("$t")
        continue
    fi
    work=$build/fuzz-run/$t
    artifacts=$build/fuzz-artifacts/$t
    rm -rf "$work"
    mkdir -p "$work" "$artifacts"
    cp "$here/corpus/$t/"* "$work/" 2>/dev/null || true
    log=$build/fuzz-run/$t.log
    echo "fuzz: $t for ${seconds}s"
    "$exe" "$work" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$artifacts/" -print_final_stats=1 >"$log" 2>&1
    rc=$?
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)
    cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*')
    units=$(find "$work" -type f | wc -l)
    if [ $rc -eq 0 ]; then
        summary+=("$(printf '%-11s %6ss %12s %9s %7s  clean' \
            "$t" "$seconds" "${runs:-?}" "${cov:-?}" "$units")")
    else
        summary+=("$(printf '%-11s %6ss %12s %9s %7s  FAILED (exit %d), see %s' \
            "$t" "$seconds" "${runs:-?}" "${cov:-?}" "$units" "$rc" "$log")")
        failed+=("$t")
        grep -m1 -E 'ERROR: |runtime error|deadly signal' "$log" >&2 || true
    fi
done

printf '\n%-11s %7s %12s %9s %7s  %s\n' target time executions coverage corpus result
printf '%s\n' "${summary[@]}"
if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzz: findings in: ${failed[*]} (artifacts under $build/fuzz-artifacts/)" >&2
    exit 1
fi
