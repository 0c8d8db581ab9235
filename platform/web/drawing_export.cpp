#include "platform/web/drawing_export.h"

#include <cmath>
#include <cstdio>

#include "platform/cad/core/curves.h"
#include "platform/cad/core/database.h"
#include "platform/cad/core/hatch.h"
#include "platform/cad/core/polyline.h"
#include "platform/cad/core/region.h"

namespace web {

namespace {

// The nine fixed colours before the hue wheel (index 0 unused) and the six greys after it.
constexpr std::array<std::array<int, 3>, 10> kFixed = {{{255, 255, 255},
                                                        {255, 0, 0},
                                                        {255, 255, 0},
                                                        {0, 255, 0},
                                                        {0, 255, 255},
                                                        {0, 0, 255},
                                                        {255, 0, 255},
                                                        {255, 255, 255},
                                                        {128, 128, 128},
                                                        {192, 192, 192}}};
constexpr std::array<int, 6> kGreys = {51, 91, 132, 173, 214, 255};
// Brightness of the five shades of a hue, each full and pale.
constexpr std::array<double, 5> kShades = {255, 204, 153, 127, 76};

double rounded(double v) {
    return std::round(v * 10000.0) / 10000.0;
}

void add(Json& flat, const AcGePoint3d& p) {
    flat.push_back(rounded(p.x));
    flat.push_back(rounded(p.y));
    flat.push_back(rounded(p.z));
}

template <class Points>
Json loop(const Points& points) {
    Json flat = Json::array();
    for (const AcGePoint3d& p : points)
        add(flat, p);
    return flat;
}

// Face corners without the repeated last corner of a triangle.
Json facePolys(const AcDbFace& face) {
    std::vector<AcGePoint3d> corners;
    for (int i = 0; i < 4; ++i) {
        AcGePoint3d p;
        face.getVertexAt(i, p);
        if (corners.empty() || !p.isEqualTo(corners.back()))
            corners.push_back(p);
    }
    if (corners.size() > 3 && corners.back().isEqualTo(corners.front()))
        corners.pop_back();
    if (corners.size() < 3)
        return Json::array();
    return Json::array({Json{{"outer", loop(corners)}, {"holes", Json::array()}}});
}

Json regionPolys(const AcDbRegion& region) {
    Json polys = Json::array();
    const cad::PlanarRegion* body = region.body();
    if (!body)
        return polys;
    for (const cad::BoundaryLoop& l : body->boundaryLoops()) {
        if (!l.isHole || polys.empty()) {
            if (!l.isHole)
                polys.push_back(Json{{"outer", loop(l.points)}, {"holes", Json::array()}});
            continue;
        }
        // Holes follow the outline of their polygon.
        polys.back()["holes"].push_back(loop(l.points));
    }
    return polys;
}

// A solid hatch as filled polygons: its outer loops, the loops inside them as holes (straight
// edges between the vertices; arcs as chords).
Json hatchPolys(const AcDbHatch& hatch) {
    Json polys = Json::array();
    const AcGeMatrix3d toWorld = hatch.ocsToWorld();
    for (const AcDbHatch::Loop& l : hatch.loops()) {
        if (l.vertices.size() < 3)
            continue;
        std::vector<AcGePoint3d> points;
        for (const AcGePoint2d& v : l.vertices)
            points.push_back(toWorld * AcGePoint3d(v.x, v.y, 0.0));
        const bool outer = (l.type & AcDbHatch::kExternal) != 0 || polys.empty();
        if (outer)
            polys.push_back(Json{{"outer", loop(points)}, {"holes", Json::array()}});
        else
            polys.back()["holes"].push_back(loop(points));
    }
    return polys;
}

Json polylineSegments(const std::vector<AcGePoint3d>& points, bool closed) {
    Json flat = Json::array();
    for (std::size_t i = 0; i + 1 < points.size() + (closed ? 1 : 0); ++i) {
        add(flat, points[i]);
        add(flat, points[(i + 1) % points.size()]);
    }
    return flat;
}

Json xdataOf(const AcDbEntity& e) {
    Json out = Json::object();
    for (const cad::XdataGroup& group : e.xdata()) {
        Json items = Json::array();
        for (const cad::TypedValue& item : group.items) {
            std::int64_t integer = 0;
            if (const double* d = item.asReal())
                items.push_back(Json::array({item.code, *d}));
            else if (const std::string* s = item.asText())
                items.push_back(Json::array({item.code, *s}));
            else if (item.asInteger(integer))
                items.push_back(Json::array({item.code, integer}));
        }
        out[group.app] = std::move(items);
    }
    return out;
}

std::string hex(const std::array<int, 3>& rgb) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", rgb[0] & 0xFF, rgb[1] & 0xFF, rgb[2] & 0xFF);
    return text;
}

}  // namespace

