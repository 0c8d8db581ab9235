#!/usr/bin/env bash
# The main job on the bundled example drawing: installs what is missing, builds, copies the
# example drawing into out/ and runs the host program on that copy with the example script (a
# one-day balance of the roof faces, shown hatched, with the legend). The balanced drawing, its
# picture from the south-west and the calculation protocol (written beside the drawing it belongs
# to) end up in out/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh normal >/dev/null
mkdir -p out
rm -f out/siedlung*.hxj out/siedlung.png
cp examples/siedlung.dxf out/siedlung.dxf
build/bin/heliaris-cad --home out/home --script examples/siedlung.scr --save out/siedlung.dxf \
  --picture out/siedlung.png out/siedlung.dxf
# What the drawing holds, read by an independent DXF reader (ezdxf).
/usr/bin/python3 - out/siedlung.dxf <<'PY'
import sys
import ezdxf
msp = ezdxf.readfile(sys.argv[1]).modelspace()
regions = [e for e in msp.query('REGION[layer=="Bilanzen"]')
           if e.has_xdata("QENT_Heliaris_Sonne_und_Energie")]
hatches = msp.query('HATCH[layer=="Bilanzen"]')
hours = [v for r in regions for code, v in r.get_xdata("QENT_Heliaris_Sonne_und_Energie")
         if code == 1040]
print(f"\nLayer Bilanzen: {len(regions)} Bilanzflächen mit Ergebnisdaten, "
      f"{len(hatches)} Schraffuren; Sonnenstunden {min(hours):.2f} bis {max(hours):.2f} h")
sys.exit(0 if regions and len(hatches) == len(regions) else 1)
PY
echo "Zeichnung mit Bilanz: $(pwd)/out/siedlung.dxf"
echo "Bild der Bilanz:      $(pwd)/out/siedlung.png"
protocols=(out/siedlung*.hxj)
if [ ! -e "${protocols[0]}" ]; then
  echo "Kein Berechnungsprotokoll in out/ entstanden." >&2
  exit 1
fi
echo "Berechnungsprotokoll: $(pwd)/${protocols[0]}"
