#include "scene.h"

#include <cmath>
#include <numbers>

#include "platform/cad/core/block.h"
#include "platform/cad/core/blockref.h"
#include "platform/cad/core/curves.h"
#include "platform/cad/core/database.h"
#include "platform/cad/core/hatch.h"
#include "platform/cad/core/polyline.h"
#include "platform/cad/core/region.h"
#include "platform/cad/core/text.h"

namespace cad::view {

namespace {

constexpr int kMaxNesting = 16;  // deeper block references are taken for a cycle
constexpr double kArcStep = std::numbers::pi / 36.0;  // 5 degrees per chord

// Layer and colour an entity inherits from the block reference it is drawn through.
struct Inherited {
    std::string layer;  // empty in model space
    int colour = 7;
};

AcGeVector3d newellNormal(const std::vector<AcGePoint3d>& pts) {
    AcGeVector3d n;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const AcGePoint3d& a = pts[i];
        const AcGePoint3d& b = pts[(i + 1) % pts.size()];
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    return n;
}

// The points of a run of 2D vertices with bulges (arcs), closed or open, the last vertex's
// bulge used only when closed.
std::vector<AcGePoint2d> bulgedPath(const std::vector<AcGePoint2d>& pts,
                                    const std::vector<double>& bulges, bool closed) {
    std::vector<AcGePoint2d> out;
    const std::size_t n = pts.size();
    for (std::size_t i = 0; i < n; ++i) {
        out.push_back(pts[i]);
        if (!closed && i + 1 == n)
            break;
        const double bulge = i < bulges.size() ? bulges[i] : 0.0;
        const AcGePoint2d& a = pts[i];
        const AcGePoint2d& b = pts[(i + 1) % n];
        const double chord = std::hypot(b.x - a.x, b.y - a.y);
        if (std::fabs(bulge) < 1e-9 || chord < 1e-12)
            continue;
        const double sweep = 4.0 * std::atan(bulge);
        const double radius = chord / (2.0 * std::sin(std::fabs(sweep) / 2.0));
        // Centre: from the chord's middle along its left normal (right for a clockwise arc).
        const double mx = (a.x + b.x) / 2.0, my = (a.y + b.y) / 2.0;
        const double toCentre = radius * std::cos(sweep / 2.0) * (bulge > 0 ? 1.0 : -1.0);
        const double nx = -(b.y - a.y) / chord, ny = (b.x - a.x) / chord;
        const double cx = mx + nx * toCentre;
        const double cy = my + ny * toCentre;
        const double start = std::atan2(a.y - cy, a.x - cx);
        const int steps = std::max(2, static_cast<int>(std::ceil(std::fabs(sweep) / kArcStep)));
        for (int k = 1; k < steps; ++k) {
            const double t = start + sweep * k / steps;
            out.emplace_back(cx + radius * std::cos(t), cy + radius * std::sin(t));
        }
    }
    return out;
}

std::vector<AcGePoint3d> toWorld(const std::vector<AcGePoint2d>& pts, const AcGeMatrix3d& m) {
    std::vector<AcGePoint3d> out;
    out.reserve(pts.size());
    for (const AcGePoint2d& p : pts)
        out.push_back(m * AcGePoint3d(p.x, p.y, 0.0));
    return out;
}

AcGeMatrix3d ocs(const AcGeVector3d& normal, double elevation) {
    return AcGeMatrix3d::planeToWorld(normal) *
           AcGeMatrix3d::translation(AcGeVector3d(0, 0, elevation));
}

class Collector {
  public:
    explicit Collector(const AcDbDatabase& db) : db_(db) {}

    void block(const AcDbBlockTableRecord& block, const AcGeMatrix3d& m, const Inherited& from,
               int depth) {
        for (const AcDbObjectId& id : block.entityIds()) {
            const AcDbEntity* e = AcDbEntity::cast(db_.objectAt(id));
            if (e && !e->isErased())
                entity(*e, m, from, depth);
        }
    }

    Scene take() { return std::move(scene_); }

