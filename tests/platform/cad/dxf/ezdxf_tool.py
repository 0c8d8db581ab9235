#!/usr/bin/python3
"""Independent check of our DXF files with ezdxf (Debian's python3-ezdxf).

Run with /usr/bin/python3:
  ezdxf_tool.py make-sample KIND OUT.dxf [--version R2010] [--binary]   write a test drawing
  ezdxf_tool.py audit FILE.dxf     recover + audit; exit 1 when the audit finds errors
  ezdxf_tool.py read-audit FILE.dxf  read as other programs do (no recovery) + audit; prints the
                                   audit errors and, as JSON, the number of entities per kind in
                                   model space, paper space and blocks; exit 1 when the file
                                   cannot be read or the audit finds errors
  ezdxf_tool.py dump FILE.dxf      what ezdxf reads, as stable JSON
  ezdxf_tool.py tags FILE.dxf      every tag as "code<TAB>value", text decoded
  ezdxf_tool.py kinds              the sample kinds
  ezdxf_tool.py compare A.dxf B.dxf  entities, Xdata, dictionaries and Xrecords of B equal A's
                                   (by handle, defaults filled in, numbers to 1e-9)
  ezdxf_tool.py bodies FILE.dxf    the modeler bodies (3DSOLID, REGION ...) of model space by
                                   handle, as ezdxf reads them (SAB as hex, SAT lines)
  ezdxf_tool.py world-faces FILE.dxf  every 3DFACE of model space with its corners in world
                                   coordinates, block references resolved by ezdxf

Exit codes: 0 fine, 1 check failed, 2 usage or unsupported request.
"""

import json
import math
import re
import sys

import ezdxf
from ezdxf.filemanagement import dxf_file_info
from ezdxf import recover
from ezdxf.lldxf.tagger import ascii_tags_loader
from ezdxf.math import Vec2, Vec3

VERSIONS = ("R12", "R2000", "R2004", "R2007", "R2010", "R2013", "R2018")
APP = "QENT_Heliaris_Sonne_und_Energie"
UMLAUT_TEXT = "Größe über Straße: ÄÖÜ äöü ß € – 漢字"


# ezdxf 0.18 writes "\U+xxxx" escapes with lower-case digits but decodes only upper-case ones;
# the harness reports the meaning of the text, so it decodes both.
UNICODE_ESCAPE = re.compile(r"\\U\+([0-9A-Fa-f]{4})")


def unescape(text):
    return UNICODE_ESCAPE.sub(lambda m: chr(int(m.group(1), 16)), text)


def new_doc(version):
    doc = ezdxf.new(version, setup=False)
    doc.header["$INSUNITS"] = 6  # metres
    return doc


def add_faces(doc, msp):
    doc.layers.add("Dach", color=1)
    doc.layers.add("Wände", color=3)
    msp.add_3dface([(0, 0, 0), (10, 0, 0), (10, 8, 3.5), (0, 8, 3.5)], dxfattribs={"layer": "Dach"})
    msp.add_3dface([(0, 0, 0), (10, 0, 0), (5, 0, 4.25)], dxfattribs={"layer": "Wände", "color": 5})
    face = msp.add_3dface([(1.5, 2.25, 0.1), (3.75, 2.25, 0.1), (3.75, 4.5, 0.1), (1.5, 4.5, 0.1)])
    face.dxf.invisible = 0b0101


def add_polylines(doc, msp):
    msp.add_polyline3d([(0, 0, 0), (1, 2, 3), (4, 5, 6.125)], dxfattribs={"layer": "Kanten"})
    msp.add_polyline2d([(0, 0), (5, 0), (5, 5)], format="xy", close=True)
    mesh = msp.add_polyface()
    mesh.append_face([(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0)])
    mesh.append_face([(0, 0, 0), (1, 0, 0), (0.5, 0, 1)])
    mesh.optimize()


def add_lwpolylines(doc, msp):
    msp.add_lwpolyline([(0, 0, 0, 0, 0.5), (4, 0, 0, 0, 0), (4, 3, 0, 0, -1)], format="xyseb",
                       close=True, dxfattribs={"layer": "Grundriss", "elevation": 2.5})
    msp.add_lwpolyline([(0, 0), (1.1, 2.2), (3.3, 4.4)], dxfattribs={"const_width": 0.25})


