#!/usr/bin/env bash
# Opens, balances and saves each scene in a process of its own, with the default tolerance (1 %)
# and with none: bench/balance_process.sh [build folder] [scene numbers ...]
set -euo pipefail
build=${1:-build}
shift || true
scenes=("${@:-0 1 2}")
for scene in ${scenes[*]}; do
  for tolerance in 100 0; do
    "$build/bench/bench_balance_process" --benchmark_filter="BM_OpenBalanceSave/scene:$scene/tolerance:$tolerance/" \
      --benchmark_format=console 2>/dev/null | grep BM_ || true
  done
done
