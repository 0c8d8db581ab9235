// Writes the example drawing: a small settlement of gable-roof houses on a ground plate. The roof
// faces lie on their own layer, ready to be balanced; walls and ground cast and catch shadows.
//   heliaris-make-example OUT.dxf
#include <cstdio>

#include "platform/cad/core/curves.h"
#include "platform/cad/dxf/drawing_io.h"

namespace {

struct House {
    double x, y;          // south-west corner
    double width, depth;  // along x (east) and y (north); the ridge runs along x
    double eaves, ridge;  // heights
};

void addFace(AcDbDatabase& db, const char* layer, int color, const AcGePoint3d& a,
             const AcGePoint3d& b, const AcGePoint3d& c, const AcGePoint3d& d) {
    auto face = std::make_unique<AcDbFace>(a, b, c, d);
    face->setLayer(layer);
    face->setColorIndex(color);
    db.modelSpace()->appendAcDbEntity(std::move(face));
}

void addHouse(AcDbDatabase& db, const House& h) {
    const double x0 = h.x, x1 = h.x + h.width, y0 = h.y, y1 = h.y + h.depth;
    const double ym = h.y + h.depth / 2;
    const double e = h.eaves, r = h.ridge;
    // Walls: south, north, and the two gable walls (rectangle plus gable triangle).
    addFace(db, "Wände", 256, {x0, y0, 0}, {x1, y0, 0}, {x1, y0, e}, {x0, y0, e});
    addFace(db, "Wände", 256, {x1, y1, 0}, {x0, y1, 0}, {x0, y1, e}, {x1, y1, e});
    for (double x : {x0, x1}) {
        addFace(db, "Wände", 256, {x, y0, 0}, {x, y1, 0}, {x, y1, e}, {x, y0, e});
        addFace(db, "Wände", 256, {x, y0, e}, {x, y1, e}, {x, ym, r}, {x, ym, r});
    }
    // Roof: the south and the north slope.
    addFace(db, "Dachflächen", 256, {x0, y0, e}, {x1, y0, e}, {x1, ym, r}, {x0, ym, r});
    addFace(db, "Dachflächen", 256, {x1, y1, e}, {x0, y1, e}, {x0, ym, r}, {x1, ym, r});
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "Aufruf: heliaris-make-example AUSGABE.dxf\n");
        return 2;
    }
    AcDbDatabase db;
    db.ensureLayer("Gelände");
    db.layer("Gelände")->setColorIndex(3);
    db.ensureLayer("Wände");
    db.layer("Wände")->setColorIndex(8);
    db.ensureLayer("Dachflächen");
    db.layer("Dachflächen")->setColorIndex(1);
    addFace(db, "Gelände", 256, {-10, -10, 0}, {50, -10, 0}, {50, 40, 0}, {-10, 40, 0});
    const House houses[] = {{0, 0, 10, 8, 6, 9},
                            {16, 2, 12, 9, 7, 10.5},
                            {2, 18, 9, 8, 9, 12},
                            {20, 20, 10, 10, 6, 9.5}};
    for (const House& h : houses)
        addHouse(db, h);
    const cad::dxf::WriteResult w = cad::dxf::saveDrawing(db, argv[1]);
    if (!w.ok) {
        std::fprintf(stderr, "%s\n", w.message.c_str());
        return 1;
    }
    return 0;
}