def add_nested_blocks(doc, msp):
    window = doc.blocks.new("Fenster")
    window.add_3dface([(0, 0, 0), (1.2, 0, 0), (1.2, 0, 1.4), (0, 0, 1.4)])
    window.add_line((0, 0, 0.7), (1.2, 0, 0.7))
    house = doc.blocks.new("Haus", base_point=(0.5, 0.5, 0))
    house.add_3dface([(0, 0, 0), (8, 0, 0), (8, 0, 6), (0, 0, 6)])
    house.add_blockref("Fenster", (1, 0, 1), dxfattribs={"rotation": 15.5, "xscale": 1.25})
    house.add_blockref("Fenster", (5, 0, 1), dxfattribs={"xscale": -1, "yscale": 2, "zscale": 0.5})
    msp.add_blockref("Haus", (100, 200, 0), dxfattribs={"rotation": 30, "layer": "Gebäude"})
    msp.add_blockref("Haus", (120, 200, 0), dxfattribs={"rotation": -45.25, "xscale": 2,
                                                       "yscale": 2, "zscale": 2})


def add_xdata(doc, msp):
    doc.appids.new(APP)
    doc.appids.new("QENT_Heliaris_Referenz")
    face = msp.add_3dface([(0, 0, 0), (2, 0, 0), (2, 2, 0)], dxfattribs={"layer": "Bilanzen"})
    face.set_xdata(APP, [(1000, "Sonnenstunden äöü"), (1010, (1.5, 2.5, 0.0)),
                         (1040, 1234.5678), (1041, 0.125), (1070, 7), (1071, 123456),
                         (1002, "{"), (1000, "innen"), (1002, "}")])
    face.set_xdata("QENT_Heliaris_Referenz", [(1005, face.dxf.handle)])


def add_dictionaries(doc, msp):
    root = doc.rootdict
    dialogs = root.add_new_dict("QENT_Heliaris_Dialoge")
    zeit = dialogs.add_xrecord("XREC_ZEIT")
    zeit.reset([(1, "Zeit"), (70, 172), (70, 355), (40, 15.0), (40, 7.5)])
    ort = dialogs.add_xrecord("XREC_ORT")
    ort.reset([(1, "Düsseldorf"), (40, 6.7833), (40, 51.2333), (290, 1), (10, (1.0, 2.0, 3.0))])


def add_texts(doc, msp):
    doc.layers.add("Beschriftung")
    msp.add_text("Wärme ÄÖÜ ß", dxfattribs={"layer": "Beschriftung", "height": 0.5})
    if doc.dxfversion > "AC1009":
        msp.add_mtext(UMLAUT_TEXT.replace(": ", "\\P"), dxfattribs={"char_height": 0.35})
    else:
        msp.add_text("Nur ANSI: € …", dxfattribs={"insert": (0, 2)})


def add_circles(doc, msp):
    msp.add_circle((1, 2, 3), 4.5)
    msp.add_arc((0, 0), 2, 10, 350)
    msp.add_line((0, 0, 0), (1e-7, 123456789.123, -0.1))


def add_solids(doc, msp):
    # Bodies as binary modeler data (ACDSDATA section); the bytes are opaque to every reader
    # but the modeler, so any bytes do.
    for size, layer in ((783, "0"), (40, "Körper")):
        solid = msp.add_3dsolid(dxfattribs={"layer": layer})
        solid.sab = b"ACIS BinaryFile" + bytes((i * 7 + size) % 256 for i in range(size))


# Kinds that "mixed" leaves out: they change the version other programs write the file in.
NOT_MIXED = {"solids"}

KINDS = {
    "faces": (add_faces, "R12"),
    "polylines": (add_polylines, "R12"),
    "lwpolylines": (add_lwpolylines, "R2000"),
    "nested-blocks": (add_nested_blocks, "R12"),
    "xdata": (add_xdata, "R12"),
    "dictionaries": (add_dictionaries, "R2000"),
    "texts": (add_texts, "R12"),
    "curves": (add_circles, "R12"),
    "solids": (add_solids, "R2013"),
}


def make_sample(kind, out, version, binary=False):
    if version not in VERSIONS:
        return fail(f"unknown version {version}", 2)
    doc = new_doc(version)
    msp = doc.modelspace()
    wanted = [k for k in KINDS if k not in NOT_MIXED] if kind == "mixed" else [kind]
    for name in wanted:
        if name not in KINDS:
            return fail(f"unknown kind {name}", 2)
        builder, oldest = KINDS[name]
        if doc.dxfversion < ezdxf.const.acad_release_to_dxf_version[oldest]:
            if kind == "mixed":
                continue
            return fail(f"{name} needs {oldest} or later", 2)
        builder(doc, msp)
    doc.saveas(out, fmt="bin" if binary else "asc")
    return 0


def fail(message, code=1):
    print(message, file=sys.stderr)
    return code


