#!/usr/bin/env bash
# Grows the fuzz corpora. Builds the targets with clang, libFuzzer and the
# address and undefined-behaviour checkers (in build-fuzz/), runs each for a
# bounded time on its corpus, then minimises what it found back into
# fuzz/corpus/<target>/ (keep that small: it is committed and replayed by
# tools/test).
#   fuzz/run.sh [seconds per target, default 60] [target ...]
# FUZZ_PARALLEL=2 runs two targets at a time (one job each); the default is one.
# A crash leaves its input in build-fuzz/crashes/<target>/ and fails the run;
# once mended, the input goes into fuzz/crashes/<target>/, which the tests replay.
# Every run is logged, with its executions, in build-fuzz/runs.tsv.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/tools/deps.sh"
ensure_packages fuzz

seconds="${1:-60}"
shift || true
build="$root/build-fuzz"
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" \
    -DORVEK_FUZZ=ON -DORVEK_TESTS=OFF -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" >/dev/null

targets=("$@")
if ((${#targets[@]} == 0)); then
    mapfile -t targets < <(ninja -C "$build" -t targets all | sed -n 's/^fuzz_\([a-z_]*\): phony$/\1/p' | sort -u)
fi
cmake --build "$build" -j 2 --target "${targets[@]/#/fuzz_}"

# Inputs larger than this seldom find more and slow every run.
max_len() {
    case "$1" in
    images) echo 16384 ;;
    profile) echo 8192 ;;
    window) echo 300 ;;
    *) echo 4096 ;;
    esac
}

# The window's inputs are event streams: long ones from the start.
extra_flags() {
    case "$1" in
    window) echo -len_control=0 ;;
    esac
}

run_one() {
    local t="$1" corpus="$root/fuzz/corpus/$1" grow="$build/grow/$1" crashes="$build/crashes/$1"
    local log="$build/logs/$1.log"
    mkdir -p "$corpus" "$crashes" "$(dirname "$log")"
    rm -rf "$grow" && mkdir -p "$grow"
    local status=0 began=$SECONDS
    "$build/fuzz/fuzz_$t" "$grow" "$corpus" -max_total_time="$seconds" -timeout=10 \
        -max_len="$(max_len "$t")" $(extra_flags "$t") -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$crashes/" >"$log" 2>&1 || status=$?
    local runs took=$((SECONDS - began))
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    printf '%s\t%s\t%s\t%s\t%s\n' "$(date -u +%FT%TZ)" "$t" "$took" "${runs:-0}" \
        "$([[ $status == 0 ]] && echo ok || echo "crash, see $log")" >>"$build/runs.tsv"
    echo "fuzz: $t: ${runs:-0} executions in ${took} s, $([[ $status == 0 ]] && echo no crash || echo "CRASH (see $log)")"
    ((status == 0)) || return 1
    # Keep only the inputs that add coverage.
    local merged="$build/merged/$t"
    rm -rf "$merged" && mkdir -p "$merged"
    "$build/fuzz/fuzz_$t" -merge=1 -max_len="$(max_len "$t")" "$merged" "$corpus" "$grow" \
        >>"$log" 2>&1
    rm -rf "$corpus" && mv "$merged" "$corpus"
}

parallel="${FUZZ_PARALLEL:-1}"
failed=0
running=0
for t in "${targets[@]}"; do
    if ((running >= parallel)); then
        wait -n || failed=1
        running=$((running - 1))
    fi
    run_one "$t" &
    running=$((running + 1))
done
while ((running > 0)); do
    wait -n || failed=1
    running=$((running - 1))
done
exit "$failed"
