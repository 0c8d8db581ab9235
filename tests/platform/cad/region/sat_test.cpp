/*
 * Tests the SAT text path: the character cipher, splitting ciphered lines into DXF string groups
 * and back, satLineToDxfText, which ciphers and breaks a line in place, the SatNumberTexts cache
 * of number texts, satLinesFromRegion for writing and regionFromSatLines for reading. Round trips
 * check area, loop structure, plane and exact world points, also far from the origin. A
 * parameterized table changes one token of a written body and expects foreign records, bad
 * numbers, dangling pointers and circular chains to be reported with an empty region. Two reader
 * tests use bodies with several lumps and a hand-written body with numbered records.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <random>

#include "platform/cad/region/region_boolean.h"
#include "platform/cad/region/sat_cipher.h"
#include "platform/cad/region/sat_reader.h"
#include "platform/cad/region/sat_writer.h"
#include "region_test_shapes.h"

namespace cad {
namespace {

using test::rect2d;
using test::rectRegion;

TEST(SatCipher, MapsEveryNonBlankCharacterTo159MinusIt) {
    // Blanks pass through unchanged and every other character c becomes 159 − c, so the words keep
    // their places.
    EXPECT_EQ(cipherSat("body $-1 #"), std::string("=0;&") + " " + "{r" + "n" + " " + "|");
    // Each printable non-blank character 33..126 maps to 159 − c, and deciphering restores it.
    for (int c = 33; c <= 126; ++c) {
        const std::string s(1, static_cast<char>(c));
        EXPECT_EQ(static_cast<unsigned char>(cipherSat(s)[0]), 159 - c);
        EXPECT_EQ(decipherSat(cipherSat(s)), s);
    }
    EXPECT_EQ(cipherSat("   "), "   ");
}

TEST(SatCipher, GroupsSplitLongLinesAndEscapeTheCaret) {
    const std::string longLine(600, 'x');
    const std::string withA = "ACIS A";
    const std::vector<DxfStringGroup> groups = satToDxfGroups({"700 0 1 0 ", longLine, withA});
    // The 600-character line takes a code 1 group and two code 3 continuations of 255 + 255 + 90;
    // with one group for each of the other two lines that makes five.
    ASSERT_EQ(groups.size(), 5u);
    EXPECT_EQ(groups[0].code, 1);
    EXPECT_EQ(groups[1].code, 1);
    EXPECT_EQ(groups[1].value.size(), 255u);
    EXPECT_EQ(groups[2].code, 3);
    EXPECT_EQ(groups[3].code, 3);
    EXPECT_EQ(groups[3].value.size(), 600u - 510u);
    // 'A' ciphers to '^', which DXF text writes as "^ "
    EXPECT_EQ(groups[4].value, "^ \\VL ^ ");
    std::vector<std::string> lines;
    ASSERT_EQ(satFromDxfGroups(groups, lines), RegionStatus::ok);
    EXPECT_EQ(lines, (std::vector<std::string>{"700 0 1 0 ", longLine, withA}));
}

TEST(SatCipher, CaretNeverSeparatedFromItsBlankAtAGroupBoundary) {
    // 254 characters, then four A's, each becoming a caret plus blank: the 255-character limit
    // falls inside an escape pair, and the break must not leave a bare caret at the end of a
    // group.
    const std::string line = std::string(254, 'x') + "AAAA";
    const std::vector<DxfStringGroup> groups = satToDxfGroups({line});
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_NE(groups[0].value.back(), '^');
    std::vector<std::string> lines;
    ASSERT_EQ(satFromDxfGroups(groups, lines), RegionStatus::ok);
    EXPECT_EQ(lines.at(0), line);
}

// A line ciphered in place after text that stays: every byte as the cipher's table says (also
// bytes outside printable ASCII, at every place of the runs taken at once), and lines with carets
// and beyond one group read back whole from the groups between the breaks.
TEST(SatCipher, LineInPlaceAfterOtherText) {
    // Every byte value except 'A', which is written as a two-character escape rather than its
    // plain cipher.
    std::string bytes;
    for (int c = 0; c < 256; ++c)
        if (c != 'A')
            bytes.push_back(static_cast<char>(c));
    for (std::size_t length = 0; length <= 40; ++length)
        for (std::size_t start = 0; start + length <= bytes.size(); start += 37) {
            const std::string line = bytes.substr(start, length);
            std::string text = "Kopf" + line;
            // Ciphers the text from offset 4 on and leaves the 4-character prefix alone; the third
            // argument is the separator put between groups.
            satLineToDxfText(text, 4, "\n");
            EXPECT_EQ(text, "Kopf" + cipherSat(line)) << start << " " << length;
        }

    std::string printable;
    for (char c = ' '; c <= '~'; ++c)
        printable.push_back(c);
    for (const std::string& line :
         {printable, printable + printable + printable, std::string(300, 'A'),
          std::string(253, 'x') + "AAA" + printable, std::string("End-of-ACIS-data ")}) {
        std::string text = "Kopf" + line;
        satLineToDxfText(text, 4, "\n");
        ASSERT_EQ(text.substr(0, 4), "Kopf");
        std::vector<DxfStringGroup> groups;
        std::size_t pos = 4;
        // Rebuilds the groups by cutting at each separator: the first piece gets code 1, each
        // later piece code 3, and none may exceed 255 characters.
        for (int code = 1;; code = 3) {
            const std::size_t bar = text.find('\n', pos);
            groups.push_back({code, text.substr(pos, bar - pos)});
            EXPECT_LE(groups.back().value.size(), 255u);
            if (bar == std::string::npos)
                break;
            pos = bar + 1;
        }
        const auto carets = static_cast<std::size_t>(std::count(line.begin(), line.end(), 'A'));
        // Each caret brings one extra blank, so a line needs more than one group exactly when its
        // length plus its caret count exceeds 255.
        EXPECT_EQ(groups.size() > 1, line.size() + carets > 255) << line;
        std::vector<std::string> back;
        ASSERT_EQ(satFromDxfGroups(groups, back), RegionStatus::ok);
        EXPECT_EQ(back, std::vector<std::string>{line});
    }
}

TEST(SatCipher, RejectsForeignGroups) {
    std::vector<std::string> lines;
    // A continuation group with nothing before it, and a code 70 group among SAT groups, are both
    // malformed.
    EXPECT_EQ(satFromDxfGroups({{3, "abc"}}, lines), RegionStatus::malformedData);
    EXPECT_EQ(satFromDxfGroups({{1, "abc"}, {70, "1"}}, lines), RegionStatus::malformedData);
}

// The 10x10 square minus the 6x6 hole, plus the 1x3 island inside the hole: two polygons, three
// loops, area 100 − 36 + 3 = 67.
PlanarRegion squareWithHoleAndIsland(const AcGePlane& plane) {
    PlanarRegion region = rectRegion(plane, 0, 0, 10, 10);
    PlanarRegion hole = rectRegion(plane, 2, 2, 8, 8);
    PlanarRegion island = rectRegion(plane, 4, 4, 5, 7);
    EXPECT_EQ(booleanOper(BoolOp::subtract, region, hole), RegionStatus::ok);
    EXPECT_EQ(booleanOper(BoolOp::unite, region, island), RegionStatus::ok);
    return region;
}

// Numbers kept for the next bodies have the text of formatting them anew, also for far more
// numbers than are kept, repeated, negative, -0 and the extremes; and a body written with them
// is the body written without.
TEST(SatNumberTexts, SameTextAsFormattingAnew) {
    std::mt19937_64 random(5);
    std::vector<double> values = {0.0,
                                  -0.0,
                                  1.0,
                                  -1.0,
                                  0.1,
                                  1e300,
                                  -1e-300,
                                  5e-324,
                                  1e-310,
                                  std::numeric_limits<double>::max(),
                                  4.5e6 + 0.1234567891};
    std::uniform_real_distribution<double> exponent(-30, 30);
    // Magnitudes from 1e-30 to 1e30 with alternating signs.
    for (int i = 0; i < 50000; ++i)
        values.push_back((i % 2 ? -1 : 1) * std::pow(10.0, exponent(random)));
    // As many again drawn from the values so far, so the cache sees the same value many times.
    for (int i = 0; i < 50000; ++i)
        values.push_back(values[random() % values.size()]);
    SatNumberTexts numbers;
    for (const double v : values) {
        char kept[32], anew[32];
        // write fills the buffer and returns its end, so the pointer difference is the text
        // length.
        const std::string_view text(kept, static_cast<std::size_t>(numbers.write(v, kept) - kept));
        // v == 0.0 also holds for −0, so both zeros are compared with the text of +0; to_chars
        // without a format gives the shortest text that reads back exactly.
        const auto r = std::to_chars(anew, anew + sizeof anew, v == 0.0 ? 0.0 : v);
        ASSERT_EQ(text, std::string_view(anew, static_cast<std::size_t>(r.ptr - anew))) << v;
    }

    // A body written with the kept texts, twice (the second time from texts kept by the first),
    // is the body written without them.
    const AcGePlane plane(AcGePoint3d(1.1, -2.2, 3.3), AcGeVector3d(0.2, -0.3, 0.9));
    const PlanarRegion region = squareWithHoleAndIsland(plane);
    const std::vector<std::string> anew = satLinesFromRegion(region, {"Heliaris", "fixed"});
    // The third argument is the number cache; writing twice checks that texts reused from the
    // first write change nothing in the lines.
    EXPECT_EQ(satLinesFromRegion(region, {"Heliaris", "fixed"}, &numbers), anew);
    EXPECT_EQ(satLinesFromRegion(region, {"Heliaris", "fixed"}, &numbers), anew);
}

TEST(SatRoundTrip, RegionWithHoleAndIslandComesBack) {
    const AcGePlane plane(AcGePoint3d(1, 2, 3), AcGeVector3d(0.2, 0.3, 0.9));
    const PlanarRegion region = squareWithHoleAndIsland(plane);
    const std::vector<std::string> lines = satLinesFromRegion(region, {"Heliaris", "fixed"});
    // The version line and the trailer are fixed texts.
    EXPECT_EQ(lines.front(), "700 0 1 0 ");
    EXPECT_EQ(lines.back(), "End-of-ACIS-data ");
    // The count a writer reserves room for is the count written.
    EXPECT_EQ(satLineCount(region), lines.size());
    EXPECT_EQ(satLineCount(PlanarRegion()), satLinesFromRegion(PlanarRegion()).size());
    const SatReadResult back = regionFromSatLines(lines);
    ASSERT_EQ(back.status, RegionStatus::ok) << back.message;
    // 100 − 36 + 3 = 67, from two polygons with three loops in total.
    EXPECT_NEAR(back.region.area(), 100.0 - 36.0 + 3.0, 1e-12);
    EXPECT_EQ(back.region.polygons().size(), 2u);
    EXPECT_EQ(back.region.loopCount(), 3);
    EXPECT_TRUE(back.region.normal().isEqualTo(region.normal()));
    EXPECT_TRUE(back.region.plane().isCoplanarTo(region.plane()));
}

TEST(SatRoundTrip, FarFromTheOriginWorldPointsComeBackExact) {
    // Origin coordinates near 5e6 with many digits; writing and reading must keep them exactly, so
    // the plane origins compare with ==.
    const AcGePlane plane(AcGePoint3d(4567890.123456789, 5678901.987654321, 321.0987654321),
                          AcGeVector3d(0.6, -0.8, 0.0));
    const PlanarRegion region = squareWithHoleAndIsland(plane);
    const SatReadResult back = regionFromSatLines(satLinesFromRegion(region));
    ASSERT_EQ(back.status, RegionStatus::ok) << back.message;
    EXPECT_EQ(back.region.plane().pointOnPlane(), plane.pointOnPlane());
    // same world points, exactly, in some loop order
    std::vector<AcGePoint3d> written, read;
    for (const BoundaryLoop& l : region.boundaryLoops()) {
        written.insert(written.end(), l.points.begin(), l.points.end());
    }
    for (const BoundaryLoop& l : back.region.boundaryLoops()) {
        for (const AcGePoint3d& p : l.points)
            read.push_back(back.region.plane().evalPoint(back.region.plane().paramOf(p)));
    }
    ASSERT_EQ(written.size(), read.size());
    for (const AcGePoint3d& p : written) {
        EXPECT_NE(std::find_if(read.begin(), read.end(),
                               [&](const AcGePoint3d& q) { return p.distanceTo(q) < 1e-9; }),
                  read.end());
    }
    // world coordinates of 5e6 m carry about 1e-9 m: the area agrees to that resolution
    EXPECT_NEAR(back.region.area(), region.area(), 1e-7);
}

TEST(SatRoundTrip, EmptyRegionIsABodyWithoutLumps) {
    // An empty region is written as a body without lumps and reads back as empty.
    const SatReadResult back = regionFromSatLines(satLinesFromRegion(PlanarRegion()));
    EXPECT_EQ(back.status, RegionStatus::ok);
    EXPECT_TRUE(back.region.isEmpty());
}

// Replaces only the first match, in the first line that has one; the lines are taken by value, so
// the caller's copy is untouched.
std::vector<std::string> replaced(std::vector<std::string> lines, const std::string& from,
                                  const std::string& to) {
    for (std::string& line : lines) {
        const std::size_t at = line.find(from);
        if (at != std::string::npos) {
            line.replace(at, from.size(), to);
            break;
        }
    }
    return lines;
}

// One damaged body: a label, the text to find, its replacement, and the status the reader must
// report.
struct ForeignCase {
    const char* name;
    const char* from;
    const char* to;
    RegionStatus expected;
};

class SatForeign : public ::testing::TestWithParam<ForeignCase> {};

TEST_P(SatForeign, IsReportedNotRead) {
    const ForeignCase& c = GetParam();
    // Writes a unit square, changes one token and reads the result back.
    const std::vector<std::string> lines =
        replaced(satLinesFromRegion(rectRegion(0, 0, 1, 1)), c.from, c.to);
    const SatReadResult r = regionFromSatLines(lines);
    EXPECT_EQ(r.status, c.expected) << c.name << ": " << r.message;
    EXPECT_TRUE(r.region.isEmpty());
}

// In the written unit square the lump is record 1, the shell 2, the face 3 and the loop 5, so each
// self-reference case points a next pointer at its own record; "bad number" appends x to a point's
// coordinates, and "record without end" swaps the trailer for an unterminated point record.
INSTANTIATE_TEST_SUITE_P(
    Cases, SatForeign,
    ::testing::Values(
        ForeignCase{"curved surface", "plane-surface", "cone-surface",
                    RegionStatus::notPlanarSubset},
        ForeignCase{"curved edge", "straight-curve", "ellipse-curve",
                    RegionStatus::notPlanarSubset},
        ForeignCase{"unknown record", "vertex", "tvertex-x", RegionStatus::notPlanarSubset},
        ForeignCase{"dangling pointer", "$1 ", "$999 ", RegionStatus::malformedData},
        ForeignCase{"bad number", "point $-1 -1 $-1 ", "point $-1 -1 $-1 x",
                    RegionStatus::malformedData},
        ForeignCase{"record without end", "End-of-ACIS-data", "point $-1 -1 $-1 1 2",
                    RegionStatus::malformedData},
        ForeignCase{"bad version line", "700 0 1 0", "x", RegionStatus::malformedData},
        // Chains that run in a circle: each record of the structure is reached once at most.
        ForeignCase{"lump naming itself next", "lump $-1 -1 $-1 $-1 ", "lump $-1 -1 $-1 $1 ",
                    RegionStatus::malformedData},
        ForeignCase{"shell naming itself next", "shell $-1 -1 $-1 $-1 ", "shell $-1 -1 $-1 $2 ",
                    RegionStatus::malformedData},
        ForeignCase{"face naming itself next", "face $-1 -1 $-1 $-1 ", "face $-1 -1 $-1 $3 ",
                    RegionStatus::malformedData},
        ForeignCase{"loop naming itself next", "loop $-1 -1 $-1 $-1 ", "loop $-1 -1 $-1 $5 ",
                    RegionStatus::malformedData},
        ForeignCase{"coedges closing on the second", "coedge $-1 -1 $-1 $6 $16 ",
                    "coedge $-1 -1 $-1 $11 $16 ", RegionStatus::malformedData}),
    [](const auto& info) {
        // Same name cleanup as in the builder tests: anything other than a letter or digit becomes
        // an underscore.
        std::string name = info.param.name;
        for (char& ch : name) {
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        }
        return name;
    });

// A body whose pieces lie side by side, written one lump each, reads back whole: pieces that
// share an edge are one region (as the modeler takes adjacent faces), pieces that meet at a
// corner stay apart, and faces that overlap are refused.
TEST(SatReader, PiecesSideBySideReadBackWhole) {
    // The normal (0, 0.6, 0.8) has unit length, so the plane is tilted about the x axis.
    const AcGePlane plane(AcGePoint3d(3, 4, 5), AcGeVector3d(0, 0.6, 0.8));
    auto square = [](double x, double y, double size) {
        return Polygon2d{rect2d(x, y, x + size, y + size), {}};
    };
    Polygon2d withHole = square(0, 0, 4);
    withHole.holes.push_back(rect2d(1, 1, 2, 2));
    // Reversing the hole's corners makes it run opposite to its outer loop.
    std::reverse(withHole.holes.back().begin(), withHole.holes.back().end());
    struct Case {
        const char* name;
        std::vector<Polygon2d> pieces;
        RegionStatus status;
        double area;
        std::size_t polygons;
    };
    // The holed square (16 − 1 = 15) plus the 2x2 square touching its edge x = 4 gives 19 as one
    // polygon; three in a row merge even when the middle, linking piece comes last; a corner
    // contact keeps two polygons; overlapping faces are refused with an empty region.
    const Case cases[] = {
        {"two squares sharing an edge",
         {square(0, 0, 1), square(1, 0, 1)},
         RegionStatus::ok,
         2.0,
         1},
        {"a square beside one with a hole", {withHole, square(4, 1, 2)}, RegionStatus::ok, 19.0, 1},
        {"three in a row, the middle one last",
         {square(0, 0, 1), square(2, 0, 1), square(1, 0, 1)},
         RegionStatus::ok,
         3.0,
         1},
        {"squares meeting at a corner",
         {square(0, 0, 1), square(1, 1, 1)},
         RegionStatus::ok,
         2.0,
         2},
        {"overlapping squares",
         {square(0, 0, 2), square(1, 1, 2)},
         RegionStatus::selfIntersecting,
         0.0,
         0},
    };
    for (const Case& c : cases) {
        // The constructor keeps the pieces as separate, unchecked polygons, and the reader must
        // merge or refuse them.
        const SatReadResult back =
            regionFromSatLines(satLinesFromRegion(PlanarRegion(plane, c.pieces)));
        EXPECT_EQ(back.status, c.status) << c.name << ": " << back.message;
        EXPECT_NEAR(back.region.area(), c.area, 1e-9) << c.name;
        EXPECT_EQ(back.region.polygons().size(), c.polygons) << c.name;
        // The plane is compared only on success, because a refused read leaves the region empty.
        if (c.status == RegionStatus::ok) {
            EXPECT_TRUE(back.region.plane().isCoplanarTo(plane)) << c.name;
        }
    }
}

TEST(SatReader, AcceptsNumberedRecordsAndClockwiseOuterLoops) {
    // a hand-written body: unit square in z = 2, its loop running clockwise seen from +z, with
    // record numbers in front of every record
    const std::vector<std::string> lines{
        "700 0 1 0",
        "@8 Handmade @12 ACIS 32.0 NT @24 Mon Jan 01 00:00:00 2024",
        "1 9.9999999999999995e-07 1e-10",
        "-0 body $-1 -1 $-1 $1 $-1 $-1 #",
        "-1 lump $-1 -1 $-1 $-1 $2 $0 #",
        "-2 shell $-1 -1 $-1 $-1 $-1 $3 $-1 $1 #",
        "-3 face $-1 -1 $-1 $-1 $5 $2 $-1 $4 reversed double out #",
        "-4 plane-surface $-1 -1 $-1 0 0 2 0 0 -1 1 0 0 forward_v I I I I #",
        "-5 loop $-1 -1 $-1 $-1 $6 $3 #",
        "-6 coedge $-1 -1 $-1 $7 $9 $-1 $10 forward $5 $-1 #",
        "-7 coedge $-1 -1 $-1 $8 $6 $-1 $11 forward $5 $-1 #",
        "-8 coedge $-1 -1 $-1 $9 $7 $-1 $12 reversed $5 $-1 #",
        "-9 coedge $-1 -1 $-1 $6 $8 $-1 $13 forward $5 $-1 #",
        "-10 edge $-1 -1 $-1 $14 0 $15 1 $6 $22 forward @7 unknown #",
        "-11 edge $-1 -1 $-1 $15 0 $16 1 $7 $22 forward @7 unknown #",
        "-12 edge $-1 -1 $-1 $17 0 $16 1 $8 $22 forward @7 unknown #",
        "-13 edge $-1 -1 $-1 $17 0 $14 1 $9 $22 forward @7 unknown #",
        "-14 vertex $-1 -1 $-1 $10 $18 #",
        "-15 vertex $-1 -1 $-1 $11 $19 #",
        "-16 vertex $-1 -1 $-1 $12 $20 #",
        "-17 vertex $-1 -1 $-1 $13 $21 #",
        "-18 point $-1 -1 $-1 0 0 2 #",
        "-19 point $-1 -1 $-1 0 1 2 #",
        "-20 point $-1 -1 $-1 1 1 2 #",
        "-21 point $-1 -1 $-1 1 0 2 #",
        "-22 straight-curve $-1 -1 $-1 0 0 2 1 0 0 I I #",
        "End-of-ACIS-data"};
    // Each record line starts with its negative number. The coedges run (0,0)→(0,1)→(1,1)→(1,0),
    // clockwise seen from +z, with the third edge used reversed; the reader must still yield area
    // 1 at z = 2.
    const SatReadResult r = regionFromSatLines(lines);
    ASSERT_EQ(r.status, RegionStatus::ok) << r.message;
    EXPECT_NEAR(r.region.area(), 1.0, 1e-15);
    EXPECT_TRUE(r.region.normal().isEqualTo({0, 0, 1}));  // surface −z, face reversed
    EXPECT_NEAR(r.region.plane().pointOnPlane().z, 2.0, 1e-15);
}

}  // namespace
}  // namespace cad
