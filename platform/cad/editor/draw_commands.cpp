// Drawing commands: PLINE (closed or open polylines in the current UCS, on the current layer) and
// HATCH (pattern, scale, angle and boundary objects).
#include <cmath>
#include <memory>

#include "command.h"
#include "document.h"
#include "input.h"
#include "platform/cad/core/curves.h"
#include "platform/cad/core/hatch.h"
#include "platform/cad/core/polyline.h"
#include "platform/cad/core/region.h"
#include "session.h"

namespace cad::editor {

namespace {

int intVar(const Document& doc, const char* name, int dflt) {
    auto v = doc.getVar(name);
    return v && std::holds_alternative<int>(*v) ? std::get<int>(*v) : dflt;
}

double realVar(const Document& doc, const char* name, double dflt) {
    auto v = doc.getVar(name);
    return v && std::holds_alternative<double>(*v) ? std::get<double>(*v) : dflt;
}

std::string textVar(const Document& doc, const char* name) {
    auto v = doc.getVar(name);
    return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : "";
}

Result appendToModelSpace(Document& doc, std::unique_ptr<AcDbEntity> e) {
    e->setLayer(doc.database().clayer());
    AcDbBlockTableRecord* ms = doc.database().modelSpace();
    if (!ms || ms->appendAcDbEntity(std::move(e)) != Acad::eOk)
        return Result::error("\nDas Objekt kann nicht in den Modellbereich eingefügt werden.");
    return Result::done();
}

class PlineCommand : public Command {
  public:
    std::string prompt(const Context&) const override {
        if (points_.empty())
            return "Startpunkt angeben: ";
        if (points_.size() == 1)
            return "Nächsten Punkt angeben oder [Kreisbogen/Halbbreite/sehnenLänge/Zurück/"
                   "Breite]: ";
        return "Nächsten Punkt angeben oder [Kreisbogen/Schließen/Halbbreite/sehnenLänge/"
               "Zurück/Breite]: ";
    }

    Result feed(const Token& t, Context& ctx) override {
        if (t.isEnter())
            return finish(ctx, false);
        if (!points_.empty() && isOption(t, {"C", "CLOSE", "S", "SCHLIESSEN"})) {
            if (points_.size() < 3)
                return Result::retry("\nZum Schließen sind mindestens drei Punkte nötig.");
            return finish(ctx, true);
        }
        if (isOption(t, {"U", "UNDO", "Z", "ZURÜCK"})) {
            if (!points_.empty())
                points_.pop_back();
            return Result::more();
        }
        const auto p = pointOf(t, ctx.doc);
        if (!p)
            return Result::retry(msg::kPointRequired);
        rememberPoint(ctx.doc, *p);
        points_.push_back(ctx.doc.ucs().toWorld() * *p);
        return Result::more();
    }

  private:
    Result finish(Context& ctx, bool closed) {
        if (points_.size() < 2)
            return Result::done();
        Document& doc = ctx.doc;
        const AcGeVector3d normal = doc.ucs().zAxis().normal();
        const AcGeMatrix3d toOcs = AcGeMatrix3d::worldToPlane(normal);
        const double elevation = (toOcs * points_.front()).z;
        const double width = realVar(doc, "PLINEWID", 0.0);
        const double thickness = realVar(doc, "THICKNESS", 0.0);
        std::unique_ptr<AcDbEntity> entity;
        if (intVar(doc, "PLINETYPE", 2) == 0) {
            AcGePoint3dArray ocs;
            for (const auto& p : points_)
                ocs.append(toOcs * p);
            auto pl = std::make_unique<AcDb2dPolyline>(ocs, elevation, closed, normal);
            for (auto& v : pl->vertexRecords())
                v.startWidth = v.endWidth = width;
            entity = std::move(pl);
        } else {
            auto pl = std::make_unique<AcDbPolyline>();
            for (unsigned int i = 0; i < points_.size(); ++i) {
                const AcGePoint3d q = toOcs * points_[i];
                pl->addVertexAt(i, AcGePoint2d(q.x, q.y));
            }
            pl->setNormal(normal);
            pl->setElevation(elevation);
            pl->setClosed(closed);
            pl->setConstantWidth(width);
            pl->setThickness(thickness);
            pl->setPlinegen(intVar(doc, "PLINEGEN", 0) != 0);
            entity = std::move(pl);
        }
        return appendToModelSpace(doc, std::move(entity));
    }

