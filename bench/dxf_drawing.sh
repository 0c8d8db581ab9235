#!/usr/bin/env bash
# Loads a drawing of 100,000 3D faces with our reader and with ezdxf (Debian's python3-ezdxf) and
# prints times, peak memory and the ratio. Run after scripts/build.sh normal.
set -euo pipefail
cd "$(dirname "$0")/.."
bench=build/bench/bench_dxf_drawing
file=$(mktemp --suffix=.dxf)
trap 'rm -f "$file"' EXIT
"$bench" --write "$file"
echo "file: $(du -h "$file" | cut -f1)"
"$bench" --benchmark_min_time=0.1
ours=$( { /usr/bin/time -f "%e %M" "$bench" --load "$file" >/dev/null; } 2>&1 | tail -1)
theirs=$( { /usr/bin/time -f "%e %M" /usr/bin/python3 -c "import ezdxf, sys; ezdxf.readfile(sys.argv[1])" "$file"; } 2>&1 | tail -1)
read -r our_s our_kb <<<"$ours"
read -r their_s their_kb <<<"$theirs"
printf 'load, whole process: ours %.2f s %.0f MB, ezdxf %.2f s %.0f MB, ezdxf/ours time %.1fx\n' \
  "$our_s" "$((our_kb / 1024))" "$their_s" "$((their_kb / 1024))" \
  "$(echo "$their_s / $our_s" | bc -l)"
