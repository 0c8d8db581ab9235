#include "sat_writer.h"

#include <charconv>
#include <ctime>

namespace cad {

namespace {

// The shortest text that reads back to the same double.
std::string number(double v) {
    char buffer[40];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v == 0.0 ? 0.0 : v);  // no "-0"
    return std::string(buffer, r.ptr);
}

std::string triple(const AcGePoint3d& p) {
    return number(p.x) + " " + number(p.y) + " " + number(p.z);
}

std::string triple(const AcGeVector3d& v) {
    return number(v.x) + " " + number(v.y) + " " + number(v.z);
}

std::string ptr(long index) {
    return "$" + std::to_string(index);
}

std::string counted(const std::string& s) {
    return "@" + std::to_string(s.size()) + " " + s;
}

std::string currentDate() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buffer[64];
    std::strftime(buffer, sizeof buffer, "%a %b %d %H:%M:%S %Y", &utc);
    return buffer;
}

// Common head of a record: name, no attributes, no history, no pattern.
std::string head(const char* name) {
    return std::string(name) + " $-1 -1 $-1 ";
}

}  // namespace

std::vector<std::string> satLinesFromRegion(const PlanarRegion& region,
                                            const SatWriteOptions& options) {
    const AcGePlane& plane = region.plane();
    const std::vector<Polygon2d>& polygons = region.polygons();

    // Record indices: body, then per polygon lump, shell, face, surface, then per loop the loop
    // record and per side coedge, edge, vertex, curve, point.
    struct LoopIndex {
        long loop = 0, first = 0;  // first: index of the first coedge
    };
    struct PolygonIndex {
        long lump = 0, shell = 0, face = 0, surface = 0;
        std::vector<LoopIndex> loops;
    };
    std::vector<PolygonIndex> index(polygons.size());
    long next = 1;
    for (std::size_t i = 0; i < polygons.size(); ++i) {
        PolygonIndex& pi = index[i];
        pi.lump = next++;
        pi.shell = next++;
        pi.face = next++;
        pi.surface = next++;
        auto addLoop = [&](const Loop2d& loop) {
            LoopIndex li;
            li.loop = next++;
            li.first = next;
            next += 5 * static_cast<long>(loop.size());
            pi.loops.push_back(li);
        };
        addLoop(polygons[i].outer);
        for (const Loop2d& hole : polygons[i].holes)
            addLoop(hole);
    }

    std::vector<std::string> lines;
    lines.push_back("700 0 1 0 ");
    lines.push_back(counted(options.product) + " " + counted("ACIS 32.0 NT") + " " +
                    counted(options.date.empty() ? currentDate() : options.date) + " ");
    lines.push_back("1 9.9999999999999995e-07 1e-10 ");
    lines.push_back(head("body") + (polygons.empty() ? std::string("$-1") : ptr(index[0].lump)) +
                    " $-1 $-1 #");
    for (std::size_t i = 0; i < polygons.size(); ++i) {
        const PolygonIndex& pi = index[i];
        const long nextLump = i + 1 < polygons.size() ? index[i + 1].lump : -1;
        lines.push_back(head("lump") + ptr(nextLump) + " " + ptr(pi.shell) + " $0 #");
        lines.push_back(head("shell") + "$-1 $-1 " + ptr(pi.face) + " $-1 " + ptr(pi.lump) + " #");
        lines.push_back(head("face") + "$-1 " + ptr(pi.loops[0].loop) + " " + ptr(pi.shell) +
                        " $-1 " + ptr(pi.surface) + " forward double out #");
        lines.push_back(head("plane-surface") + triple(plane.pointOnPlane()) + " " +
                        triple(plane.normal()) + " " + triple(plane.uAxis()) +
                        " forward_v I I I I #");
        for (std::size_t k = 0; k < pi.loops.size(); ++k) {
            const Loop2d& loop = k == 0 ? polygons[i].outer : polygons[i].holes[k - 1];
            const LoopIndex& li = pi.loops[k];
            const long nextLoop = k + 1 < pi.loops.size() ? pi.loops[k + 1].loop : -1;
            lines.push_back(head("loop") + ptr(nextLoop) + " " + ptr(li.first) + " " +
                            ptr(pi.face) + " #");
            const long n = static_cast<long>(loop.size());
            auto at = [&](long side, long offset) { return li.first + 5 * side + offset; };
            for (long s = 0; s < n; ++s) {
                const long nextSide = (s + 1) % n, prevSide = (s + n - 1) % n;
                const AcGePoint3d p0 = plane.evalPoint(loop[static_cast<std::size_t>(s)]);
                const AcGePoint3d p1 = plane.evalPoint(loop[static_cast<std::size_t>(nextSide)]);
                const AcGeVector3d d = p1 - p0;
                const double length = d.length();
                lines.push_back(head("coedge") + ptr(at(nextSide, 0)) + " " + ptr(at(prevSide, 0)) +
                                " $-1 " + ptr(at(s, 1)) + " forward " + ptr(li.loop) + " $-1 #");
                lines.push_back(head("edge") + ptr(at(s, 2)) + " 0 " + ptr(at(nextSide, 2)) + " " +
                                number(length) + " " + ptr(at(s, 0)) + " " + ptr(at(s, 3)) +
                                " forward @7 unknown #");
                lines.push_back(head("vertex") + ptr(at(s, 1)) + " " + ptr(at(s, 4)) + " #");
                lines.push_back(head("straight-curve") + triple(p0) + " " +
                                triple(length > 0.0 ? d / length : d) + " I I #");
                lines.push_back(head("point") + triple(p0) + " #");
            }
        }
    }
    lines.push_back("End-of-ACIS-data ");
    return lines;
}

}  // namespace cad