    std::vector<AcGePoint3d> points_;  // world coordinates
};

// The closed outline of an entity as world points with the plane normal; false when it has none.
bool boundaryOf(const AcDbEntity& e, Session& session, std::vector<AcGePoint3dArray>& loops,
                AcGeVector3d& normal) {
    if (const auto* pl = AcDbPolyline::cast(&e)) {
        if (!pl->isClosed() || pl->numVerts() < 3)
            return false;
        AcGePoint3dArray pts;
        for (unsigned int i = 0; i < pl->numVerts(); ++i) {
            AcGePoint3d p;
            pl->getPointAt(i, p);
            pts.append(p);
        }
        loops.push_back(pts);
        normal = pl->normal();
        return true;
    }
    if (const auto* pl = AcDb2dPolyline::cast(&e)) {
        if (!pl->isClosed() || pl->vertexRecords().size() < 3)
            return false;
        loops.push_back(pl->worldVertices());
        normal = pl->normal();
        return true;
    }
    if (const auto* pl = AcDb3dPolyline::cast(&e)) {
        const AcGePoint3dArray pts = pl->worldVertices();
        if (!pl->isClosed() || pts.length() < 3)
            return false;
        AcGeVector3d n;
        for (int i = 0; i < pts.length(); ++i)  // Newell's normal of the outline
            n += (pts[i] - pts[0]).crossProduct(pts[(i + 1) % pts.length()] - pts[0]);
        if (n.isZeroLength())
            return false;
        normal = n.normal();
        loops.push_back(pts);
        return true;
    }
    if (const auto* r = AcDbRegion::cast(&e)) {
        const cad::PlanarRegion* body = r->body();
        if (!body || body->isEmpty())
            return false;
        for (const cad::BoundaryLoop& loop : body->boundaryLoops())
            loops.push_back(loop.points);
        normal = body->normal();
        return true;
    }
    if (const auto* c = AcDbCircle::cast(&e)) {
        const AcGeMatrix3d ocs = AcGeMatrix3d::planeToWorld(c->normal());
        AcGePoint3dArray pts;
        const int n = 72;
        for (int i = 0; i < n; ++i) {
            const double a = 2.0 * 3.14159265358979323846 * i / n;
            pts.append(c->center() + ocs * AcGeVector3d(std::cos(a), std::sin(a), 0) * c->radius());
        }
        loops.push_back(pts);
        normal = c->normal();
        return true;
    }
    if (session.extraBoundaries())
        return session.extraBoundaries()(e, loops, normal);
    return false;
}

class HatchCommand : public Command {
  public:
    std::string prompt(const Context& ctx) const override {
        switch (state_) {
            case State::Pattern:
                return "Mustername eingeben oder [?/Solid/Benutzerdefiniert] <" +
                       textVar(ctx.doc, "HPNAME") + ">: ";
            case State::Scale:
                return "Maßstab für Muster angeben <1.0000>: ";
            case State::Angle:
                return "Winkel für Muster angeben <0>: ";
            case State::Objects:
                return "Objekte wählen: ";
        }
        return "";
    }

    Result feed(const Token& t, Context& ctx) override {
        Document& doc = ctx.doc;
        switch (state_) {
            case State::Pattern: {
                if (t.isEnter())
                    pattern_ = upper(textVar(doc, "HPNAME"));
                else if (!t.text())
                    return Result::retry("\nMustername erwartet.");
                else
                    pattern_ = commandKey(*t.text());
                if (pattern_ == "S")
                    pattern_ = "SOLID";
                state_ = pattern_ == "SOLID" ? State::Objects : State::Scale;
                return Result::more();
            }
            case State::Scale: {
                if (!t.isEnter()) {
                    const auto s = realOf(t);
                    if (!s || *s <= 0.0)
                        return Result::retry("\nErfordert einen Wert größer als 0.");
                    scale_ = *s;
                }
                state_ = State::Angle;
                return Result::more();
            }
            case State::Angle: {
                if (!t.isEnter()) {
                    const auto a = realOf(t);
                    if (!a)
                        return Result::retry(msg::kNumberRequired);
                    angle_ = *a;
                }
                state_ = State::Objects;
                return Result::more();
            }
            case State::Objects:
                if (t.isEnter())
                    return finish(ctx);
                if (!selectionOf(t, doc, objects_))
                    return Result::retry("\nKein Objekt gefunden.");
                return Result::more();
        }
        return Result::error("");
    }

  private:
    Result finish(Context& ctx) {
        Document& doc = ctx.doc;
        if (objects_.empty())
            return Result::error("\nKeine Schraffurgrenze gewählt.");
        std::vector<AcGePoint3dArray> loops;
        AcGeVector3d normal;
        for (const AcDbObjectId& id : objects_) {
            const auto* e = AcDbEntity::cast(doc.database().objectAt(id));
            std::vector<AcGePoint3dArray> own;
            AcGeVector3d n;
            if (!e || e->isErased() || !boundaryOf(*e, ctx.session, own, n))
                return Result::error(
                    "\nUngültige Schraffurgrenze: das Objekt ist keine "
                    "geschlossene Kontur.");
            if (loops.empty())
                normal = n;
            loops.insert(loops.end(), own.begin(), own.end());
        }
        auto hatch = std::make_unique<AcDbHatch>();
        hatch->setPattern(AcDbHatch::kPreDefined, pattern_);
        hatch->setPatternScale(scale_);
        hatch->setPatternAngle(angle_ / 57.29577951308232);
        hatch->setNormal(normal);
        hatch->setElevation(normal.dotProduct(loops.front()[0].asVector()));
        bool first = true;
        for (const AcGePoint3dArray& loop : loops) {
            if (hatch->appendLoop(first ? AcDbHatch::kExternal : AcDbHatch::kDefault, loop) !=
                Acad::eOk)
                return Result::error(
                    "\nUngültige Schraffurgrenze: die Grenzen liegen nicht in "
                    "einer Ebene.");
            first = false;
        }
        doc.vars().set("HPNAME", pattern_);
        if (pattern_ != "SOLID") {
            doc.vars().set("HPSCALE", scale_);
            doc.vars().set("HPANG", angle_);
        }
        return appendToModelSpace(doc, std::move(hatch));
    }

    enum class State { Pattern, Scale, Angle, Objects };
    State state_ = State::Pattern;
    std::string pattern_;
    double scale_ = 1.0;
    double angle_ = 0.0;
    std::vector<AcDbObjectId> objects_;
};

}  // namespace

std::unique_ptr<Command> makePlineCommand() {
    return std::make_unique<PlineCommand>();
}
std::unique_ptr<Command> makeHatchCommand() {
    return std::make_unique<HatchCommand>();
}

}  // namespace cad::editor
