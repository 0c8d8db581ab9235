#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ and runs each for SECONDS (default 60)
# from its seed corpus in fuzz/corpus/. Any finding (crash, sanitizer report, failed check,
# timeout, leak) fails the run; its input is kept in build-fuzz/findings/<target>/.
#   scripts/fuzz.sh [SECONDS] [TARGET...]     e.g. scripts/fuzz.sh 3600 fuzz_dxf_recover
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
[ $# -gt 0 ] && shift
all=(fuzz_dxf_strict fuzz_dxf_recover fuzz_sat fuzz_ini fuzz_location fuzz_script)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${all[@]}")

flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
       -DHELIARIS_FUZZ=ON -DHELIARIS_TESTS=OFF -DHELIARIS_BENCH=OFF)
if command -v ccache >/dev/null 2>&1; then
  flags+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
fi
cmake -S . -B build-fuzz "${flags[@]}" >/dev/null
cmake --build build-fuzz -j "$(nproc 2>/dev/null || echo 2)" --target "${targets[@]}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
failed=()
for t in "${targets[@]}"; do
  seeds=fuzz/corpus/${t#fuzz_}
  case "$t" in fuzz_dxf_*) seeds=fuzz/corpus/dxf ;; esac
  work=build-fuzz/corpus/$t
  findings=build-fuzz/findings/$t
  mkdir -p "$work" "$findings"
  log=build-fuzz/$t.log
  echo "=== $t: ${seconds} s"
  if "build-fuzz/fuzz/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -max_len=65536 -print_final_stats=1 -artifact_prefix="$findings/" \
       "$work" "$seeds" >"$log" 2>&1; then
    status=ok
  else
    status=FINDING
    failed+=("$t")
    tail -n 40 "$log"
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  echo "$t: ${runs:-?} executions, $status"
done
if ((${#failed[@]})); then
  echo "Findings in: ${failed[*]} (inputs in build-fuzz/findings/)" >&2
  exit 1
fi