  private:
    void entity(const AcDbEntity& e, const AcGeMatrix3d& m, const Inherited& from, int depth) {
        if (e.visibility() != AcDb::kVisible)
            return;
        const std::string& layerName =
            !from.layer.empty() && e.layer() == "0" ? from.layer : e.layer();
        const AcDbLayerTableRecord* layer = db_.layer(layerName);
        if (layer && (layer->isOff() || layer->isFrozen()))
            return;
        int colour = e.colorIndex();
        if (colour == kColorByLayer)
            colour = layer ? std::abs(layer->colorIndex()) : 7;
        else if (colour == kColorByBlock)
            colour = from.layer.empty() ? 7 : from.colour;
        const Rgb rgb = colourOfIndex(colour);

        if (const auto* ref = AcDbBlockReference::cast(&e)) {
            const auto* def = AcDbBlockTableRecord::cast(db_.objectAt(ref->blockTableRecord()));
            if (def && depth < kMaxNesting)
                block(*def, m * ref->blockTransform(), Inherited{layerName, colour}, depth + 1);
        } else if (const auto* face = AcDbFace::cast(&e)) {
            addFace(*face, m, rgb);
        } else if (const auto* region = AcDbRegion::cast(&e)) {
            addRegion(*region, m, rgb);
        } else if (const auto* hatch = AcDbHatch::cast(&e)) {
            addHatch(*hatch, m, rgb);
        } else if (const auto* line = AcDbLine::cast(&e)) {
            stroke({m * line->startPoint(), m * line->endPoint()}, false, rgb);
        } else if (const auto* circle = AcDbCircle::cast(&e)) {
            std::vector<AcGePoint2d> pts;
            const int n = 72;
            for (int i = 0; i < n; ++i) {
                const double t = 2.0 * std::numbers::pi * i / n;
                pts.emplace_back(circle->radius() * std::cos(t), circle->radius() * std::sin(t));
            }
            const AcGeMatrix3d place = m * AcGeMatrix3d::translation(circle->center().asVector()) *
                                       AcGeMatrix3d::planeToWorld(circle->normal());
            stroke(toWorld(pts, place), true, rgb);
        } else if (const auto* pl = AcDbPolyline::cast(&e)) {
            std::vector<AcGePoint2d> pts;
            std::vector<double> bulges;
            for (const auto& v : pl->vertices()) {
                pts.push_back(v.point);
                bulges.push_back(v.bulge);
            }
            stroke(toWorld(bulgedPath(pts, bulges, pl->isClosed()), m * pl->ocsToWorld()),
                   pl->isClosed(), rgb);
        } else if (const auto* mesh = AcDbPolyFaceMesh::cast(&e)) {
            addMesh(*mesh, m, rgb);
        } else if (const auto* pl2 = AcDb2dPolyline::cast(&e)) {
            std::vector<AcGePoint2d> pts;
            std::vector<double> bulges;
            for (const auto& v : pl2->vertexRecords()) {
                pts.emplace_back(v.position.x, v.position.y);
                bulges.push_back(v.bulge);
            }
            stroke(toWorld(bulgedPath(pts, bulges, pl2->isClosed()),
                           m * ocs(pl2->normal(), pl2->elevation())),
                   pl2->isClosed(), rgb);
        } else if (const auto* pl3 = AcDb3dPolyline::cast(&e)) {
            std::vector<AcGePoint3d> pts;
            for (const auto& v : pl3->vertexRecords())
                pts.push_back(m * v.position);
            stroke(std::move(pts), pl3->isClosed(), rgb);
        } else if (const auto* mt = AcDbMText::cast(&e)) {
            // A direction that does not lie in the text's plane is not one: the text then runs
            // along the x axis of its plane's own coordinate system.
            AcGeVector3d x = mt->direction();
            if (std::fabs(x.dotProduct(mt->normal())) > 1e-9)
                x = AcGeMatrix3d::planeToWorld(mt->normal()) * AcGeVector3d(1, 0, 0);
            label(m * mt->location(), m * x, m * mt->normal().crossProduct(x), mt->textHeight(),
                  plainMTextContents(mt->contents()), mt->attachment(), rgb);
        } else if (const auto* t = AcDbText::cast(&e)) {
            const AcGeMatrix3d o = AcGeMatrix3d::planeToWorld(t->normal());
            const AcGeVector3d x =
                o * AcGeVector3d(std::cos(t->rotation()), std::sin(t->rotation()), 0.0);
            label(m * t->position(), m * x, m * t->normal().crossProduct(x), t->height(),
                  t->textString(), 7, rgb);
        }
    }

    void addFace(const AcDbFace& face, const AcGeMatrix3d& m, const Rgb& rgb) {
        std::vector<AcGePoint3d> pts;
        unsigned mask = 0;
        for (int i = 0; i < 4; ++i) {
            AcGePoint3d p;
            face.getVertexAt(i, p);
            p = m * p;
            if (!pts.empty() && p.isEqualTo(pts.back()))
                continue;
            bool visible = true;
            face.isEdgeVisibleAt(i, visible);
            if (visible)
                mask |= 1u << pts.size();
            pts.push_back(p);
        }
        if (pts.size() > 2 && pts.back().isEqualTo(pts.front()))
            pts.pop_back();
        fill({std::move(pts)}, rgb, FillKind::Face, mask);
    }

