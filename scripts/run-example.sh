#!/usr/bin/env bash
# The main job on the bundled example drawing: installs what is missing, builds, runs the host
# program with the example script, and leaves the results in out/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh normal >/dev/null
mkdir -p out
build/bin/heliaris-cad --home out/home --script examples/siedlung.scr --save out/siedlung.dxf \
  examples/siedlung.dxf
echo "Ergebnis: $(pwd)/out/siedlung.dxf"
