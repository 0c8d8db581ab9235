#include "sat_writer.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <ctime>
#include <string_view>

namespace cad {

namespace {

// SAT text appended to a string: words, pointers and numbers in their shortest exact form. The
// pieces are gathered in a small buffer of its own and go to the string together (when the
// buffer is full, and when the object ends). Made on an output, it is one whole line of it: the
// line begins with the object and ends with it.
class LineText {
  public:
    LineText(std::string& text, SatNumberTexts* numbers) : text_(text), numbers_(numbers) {}
    LineText(SatOutput& out, SatNumberTexts* numbers)
        : text_(out.beginLine()), numbers_(numbers), out_(&out) {}
    LineText(const LineText&) = delete;
    LineText& operator=(const LineText&) = delete;
    ~LineText() {
        flush();
        if (out_)
            out_->endLine();
    }

    LineText& word(std::string_view w) {
        if (w.size() > room()) {
            flush();
            if (w.size() > room()) {
                text_.append(w);
                return *this;
            }
        }
        end_ = std::copy(w.begin(), w.end(), end_);
        return *this;
    }
    // The common head of a record: name, no attributes, no history, no pattern.
    LineText& head(std::string_view name) { return word(name).word(" $-1 -1 $-1 "); }
    LineText& ptr(long index) {
        reserve(kNumberRoom + 2);
        *end_++ = '$';
        integer(index);
        *end_++ = ' ';
        return *this;
    }
    LineText& integer(long v) {
        reserve(kNumberRoom);
        end_ = std::to_chars(end_, buffer_ + kSize, v).ptr;
        return *this;
    }
    LineText& number(double v) {
        reserve(kNumberRoom + 1);
        if (numbers_)
            end_ = numbers_->write(v, end_);
        else
            end_ = std::to_chars(end_, buffer_ + kSize, v == 0.0 ? 0.0 : v).ptr;  // no "-0"
        *end_++ = ' ';
        return *this;
    }
    LineText& triple(double x, double y, double z) { return number(x).number(y).number(z); }
    LineText& triple(const AcGePoint3d& p) { return triple(p.x, p.y, p.z); }
    LineText& triple(const AcGeVector3d& v) { return triple(v.x, v.y, v.z); }
    LineText& counted(std::string_view s) {
        reserve(kNumberRoom + 2);
        *end_++ = '@';
        integer(static_cast<long>(s.size()));
        *end_++ = ' ';
        return word(s);
    }

  private:
    static constexpr std::size_t kSize = 320;
    static constexpr std::size_t kNumberRoom = 32;  // the longest double or integer is 24

    std::size_t room() const { return static_cast<std::size_t>(buffer_ + kSize - end_); }
    void reserve(std::size_t n) {
        if (n > room())
            flush();
    }
    void flush() {
        text_.append(buffer_, static_cast<std::size_t>(end_ - buffer_));
        end_ = buffer_;
    }

    std::string& text_;
    SatNumberTexts* numbers_;
    SatOutput* out_ = nullptr;
    char buffer_[kSize];
    char* end_ = buffer_;
};

std::string currentDate() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buffer[64];
    std::strftime(buffer, sizeof buffer, "%a %b %d %H:%M:%S %Y", &utc);
    return buffer;
}

constexpr int kNumberTextBits = 14;

}  // namespace

SatNumberTexts::SatNumberTexts() : entries_(std::size_t{1} << kNumberTextBits) {}

char* SatNumberTexts::write(double v, char* to) {
    if (v == 0.0)
        v = 0.0;  // no "-0"
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    if (bits >> 63 != 0)
        *to++ = '-';
    bits &= ~(std::uint64_t{1} << 63);
    Entry& e = entries_[(bits * 0x9e3779b97f4a7c15ULL) >> (64 - kNumberTextBits)];
    if (e.bits != bits) {
        double magnitude;
        std::memcpy(&magnitude, &bits, sizeof magnitude);
        // 23 characters hold the shortest text of every magnitude, "inf" and "nan" included
        const auto r = std::to_chars(e.text, e.text + sizeof e.text, magnitude);
        e.bits = bits;
        e.size = static_cast<char>(r.ptr - e.text);
    }
    return std::copy(e.text, e.text + e.size, to);
}

