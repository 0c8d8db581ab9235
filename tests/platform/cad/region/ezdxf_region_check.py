"""Loads the REGION entities of a DXF file with ezdxf's ACIS reader and prints, per face, the
number of loops and the area of every loop signed by the face normal (outer loops positive)."""
import sys

import ezdxf
from ezdxf.acis import api as acis


def main(path):
    doc = ezdxf.readfile(path)
    regions = doc.modelspace().query("REGION")
    print("regions", len(regions))
    for entity in regions:
        for body in acis.load_dxf(entity):
            for lump in body.lumps():
                for shell in lump.shells():
                    for face in shell.faces():
                        normal = face.surface.normal.normalize()
                        if face.sense:  # reversed
                            normal = -normal
                        loops = face.loops()
                        print("face", len(loops))
                        for loop in loops:
                            points = []
                            for coedge in loop.coedges():
                                edge = coedge.edge
                                vertex = edge.end_vertex if coedge.sense else edge.start_vertex
                                points.append(vertex.point.location)
                            origin = points[0]
                            twice = ezdxf.math.Vec3()
                            for a, b in zip(points[1:], points[2:]):
                                twice += (a - origin).cross(b - origin)
                            print("loop", len(points), repr(twice.dot(normal) / 2.0))


if __name__ == "__main__":
    main(sys.argv[1])
