#!/usr/bin/env bash
# Builds and runs the platform benchmarks (Release, in build-bench/) and
# prints their figures and the peak memory. Not a test.
#   bench/run.sh [google-benchmark options]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/tools/deps.sh"
ensure_packages test
build="$root/build-bench"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVEK_BENCH=ON >/dev/null
cmake --build "$build" -j 2 --target platform_bench >/dev/null
"$build/bench/platform_bench" "$@"
