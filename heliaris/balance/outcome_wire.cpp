#include "outcome_wire.h"

#include <cstdint>
#include <cstring>

namespace heliaris::balance {

namespace {

constexpr std::uint32_t kMagic = 0x48584f31;  // "HXO1"

class Writer {
  public:
    void u64(std::uint64_t v) { raw(&v, sizeof v); }
    void f64(double v) { raw(&v, sizeof v); }
    void point(const AcGePoint3d& p) {
        f64(p.x);
        f64(p.y);
        f64(p.z);
    }
    void vector(const AcGeVector3d& v) {
        f64(v.x);
        f64(v.y);
        f64(v.z);
    }
    void plane(const AcGePlane& p) {
        point(p.pointOnPlane());
        vector(p.uAxis());
        vector(p.vAxis());
        vector(p.normal());
    }
    void values(const StepValues& v) {
        f64(v.sunshine);
        f64(v.direct);
        f64(v.diffuse);
    }
    void loop(const cad::Loop2d& loop) {
        u64(loop.size());
        for (const AcGePoint2d& p : loop) {
            f64(p.x);
            f64(p.y);
        }
    }
    std::string bytes;

  private:
    void raw(const void* p, std::size_t n) { bytes.append(static_cast<const char*>(p), n); }
};

class Reader {
  public:
    explicit Reader(const std::string& bytes) : bytes_(bytes) {}
    bool u64(std::uint64_t& v) { return raw(&v, sizeof v); }
    bool f64(double& v) { return raw(&v, sizeof v); }
    bool point(AcGePoint3d& p) { return f64(p.x) && f64(p.y) && f64(p.z); }
    bool vector(AcGeVector3d& v) { return f64(v.x) && f64(v.y) && f64(v.z); }
    bool plane(AcGePlane& p) {
        AcGePoint3d origin;
        AcGeVector3d u, v, n;
        if (!point(origin) || !vector(u) || !vector(v) || !vector(n))
            return false;
        p = AcGePlane::fromFrame(origin, u, v, n);
        return true;
    }
    bool values(StepValues& v) { return f64(v.sunshine) && f64(v.direct) && f64(v.diffuse); }
    // A count of items of at least `itemBytes` each that the rest can hold.
    bool count(std::uint64_t& n, std::size_t itemBytes) {
        return u64(n) && n <= (bytes_.size() - at_) / itemBytes;
    }
    bool loop(cad::Loop2d& loop) {
        std::uint64_t n = 0;
        if (!count(n, 16))
            return false;
        loop.resize(n);
        for (AcGePoint2d& p : loop)
            if (!f64(p.x) || !f64(p.y))
                return false;
        return true;
    }
    bool atEnd() const { return at_ == bytes_.size(); }

  private:
    bool raw(void* p, std::size_t n) {
        if (bytes_.size() - at_ < n)
            return false;
        std::memcpy(p, bytes_.data() + at_, n);
        at_ += n;
        return true;
    }
    const std::string& bytes_;
    std::size_t at_ = 0;
};

}  // namespace

std::string encodeOutcome(std::size_t index, const SurfaceOutcome& o) {
    Writer w;
    w.u64(kMagic);
    w.u64(index);
    w.point(o.reference);
    w.f64(o.possibleSunshine);
    w.f64(o.direct);
    w.f64(o.diffuse);
    w.u64(static_cast<std::uint64_t>(o.balanceDays));
    w.u64(o.stopped ? 1 : 0);
    const SurfaceCounters& c = o.counters;
    for (const long v : {c.steps, c.splits, c.shortcuts, c.failures, c.cells, c.rings})
        w.u64(static_cast<std::uint64_t>(v));
    w.f64(c.shadowSeconds);
    w.f64(c.regionSeconds);
    w.f64(c.finishSeconds);
    w.u64(o.pieces.size());
    for (const BalancePiece& p : o.pieces) {
        w.f64(p.area);
        w.values(p.sums);
        w.values(p.low);
        w.values(p.high);
        w.plane(p.region.plane());
        w.u64(p.region.polygons().size());
        for (const cad::Polygon2d& polygon : p.region.polygons()) {
            w.loop(polygon.outer);
            w.u64(polygon.holes.size());
            for (const cad::Loop2d& hole : polygon.holes)
                w.loop(hole);
        }
    }
    return std::move(w.bytes);
}

std::optional<DecodedOutcome> decodeOutcome(const std::string& bytes) {
    Reader r(bytes);
    DecodedOutcome d;
    SurfaceOutcome& o = d.outcome;
    std::uint64_t magic = 0, index = 0, days = 0, stopped = 0, pieces = 0;
    if (!r.u64(magic) || magic != kMagic || !r.u64(index) || !r.point(o.reference) ||
        !r.f64(o.possibleSunshine) || !r.f64(o.direct) || !r.f64(o.diffuse) || !r.u64(days) ||
        !r.u64(stopped))
        return std::nullopt;
    d.index = static_cast<std::size_t>(index);
    o.balanceDays = static_cast<int>(days);
    o.stopped = stopped != 0;
    SurfaceCounters& c = o.counters;
    for (long* v : {&c.steps, &c.splits, &c.shortcuts, &c.failures, &c.cells, &c.rings}) {
        std::uint64_t n = 0;
        if (!r.u64(n))
            return std::nullopt;
        *v = static_cast<long>(n);
    }
    if (!r.f64(c.shadowSeconds) || !r.f64(c.regionSeconds) || !r.f64(c.finishSeconds) ||
        !r.count(pieces, 8 * 23))
        return std::nullopt;
    o.pieces.resize(pieces);
    for (BalancePiece& p : o.pieces) {
        std::uint64_t polygons = 0;
        AcGePlane plane;
        if (!r.f64(p.area) || !r.values(p.sums) || !r.values(p.low) || !r.values(p.high) ||
            !r.plane(plane) || !r.count(polygons, 16))
            return std::nullopt;
        std::vector<cad::Polygon2d> list(polygons);
        for (cad::Polygon2d& polygon : list) {
            std::uint64_t holes = 0;
            if (!r.loop(polygon.outer) || !r.count(holes, 8))
                return std::nullopt;
            polygon.holes.resize(holes);
            for (cad::Loop2d& hole : polygon.holes)
                if (!r.loop(hole))
                    return std::nullopt;
        }
        p.region = cad::PlanarRegion(plane, std::move(list));
    }
    if (!r.atEnd())
        return std::nullopt;
    return d;
}

}  // namespace heliaris::balance
