#!/usr/bin/env bash
# Configures and builds one build tree: scripts/build.sh [normal|asan|tsan] [TARGET ...]
# Without targets it builds everything; the tsan tree is meant for a few targets only.
set -euo pipefail
cd "$(dirname "$0")/.."
kind=${1:-normal}
shift || true
jobs=$(nproc 2>/dev/null || echo 2)
case "$kind" in
  normal) dir=build; flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
  asan) dir=build-asan; flags=(-DCMAKE_BUILD_TYPE=Debug -DHELIARIS_SANITIZE=ON -DHELIARIS_BENCH=OFF) ;;
  tsan) dir=build-tsan; flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DHELIARIS_TSAN=ON -DHELIARIS_BENCH=OFF) ;;
  *) echo "unknown build kind: $kind" >&2; exit 2 ;;
esac
# ccache, where installed, keeps rebuilds of unchanged files cheap (also across clones of the tree).
if command -v ccache >/dev/null 2>&1; then
  flags+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
fi
cmake -S . -B "$dir" "${flags[@]}" >/dev/null
if [ $# -gt 0 ]; then
  cmake --build "$dir" -j "$jobs" --target "$@"
else
  cmake --build "$dir" -j "$jobs"
fi