    void addRegion(const AcDbRegion& region, const AcGeMatrix3d& m, const Rgb& rgb) {
        const cad::PlanarRegion* body = region.body();
        if (!body)
            return;
        std::vector<std::vector<AcGePoint3d>> loops;
        for (const cad::BoundaryLoop& loop : body->boundaryLoops()) {
            std::vector<AcGePoint3d> pts;
            for (const AcGePoint3d& p : loop.points)
                pts.push_back(m * p);
            loops.push_back(std::move(pts));
        }
        fill(std::move(loops), rgb, FillKind::Region, ~0u);
    }

    void addHatch(const AcDbHatch& hatch, const AcGeMatrix3d& m, const Rgb& rgb) {
        const AcGeMatrix3d place = m * hatch.ocsToWorld();
        std::vector<std::vector<AcGePoint3d>> loops;
        for (const AcDbHatch::Loop& loop : hatch.loops())
            if (loop.vertices.size() > 1)
                loops.push_back(toWorld(bulgedPath(loop.vertices, loop.bulges, true), place));
        if (loops.empty())
            return;
        if (hatch.isSolidFill()) {
            fill(std::move(loops), rgb, FillKind::Hatch, ~0u);
            return;
        }
        for (auto& loop : loops)  // a pattern is shown by its boundary
            stroke(std::move(loop), true, rgb);
    }

    void addMesh(const AcDbPolyFaceMesh& mesh, const AcGeMatrix3d& m, const Rgb& rgb) {
        std::vector<AcGePoint3d> positions;
        for (const auto& v : mesh.vertexRecords())
            if ((v.flags & 64) != 0)
                positions.push_back(m * v.position);
        for (const auto& v : mesh.vertexRecords()) {
            if ((v.flags & 64) != 0)
                continue;
            std::vector<AcGePoint3d> pts;
            unsigned mask = 0;
            for (int index : v.faceIndices) {
                const int k = std::abs(index);
                if (k == 0 || k > static_cast<int>(positions.size()))
                    continue;
                if (index > 0)
                    mask |= 1u << pts.size();
                pts.push_back(positions[static_cast<std::size_t>(k - 1)]);
            }
            fill({std::move(pts)}, rgb, FillKind::Face, mask);
        }
    }

    void fill(std::vector<std::vector<AcGePoint3d>> loops, const Rgb& rgb, FillKind kind,
              unsigned mask) {
        if (loops.empty() || loops.front().size() < 3)
            return;
        const AcGeVector3d n = newellNormal(loops.front());
        if (n.isZeroLength()) {  // a face without area still shows its edges
            stroke(std::move(loops.front()), true, rgb);
            return;
        }
        scene_.fills.push_back(Fill{std::move(loops), n.normal(), rgb, kind, mask});
    }

    void stroke(std::vector<AcGePoint3d> pts, bool closed, const Rgb& rgb) {
        if (pts.size() >= 2)
            scene_.strokes.push_back(Stroke{std::move(pts), closed, rgb});
    }

    void label(const AcGePoint3d& origin, AcGeVector3d x, AcGeVector3d y, double height,
               std::string text, int attachment, const Rgb& rgb) {
        // The block's scale reaches the text through its axes.
        const double scale = y.length();
        if (text.empty() || x.isZeroLength() || y.isZeroLength() || !(height > 0.0))
            return;
        scene_.labels.push_back(Label{origin, x.normal(), y.normal(), height * scale,
                                      std::move(text), attachment, rgb});
    }

    const AcDbDatabase& db_;
    Scene scene_;
};

}  // namespace

Scene collectModelSpace(const AcDbDatabase& db) {
    Collector c(db);
    if (const AcDbBlockTableRecord* ms = db.modelSpace())
        c.block(*ms, AcGeMatrix3d(), Inherited{}, 0);
    return c.take();
}

std::string plainMTextContents(const std::string& contents) {
    std::string out;
    for (std::size_t i = 0; i < contents.size(); ++i) {
        const char c = contents[i];
        if (c == '{' || c == '}')
            continue;
        if (c != '\\' || i + 1 == contents.size()) {
            out += c;
            continue;
        }
        const char code = contents[++i];
        switch (code) {
            case 'P':
                out += '\n';
                break;
            case '\\':
            case '{':
            case '}':
                out += code;
                break;
            case '~':
                out += ' ';
                break;
            case 'L':
            case 'l':
            case 'O':
            case 'o':
            case 'K':
            case 'k':
                break;   // switches without a value
            case 'S': {  // stacked text "a^b": shown as "a/b"
                const std::size_t end = contents.find(';', i);
                for (std::size_t k = i + 1; k < std::min(end, contents.size()); ++k)
                    out += contents[k] == '^' || contents[k] == '#' ? '/' : contents[k];
                i = end == std::string::npos ? contents.size() : end;
                break;
            }
            default: {  // codes with a value up to ";": font, height, colour, width, ...
                const std::size_t end = contents.find(';', i);
                i = end == std::string::npos ? contents.size() : end;
                break;
            }
        }
    }
    return out;
}

}  // namespace cad::view