def audit(path):
    try:
        doc, auditor = recover.readfile(path)
    except Exception as exc:  # any failure to read is a failed check
        print(f"ERROR read: {type(exc).__name__}: {exc}")
        return 1
    for error in auditor.errors:
        print(f"ERROR {error.code}: {error.message}")
    for fix in auditor.fixes:
        print(f"FIX {fix.code}: {fix.message}")
    return 1 if auditor.has_errors else 0


def read_audit(path):
    try:
        doc = ezdxf.readfile(path)
    except Exception as exc:  # any failure to read is a failed check
        print(f"ERROR read: {type(exc).__name__}: {exc}")
        return 1
    auditor = doc.audit()
    for error in auditor.errors:
        print(f"ERROR {error.code}: {error.message}")
    kinds = {}
    for block in doc.blocks:
        for e in block:
            kinds[e.dxftype()] = kinds.get(e.dxftype(), 0) + 1
    print(json.dumps(dict(sorted(kinds.items()))))
    return 1 if auditor.has_errors else 0


def plain(value):
    if isinstance(value, (Vec3, Vec2)):
        return [plain(v) for v in value]
    if isinstance(value, float):
        return value if math.isfinite(value) else str(value)
    if isinstance(value, str):
        return unescape(value)
    if isinstance(value, int) or value is None:
        return value
    if isinstance(value, (list, tuple)):
        return [plain(v) for v in value]
    return str(value)


def dump_xdata(entity):
    result = {}
    if entity.xdata is None:
        return result
    for app, tags in sorted(entity.xdata.data.items()):
        result[app] = [[t.code, plain(t.value)] for t in tags]
    return result


def dump_entity(e):
    attribs = {k: plain(v) for k, v in e.dxf.all_existing_dxf_attribs().items()}
    d = {"type": e.dxftype(), "handle": e.dxf.get("handle"), "layer": e.dxf.get("layer"),
         "attribs": dict(sorted(attribs.items()))}
    xdata = dump_xdata(e)
    if xdata:
        d["xdata"] = xdata
    kind = e.dxftype()
    if kind == "POLYLINE":
        d["vertices"] = [dict(sorted((k, plain(v)) for k, v in
                                     vx.dxf.all_existing_dxf_attribs().items()))
                         for vx in e.vertices]
    elif kind == "LWPOLYLINE":
        d["points"] = [plain(list(p)) for p in e.get_points("xyseb")]
    elif kind == "MTEXT":
        d["text"] = unescape(e.text)
    elif kind == "INSERT":
        d["attribs_follow"] = [dump_entity(a) for a in e.attribs]
    return d


def dump_object(obj, seen):
    if obj is None or not hasattr(obj, "dxftype"):
        return plain(obj)
    handle = obj.dxf.get("handle")
    if handle in seen:
        return {"ref": handle}
    seen.add(handle)
    d = {"type": obj.dxftype(), "handle": handle}
    if obj.dxftype() == "DICTIONARY":
        d["entries"] = {key: dump_object(value, seen) for key, value in sorted(obj.items())}
    elif obj.dxftype() == "XRECORD":
        d["tags"] = [[t.code, plain(t.value)] for t in obj.tags]
    return d


def dump(path):
    doc, auditor = recover.readfile(path)
    header = {name: plain(doc.header.get(name)) for name in ("$ACADVER", "$INSUNITS")}
    result = {
        "acadver": doc.dxfversion,
        "header": header,
        "layers": sorted([layer.dxf.name, layer.dxf.color] for layer in doc.layers),
        "blocks": {block.name: [dump_entity(e) for e in block]
                   for block in sorted(doc.blocks, key=lambda b: b.name)
                   if not block.name.lower().startswith(("*model_space", "*paper_space"))},
        "entities": [dump_entity(e) for e in doc.modelspace()],
        "objects": dump_object(doc.rootdict, set()) if doc.dxfversion > "AC1009" else None,
        "audit_errors": len(auditor.errors),
    }
    print(json.dumps(result, sort_keys=True, ensure_ascii=False, indent=1))
    return 0


def tags(path):
    info = dxf_file_info(path)
    with open(path, "rt", encoding=info.encoding, errors="strict") as stream:
        for tag in ascii_tags_loader(stream, skip_comments=False):
            value = unescape(tag.value)
            print(f"{tag.code}\t{value}")
    return 0


def same(a, b):
    if isinstance(a, (list, tuple)) and isinstance(b, (list, tuple)):
        return len(a) == len(b) and all(same(x, y) for x, y in zip(a, b))
    if isinstance(a, (int, float)) and isinstance(b, (int, float)):
        return math.isclose(a, b, rel_tol=1e-9, abs_tol=1e-9)
    return a == b