std::array<int, 3> paletteColour(int index) {
    if (index >= 1 && index <= 9)
        return kFixed[static_cast<std::size_t>(index)];
    if (index >= 250 && index <= 255)
        return {kGreys[static_cast<std::size_t>(index - 250)],
                kGreys[static_cast<std::size_t>(index - 250)],
                kGreys[static_cast<std::size_t>(index - 250)]};
    if (index < 10 || index > 249)
        return {255, 255, 255};
    // 24 hues 15° apart, each in five shades, full and pale.
    const int hue = (index - 10) / 10 * 15;
    const int variant = (index - 10) % 10;
    const double value = kShades[static_cast<std::size_t>(variant / 2)];
    const bool pale = variant % 2 == 1;
    // Red, green and blue of the hue at full brightness, as fractions.
    const auto channel = [&](int offset) {
        const int h = (hue + offset) % 360;
        if (h < 60)
            return 1.0;
        if (h < 120)
            return (120 - h) / 60.0;
        if (h < 240)
            return 0.0;
        if (h < 300)
            return (h - 240) / 60.0;
        return 1.0;
    };
    const double f[3] = {channel(0), channel(240), channel(120)};
    std::array<int, 3> rgb{};
    for (int i = 0; i < 3; ++i) {
        const double fraction = pale ? 0.5 + 0.5 * f[i] : f[i];
        rgb[static_cast<std::size_t>(i)] = static_cast<int>(value * fraction);
    }
    return rgb;
}

Json exportDrawing(const AcDbDatabase& db) {
    Json entities = Json::array();
    const AcDbBlockTableRecord* space = db.modelSpace();
    if (!space)
        return entities;
    for (const AcDbObjectId& id : space->entityIds()) {
        const AcDbEntity* e = AcDbEntity::cast(db.objectAt(id));
        if (!e || e->isErased() || e->visibility() != AcDb::kVisible)
            continue;
        const AcDbLayerTableRecord* layer = db.layer(e->layer());
        if (layer && (layer->isOff() || layer->isFrozen() || layer->colorIndex() < 0))
            continue;
        int aci = e->colorIndex();
        if (aci == kColorByLayer)
            aci = layer ? layer->colorIndex() : 7;
        if (aci <= 0 || aci > 255)
            aci = 7;
        Json item{{"h", e->getHandle().text()},
                  {"layer", e->layer()},
                  {"aci", aci},
                  {"rgb", hex(paletteColour(aci))}};
        if (const auto* face = AcDbFace::cast(e)) {
            item["kind"] = "face";
            item["polys"] = facePolys(*face);
        } else if (const auto* region = AcDbRegion::cast(e)) {
            item["kind"] = "region";
            item["polys"] = regionPolys(*region);
        } else if (const auto* hatch = AcDbHatch::cast(e)) {
            item["kind"] = "hatch";
            item["polys"] = hatchPolys(*hatch);
        } else if (const auto* line = AcDbLine::cast(e)) {
            item["kind"] = "line";
            item["lines"] = polylineSegments({line->startPoint(), line->endPoint()}, false);
        } else if (const auto* pline = AcDbPolyline::cast(e)) {
            std::vector<AcGePoint3d> points;
            for (unsigned int i = 0; i < pline->numVerts(); ++i) {
                AcGePoint3d p;
                pline->getPointAt(i, p);
                points.push_back(p);
            }
            item["kind"] = "line";
            item["lines"] = polylineSegments(points, pline->isClosed());
        } else if (const auto* pline3d = AcDb3dPolyline::cast(e)) {
            item["kind"] = "line";
            const AcGePoint3dArray vertices = pline3d->worldVertices();
            item["lines"] =
                polylineSegments({vertices.begin(), vertices.end()}, pline3d->isClosed());
        } else {
            continue;  // drawn by nothing here (texts, blocks, solids)
        }
        if (!e->xdata().empty())
            item["xdata"] = xdataOf(*e);
        entities.push_back(std::move(item));
    }
    return entities;
}

}  // namespace web