void writeSat(const PlanarRegion& region, const SatWriteOptions& options, SatOutput& out,
              SatNumberTexts* numbers) {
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

    const auto line = [&out, numbers]() { return LineText(out, numbers); };
    line().word("700 0 1 0 ");
    line()
        .counted(options.product)
        .word(" ")
        .counted("ACIS 32.0 NT")
        .word(" ")
        .counted(options.date.empty() ? currentDate() : options.date)
        .word(" ");
    line().word("1 9.9999999999999995e-07 1e-10 ");
    line().head("body").ptr(polygons.empty() ? -1 : index[0].lump).word("$-1 $-1 #");
    // Each corner's coordinates are written twice (its side's line and its point), so they are
    // formatted once.
    std::string corner, nextCorner;
    for (std::size_t i = 0; i < polygons.size(); ++i) {
        const PolygonIndex& pi = index[i];
        const long nextLump = i + 1 < polygons.size() ? index[i + 1].lump : -1;
        line().head("lump").ptr(nextLump).ptr(pi.shell).word("$0 #");
        line().head("shell").word("$-1 $-1 ").ptr(pi.face).word("$-1 ").ptr(pi.lump).word("#");
        line()
            .head("face")
            .word("$-1 ")
            .ptr(pi.loops[0].loop)
            .ptr(pi.shell)
            .word("$-1 ")
            .ptr(pi.surface)
            .word("forward double out #");
        line()
            .head("plane-surface")
            .triple(plane.pointOnPlane())
            .triple(plane.normal())
            .triple(plane.uAxis())
            .word("forward_v I I I I #");
        for (std::size_t k = 0; k < pi.loops.size(); ++k) {
            const Loop2d& loop = k == 0 ? polygons[i].outer : polygons[i].holes[k - 1];
            const LoopIndex& li = pi.loops[k];
            const long nextLoop = k + 1 < pi.loops.size() ? pi.loops[k + 1].loop : -1;
            line().head("loop").ptr(nextLoop).ptr(li.first).ptr(pi.face).word("#");
            const long n = static_cast<long>(loop.size());
            auto at = [&](long side, long offset) { return li.first + 5 * side + offset; };
            if (loop.empty())
                continue;
            AcGePoint3d p1 = plane.evalPoint(loop.front());
            nextCorner.clear();
            LineText(nextCorner, numbers).triple(p1);
            for (long s = 0; s < n; ++s) {
                const long nextSide = (s + 1) % n, prevSide = (s + n - 1) % n;
                const AcGePoint3d p0 = p1;
                corner.swap(nextCorner);
                p1 = plane.evalPoint(loop[static_cast<std::size_t>(nextSide)]);
                nextCorner.clear();
                LineText(nextCorner, numbers).triple(p1);
                const AcGeVector3d d = p1 - p0;
                const double length = d.length();
                line()
                    .head("coedge")
                    .ptr(at(nextSide, 0))
                    .ptr(at(prevSide, 0))
                    .word("$-1 ")
                    .ptr(at(s, 1))
                    .word("forward ")
                    .ptr(li.loop)
                    .word("$-1 #");
                line()
                    .head("edge")
                    .ptr(at(s, 2))
                    .word("0 ")
                    .ptr(at(nextSide, 2))
                    .number(length)
                    .ptr(at(s, 0))
                    .ptr(at(s, 3))
                    .word("forward @7 unknown #");
                line().head("vertex").ptr(at(s, 1)).ptr(at(s, 4)).word("#");
                line()
                    .head("straight-curve")
                    .word(corner)
                    .triple(length > 0.0 ? d / length : d)
                    .word("I I #");
                line().head("point").word(corner).word("#");
            }
        }
    }
    line().word("End-of-ACIS-data ");
}

std::size_t satLineCount(const PlanarRegion& region) {
    // version, product, tolerances, body, end; per polygon lump, shell, face, surface; per loop
    // the loop and five records a side
    std::size_t n = 5;
    for (const Polygon2d& polygon : region.polygons()) {
        n += 4 + 1 + 5 * polygon.outer.size();
        for (const Loop2d& hole : polygon.holes)
            n += 1 + 5 * hole.size();
    }
    return n;
}

std::vector<std::string> satLinesFromRegion(const PlanarRegion& region,
                                            const SatWriteOptions& options,
                                            SatNumberTexts* numbers) {
    // Each line made in a string of its own.
    class Lines final : public SatOutput {
      public:
        std::string& beginLine() override { return lines.emplace_back(); }
        void endLine() override {}
        std::vector<std::string> lines;
    } out;
    out.lines.reserve(satLineCount(region));
    writeSat(region, options, out, numbers);
    return std::move(out.lines);
}

}  // namespace cad