def attribs_with_defaults(e, keys):
    result = {}
    for key in keys:
        default = None
        definition = e.DXFATTRIBS.get(key)
        if definition is not None:
            default = definition.default
        result[key] = plain(e.dxf.get(key, default))
    return result


# Attributes that say where an object sits, not what it is.
IGNORED = {"owner", "handle"}


def entity_index(doc):
    index = {}
    for layout in [doc.modelspace()] + [b for b in doc.blocks]:
        for e in layout:
            index[e.dxf.handle] = e
    return index


def compare(path_a, path_b):
    doc_a, _ = recover.readfile(path_a)
    doc_b, _ = recover.readfile(path_b)
    problems = []
    ents_b = entity_index(doc_b)
    for handle, a in entity_index(doc_a).items():
        b = ents_b.get(handle)
        if b is None:
            problems.append(f"{a.dxftype()} {handle} missing")
            continue
        if a.dxftype() != b.dxftype():
            problems.append(f"{handle}: type {a.dxftype()} != {b.dxftype()}")
            continue
        keys = (set(a.dxf.all_existing_dxf_attribs()) | set(b.dxf.all_existing_dxf_attribs())) - IGNORED
        va, vb = attribs_with_defaults(a, keys), attribs_with_defaults(b, keys)
        for key in sorted(keys):
            if not same(va[key], vb[key]):
                problems.append(f"{a.dxftype()} {handle}.{key}: {va[key]!r} != {vb[key]!r}")
        if not same(dump_xdata(a), dump_xdata(b)):
            problems.append(f"{handle}: xdata {dump_xdata(a)} != {dump_xdata(b)}")
        if a.dxftype() == "POLYLINE":
            pa = [plain(list(v.dxf.location)) for v in a.vertices]
            pb = [plain(list(v.dxf.location)) for v in b.vertices]
            if not same(pa, pb):
                problems.append(f"{handle}: vertices {pa} != {pb}")
        if a.dxftype() == "LWPOLYLINE":
            pa = [plain(list(p)) for p in a.get_points("xyseb")]
            pb = [plain(list(p)) for p in b.get_points("xyseb")]
            if not same(pa, pb):
                problems.append(f"{handle}: points {pa} != {pb}")
        if a.dxftype() == "MTEXT" and unescape(a.text) != unescape(b.text):
            problems.append(f"{handle}: text {a.text!r} != {b.text!r}")
    if doc_a.dxfversion > "AC1009":
        oa = dump_object(doc_a.rootdict, set())
        ob = dump_object(doc_b.rootdict, set())
        if not same(json.dumps(oa, sort_keys=True), json.dumps(ob, sort_keys=True)):
            problems.append(f"objects differ: {oa} != {ob}")
    for p in problems:
        print(p)
    return 1 if problems else 0


def bodies(path):
    """The modeler bodies of model space by handle: SAB bytes as hex, SAT as its lines."""
    doc = ezdxf.readfile(path)
    result = {}
    for e in doc.modelspace():
        if e.dxftype() in ("3DSOLID", "REGION", "BODY", "SURFACE"):
            data = e.acis_data
            result[e.dxf.handle] = data.hex() if isinstance(data, (bytes, bytearray)) else list(data)
    print(json.dumps(result, sort_keys=True))
    return 0


def world_faces(path):
    doc, _ = recover.readfile(path)
    def faces(entities, out):
        for e in entities:
            if e.dxftype() == "3DFACE":
                out.append([plain(list(e.dxf.get(f"vtx{i}"))) for i in range(4)])
            elif e.dxftype() == "INSERT":
                faces(e.virtual_entities(), out)
        return out
    print(json.dumps(faces(doc.modelspace(), []), indent=None))
    return 0


def main(argv):
    if len(argv) >= 2 and argv[1] == "kinds":
        print("\n".join(["mixed", *KINDS]))
        return 0
    if len(argv) >= 4 and argv[1] == "make-sample":
        version = "R2010"
        options = argv[4:]
        if "--version" in options and options.index("--version") + 1 < len(options):
            version = options[options.index("--version") + 1]
        return make_sample(argv[2], argv[3], version, "--binary" in options)
    if len(argv) == 4 and argv[1] == "compare":
        return compare(argv[2], argv[3])
    if len(argv) == 3 and argv[1] == "world-faces":
        return world_faces(argv[2])
    if len(argv) == 3 and argv[1] in ("audit", "read-audit", "dump", "tags", "bodies"):
        return {"audit": audit, "read-audit": read_audit, "dump": dump,
                "tags": tags, "bodies": bodies}[argv[1]](argv[2])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.stdout.reconfigure(encoding="utf-8")
    sys.exit(main(sys.argv))
