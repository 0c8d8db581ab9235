#include "sat_reader.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <optional>

#include "region_pieces.h"

namespace cad {

namespace {

struct Record {
    std::string name;
    std::vector<std::string> fields;  // after the name
};

class ParseError {
  public:
    RegionStatus status;
    std::string message;
};

[[noreturn]] void fail(RegionStatus status, std::string message) {
    throw ParseError{status, std::move(message)};
}

bool isEndMarker(const std::string& token) {
    return token == "End-of-ACIS-data" || token == "End-of-ASM-data" ||
           token == "Begin-of-ACIS-History-data";
}

// Splits the record text into records, honouring "@n text" strings.
std::vector<Record> tokenize(const std::string& text) {
    std::vector<Record> records;
    Record current;
    bool open = false;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        if (c == '#') {
            if (open)
                records.push_back(std::move(current));
            current = {};
            open = false;
            ++i;
            continue;
        }
        std::string token;
        if (c == '@' && i + 1 < text.size() &&
            std::isdigit(static_cast<unsigned char>(text[i + 1]))) {
            std::size_t j = i + 1;
            std::size_t length = 0;
            while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) {
                length = length * 10 + static_cast<std::size_t>(text[j] - '0');
                if (length > text.size())
                    fail(RegionStatus::malformedData, "bad string length");
                ++j;
            }
            ++j;  // the blank after the count
            if (j + length > text.size())
                fail(RegionStatus::malformedData, "string runs past end");
            token = "@" + text.substr(j, length);
            i = j + length;
        } else {
            std::size_t j = i;
            while (j < text.size() && !std::isspace(static_cast<unsigned char>(text[j])) &&
                   text[j] != '#') {
                ++j;
            }
            token = text.substr(i, j - i);
            i = j;
        }
        if (!open) {
            if (isEndMarker(token))
                break;
            // an optional record number "-12" before the name
            if (token.size() > 1 && token[0] == '-' &&
                std::isdigit(static_cast<unsigned char>(token[1]))) {
                continue;
            }
            current.name = token;
            open = true;
        } else {
            current.fields.push_back(std::move(token));
        }
    }
    if (open)
        fail(RegionStatus::malformedData, "record without '#' end");
    return records;
}

class Reader {
  public:
    Reader(std::vector<Record> records, int version)
        : records_(std::move(records)), version_(version), entered_(records_.size(), false) {}

    // Marks a record of the body's structure (lump, shell, face, loop, coedge) as walked. A sound
    // body reaches each of them once; a second visit means a chain that runs in a circle or two
    // owners sharing one record, and is refused (so no walk ever repeats).
    void enter(long index) {
        if (index < 0 || index >= static_cast<long>(entered_.size()))
            return;  // the cursor reports it
        if (entered_[static_cast<std::size_t>(index)])
            fail(RegionStatus::malformedData, "record " + std::to_string(index) + " reached twice");
        entered_[static_cast<std::size_t>(index)] = true;
    }

    // Field cursor over one record, past the common head.
    class Cursor {
      public:
        Cursor(const Reader& r, long index, const char* expected) : r_(r) {
            if (index < 0 || index >= static_cast<long>(r.records_.size())) {
                fail(RegionStatus::malformedData, std::string("missing ") + expected);
            }
            rec_ = &r.records_[static_cast<std::size_t>(index)];
            const std::string& name = rec_->name;
            const std::string want = expected;
            if (name != want && !(name.size() > want.size() &&
                                  name.compare(name.size() - want.size(), want.size(), want) == 0 &&
                                  name[name.size() - want.size() - 1] == '-')) {
                fail(RegionStatus::notPlanarSubset,
                     "unexpected " + name + " where " + want + " was expected");
            }
            pos_ = r.version_ >= 700 ? 3 : 1;  // attributes [, history, pattern]
        }
        const std::string& name() const { return rec_->name; }
        const std::string& token() {
            if (pos_ >= rec_->fields.size()) {
                fail(RegionStatus::malformedData, rec_->name + " record too short");
            }
            return rec_->fields[pos_++];
        }
        long pointer() {
            const std::string& t = token();
            long value = 0;
            if (t.size() < 2 || t[0] != '$' ||
                std::from_chars(t.data() + 1, t.data() + t.size(), value).ec != std::errc()) {
                fail(RegionStatus::malformedData, "expected a pointer in " + rec_->name);
            }
            if (value < -1 || value >= static_cast<long>(r_.records_.size())) {
                fail(RegionStatus::malformedData, "pointer out of range in " + rec_->name);
            }
            return value;
        }
        double number() {
            const std::string& t = token();
            char* end = nullptr;
            const double v = std::strtod(t.c_str(), &end);
            if (end == t.c_str() || *end != '\0' || !std::isfinite(v)) {
                fail(RegionStatus::malformedData, "expected a number in " + rec_->name);
            }
            return v;
        }
        bool flag(const char* yes, const char* no) {
            const std::string& t = token();
            if (t == yes)
                return true;
            if (t == no)
                return false;
            fail(RegionStatus::malformedData, "expected " + std::string(yes) + " or " + no);
        }
        void skip() { token(); }

      private:
        const Reader& r_;
        const Record* rec_ = nullptr;
        std::size_t pos_ = 0;
    };

    int version() const { return version_; }
    std::size_t size() const { return records_.size(); }
    long findBody() const {
        for (std::size_t i = 0; i < records_.size(); ++i) {
            if (records_[i].name == "body")
                return static_cast<long>(i);
        }
        return -1;
    }

  private:
    std::vector<Record> records_;
    int version_;
    std::vector<bool> entered_;
};

struct Face {
    AcGePoint3d origin;
    AcGeVector3d normal, uDir;
    std::vector<AcGePoint3dArray> loops;
};

AcGePoint3d readPoint(const Reader& r, long index) {
    Reader::Cursor c(r, index, "point");
    const double x = c.number(), y = c.number(), z = c.number();
    return {x, y, z};
}

AcGePoint3dArray readLoop(Reader& r, long loopIndex) {
    Reader::Cursor loop(r, loopIndex, "loop");
    loop.skip();  // next loop
    const long first = loop.pointer();
    AcGePoint3dArray points;
    long coedge = first;
    do {
        Reader::Cursor c(r, coedge, "coedge");
        r.enter(coedge);
        const long next = c.pointer();
        c.skip();  // previous
        c.skip();  // partner
        const long edge = c.pointer();
        const bool forward = c.flag("forward", "reversed");
        Reader::Cursor e(r, edge, "edge");
        const long startVertex = e.pointer();
        if (r.version() >= 500)
            e.skip();
        const long endVertex = e.pointer();
        if (r.version() >= 500)
            e.skip();
        e.skip();  // owning coedge
        const long curve = e.pointer();
        {
            Reader::Cursor check(r, curve, "curve");
            if (check.name() != "straight-curve") {
                fail(RegionStatus::notPlanarSubset, "edge on a " + check.name());
            }
        }
        Reader::Cursor v(r, forward ? startVertex : endVertex, "vertex");
        v.skip();  // edge
        points.append(readPoint(r, v.pointer()));
        coedge = next;
    } while (coedge != first && coedge >= 0);
    if (coedge < 0)
        fail(RegionStatus::notPlanarSubset, "open coedge chain");
    return points;
}

Face readFace(Reader& r, long faceIndex, long& nextFace) {
    Reader::Cursor f(r, faceIndex, "face");
    r.enter(faceIndex);
    nextFace = f.pointer();
    long loop = f.pointer();
    f.skip();  // shell
    if (f.pointer() != -1)
        fail(RegionStatus::notPlanarSubset, "face in a subshell");
    const long surface = f.pointer();
    const bool reversed = f.flag("reversed", "forward");
    Reader::Cursor s(r, surface, "surface");
    if (s.name() != "plane-surface")
        fail(RegionStatus::notPlanarSubset, "face on a " + s.name());
    Face face;
    face.origin.x = s.number();
    face.origin.y = s.number();
    face.origin.z = s.number();
    face.normal.x = s.number();
    face.normal.y = s.number();
    face.normal.z = s.number();
    face.uDir.x = s.number();
    face.uDir.y = s.number();
    face.uDir.z = s.number();
    if (reversed)
        face.normal.negate();
    while (loop >= 0) {
        r.enter(loop);
        face.loops.push_back(readLoop(r, loop));
        Reader::Cursor l(r, loop, "loop");
        loop = l.pointer();
    }
    return face;
}

std::vector<Face> readBody(Reader& r) {
    const long bodyIndex = r.findBody();
    if (bodyIndex < 0)
        fail(RegionStatus::malformedData, "no body record");
    Reader::Cursor body(r, bodyIndex, "body");
    long lump = body.pointer();
    if (body.pointer() != -1)
        fail(RegionStatus::notPlanarSubset, "body with wires");
    if (body.pointer() != -1)
        fail(RegionStatus::notPlanarSubset, "body with a transform");
    std::vector<Face> faces;
    while (lump >= 0) {
        Reader::Cursor l(r, lump, "lump");
        r.enter(lump);
        lump = l.pointer();
        long shell = l.pointer();
        while (shell >= 0) {
            Reader::Cursor s(r, shell, "shell");
            r.enter(shell);
            shell = s.pointer();
            if (s.pointer() != -1)
                fail(RegionStatus::notPlanarSubset, "shell with subshells");
            long face = s.pointer();
            if (s.pointer() != -1)
                fail(RegionStatus::notPlanarSubset, "shell with wires");
            while (face >= 0) {
                long next = -1;
                faces.push_back(readFace(r, face, next));
                face = next;
            }
        }
    }
    return faces;
}

// The sum of the areas of polygons (outline less holes).
double areaOfPieces(const std::vector<Polygon2d>& polygons) {
    double sum = 0.0;
    for (const Polygon2d& p : polygons) {
        sum += std::fabs(signedArea(p.outer));
        for (const Loop2d& hole : p.holes)
            sum -= std::fabs(signedArea(hole));
    }
    return sum;
}

}  // namespace

SatReadResult regionFromSatLines(const std::vector<std::string>& lines,
                                 const RegionTolerance& tol) {
    SatReadResult result;
    try {
        if (lines.size() < 3)
            fail(RegionStatus::malformedData, "header missing");
        int version = 0;
        const std::string& first = lines[0];
        const auto parsed = std::from_chars(first.data(), first.data() + first.size(), version);
        if (parsed.ec != std::errc() || version < 100) {
            fail(RegionStatus::malformedData, "bad version line");
        }
        std::string text;
        for (std::size_t i = 3; i < lines.size(); ++i) {
            text += lines[i];
            text += '\n';
        }
        Reader reader(tokenize(text), version);
        const std::vector<Face> faces = readBody(reader);
        if (faces.empty())
            return result;  // empty region
        const Face& f0 = faces.front();
        if (f0.normal.isZeroLength())
            fail(RegionStatus::malformedData, "zero surface normal");
        AcGePlane plane(f0.origin, f0.normal);
        const AcGeVector3d u =
            f0.uDir - f0.normal.normal() * f0.uDir.dotProduct(f0.normal.normal());
        if (!u.isZeroLength())
            plane = AcGePlane(f0.origin, u, f0.normal.normal().crossProduct(u));
        // Each face is its outline with its holes (loops nested by containment); a body of
        // several faces is their union. Faces of one shell may share edges, and the pieces of a
        // region may lie side by side in separate lumps.
        std::vector<Polygon2d> polygons;
        for (const Face& face : faces) {
            if (!face.normal.isParallelTo(plane.normal(), AcGeTol(1e-9, 1e-9))) {
                fail(RegionStatus::notPlanarSubset, "faces in different planes");
            }
            std::vector<Loop2d> loops;
            for (const AcGePoint3dArray& loop : face.loops) {
                Loop2d flat;
                for (const AcGePoint3d& p : loop) {
                    if (!(plane.distanceTo(p) <= tol.planarity)) {
                        fail(RegionStatus::notPlanarSubset, "vertex off the face's plane");
                    }
                    flat.push_back(plane.paramOf(p));
                }
                flat = removeDuplicateVertices(flat, tol.equalPoint);
                if (flat.size() < 3)
                    fail(RegionStatus::notPlanarSubset, "loop of fewer than 3 edges");
                loops.push_back(std::move(flat));
            }
            std::vector<Polygon2d> ofFace;
            if (!nestLoops(std::move(loops), tol.equalPoint, ofFace)) {
                fail(RegionStatus::selfIntersecting, "coinciding loops");
            }
            polygons.insert(polygons.end(), std::make_move_iterator(ofFace.begin()),
                            std::make_move_iterator(ofFace.end()));
        }
        PlanarRegion region(plane, polygons);
        std::string why;
        RegionStatus status = region.validate(&why);
        if (status == RegionStatus::selfIntersecting && faces.size() > 1) {
            for (const Polygon2d& polygon : polygons) {
                const RegionStatus own = PlanarRegion(plane, {polygon}).validate(&why);
                if (own != RegionStatus::ok)
                    fail(own, why);
            }
            PlanarRegion united(plane);
            status = uniteAll(plane, polygons, united, tol);
            if (status != RegionStatus::ok)
                fail(status, "the faces cannot be united");
            if (std::fabs(united.area() - areaOfPieces(polygons)) >
                1e-9 * std::max(1.0, united.area()))
                fail(RegionStatus::selfIntersecting, "faces overlap");
            region = std::move(united);
            status = region.validate(&why);
        }
        if (status != RegionStatus::ok)
            fail(status, why);
        result.region = std::move(region);
    } catch (const ParseError& e) {
        result.status = e.status;
        result.message = e.message;
        result.region = PlanarRegion();
    }
    return result;
}

}  // namespace cad
