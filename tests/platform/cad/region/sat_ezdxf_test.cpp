/*
 * Writes a region as SAT text, wraps it in a minimal DXF file and has the ezdxf Python library
 * read it back through a helper script, then compares face counts, loop sizes and areas with the
 * region's own polygons. For each plane the region is a rectangle with two holes cut out, united
 * with a separate triangle. A long product name pushes one SAT line past 255 characters, so
 * continuation groups appear. The test is skipped when python3 or ezdxf's ACIS module is missing.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/cad/region/region_boolean.h"
#include "platform/cad/region/sat_cipher.h"
#include "platform/cad/region/sat_writer.h"
#include "region_test_shapes.h"

namespace cad {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPython = "/usr/bin/python3";

// A minimal R2000 drawing with one REGION entity carrying the given groups.
std::string dxfWithRegion(const std::vector<DxfStringGroup>& groups) {
    std::ostringstream out;
    // Each DXF group is written as its code on one line and its value on the next.
    auto group = [&](int code, const std::string& value) { out << code << "\n" << value << "\n"; };
    group(0, "SECTION");
    group(2, "HEADER");
    group(9, "$ACADVER");
    group(1, "AC1015");
    group(0, "ENDSEC");
    group(0, "SECTION");
    group(2, "ENTITIES");
    group(0, "REGION");
    group(5, "2F");
    group(100, "AcDbEntity");
    group(8, "0");
    group(100, "AcDbModelerGeometry");
    group(70, "1");
    // The SAT groups go right after the modeler-geometry subclass marker, inside the REGION
    // entity.
    for (const DxfStringGroup& g : groups)
        group(g.code, g.value);
    group(0, "ENDSEC");
    group(0, "EOF");
    return out.str();
}

struct EzdxfFace {
    std::vector<double> loopAreas;
    std::vector<int> loopSizes;
};

// Runs ezdxf on the file; false when it cannot run at all.
bool loadWithEzdxf(const fs::path& dxf, int& regions, std::vector<EzdxfFace>& faces,
                   std::string& output) {
    // The script is found through the source-directory macro, so the test does not depend on the
    // working directory.
    const std::string script =
        std::string(HELIARIS_SOURCE_DIR) + "/tests/platform/cad/region/ezdxf_region_check.py";
    // 2>&1 sends the script's error output into the pipe too, so a failure shows up in output.
    const std::string command = std::string(kPython) + " " + script + " " + dxf.string() + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return false;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    // A non-zero exit status from the script counts as not run.
    if (pclose(pipe) != 0)
        return false;
    std::istringstream in(output);
    std::string word;
    // Reads whitespace-separated tokens: "regions N" sets the count, "face" starts a new face
    // entry, and "loop SIZE AREA" appends to the latest face; a loop before any face makes the
    // output unusable.
    while (in >> word) {
        if (word == "regions") {
            in >> regions;
        } else if (word == "face") {
            int n = 0;
            in >> n;
            faces.emplace_back();
        } else if (word == "loop") {
            int size = 0;
            double area = 0.0;
            in >> size >> area;
            if (faces.empty())
                return false;
            faces.back().loopSizes.push_back(size);
            faces.back().loopAreas.push_back(area);
        }
    }
    return true;
}

bool ezdxfAvailable() {
    // Needs both the interpreter file and a successful import of ezdxf.acis.api, with its errors
    // discarded.
    return fs::exists(kPython) &&
           std::system(
               (std::string(kPython) + " -c 'import ezdxf.acis.api' 2>/dev/null").c_str()) == 0;
}

class EzdxfReadsOurRegions : public ::testing::TestWithParam<AcGePlane> {};

TEST_P(EzdxfReadsOurRegions, FacesLoopsAndAreasAgree) {
    if (!ezdxfAvailable())
        GTEST_SKIP() << "python3-ezdxf is not installed";
    const AcGePlane& plane = GetParam();
    // two pieces, the first with two holes; an 'A'-rich product name exercises the caret escape
    PlanarRegion region = test::rectRegion(plane, 0, 0, 10, 6);
    // Cuts [1,3]x[1,2.5] (area 3) and [5,9]x[2,4] (area 8) from the 10x6 rectangle.
    for (auto [x0, y0, x1, y1] : {std::array{1.0, 1.0, 3.0, 2.5}, std::array{5.0, 2.0, 9.0, 4.0}}) {
        PlanarRegion hole = test::rectRegion(plane, x0, y0, x1, y1);
        ASSERT_EQ(booleanOper(BoolOp::subtract, region, hole), RegionStatus::ok);
    }
    PlanarRegion triangle =
        regionFromPlaneLoops(plane, {{{12, 0}, {15, 0.5}, {13, 4}}}).regions.at(0);
    ASSERT_EQ(booleanOper(BoolOp::unite, region, triangle), RegionStatus::ok);
    // make one SAT line longer than 255 characters through the product name
    SatWriteOptions options;
    // 13 + 260 characters; the capital A's become carets that the group encoding must escape.
    options.product = "HELIARIS AAA " + std::string(260, 'a');
    const std::vector<DxfStringGroup> groups = satToDxfGroups(satLinesFromRegion(region, options));
    // Code 3 groups appear only when a line is split, so finding one shows the long-line path ran.
    ASSERT_TRUE(std::any_of(groups.begin(), groups.end(), [](auto& g) { return g.code == 3; }));

    const fs::path file =
        fs::temp_directory_path() / ("heliaris_region_" + std::to_string(getpid()) + ".dxf");
    std::ofstream(file) << dxfWithRegion(groups);
    int regions = 0;
    std::vector<EzdxfFace> faces;
    std::string output;
    const bool ran = loadWithEzdxf(file, regions, faces, output);
    // The file is removed before the assertion so it is deleted even when the run failed.
    fs::remove(file);
    ASSERT_TRUE(ran) << output;

    EXPECT_EQ(regions, 1) << output;
    // Faces are matched to polygons by position, so both sides must keep the same order.
    ASSERT_EQ(faces.size(), region.polygons().size()) << output;
    double total = 0.0;
    for (std::size_t i = 0; i < faces.size(); ++i) {
        const Polygon2d& polygon = region.polygons()[i];
        ASSERT_EQ(faces[i].loopAreas.size(), 1 + polygon.holes.size()) << output;
        // The tolerance grows with the plane origin's x: for the far plane it is 1e-9 × (1 +
        // 4.5e6) ≈ 4.5e-3.
        const double scale = 1e-9 * (1.0 + std::fabs(plane.pointOnPlane().x));
        // The script reports signed loop areas: outer loops match the positive shoelace area and
        // holes match their own, negative value.
        EXPECT_NEAR(faces[i].loopAreas[0], signedArea(polygon.outer), scale);
        EXPECT_EQ(faces[i].loopSizes[0], static_cast<int>(polygon.outer.size()));
        for (std::size_t h = 0; h < polygon.holes.size(); ++h) {
            EXPECT_NEAR(faces[i].loopAreas[h + 1], signedArea(polygon.holes[h]), scale);
        }
        for (double a : faces[i].loopAreas)
            total += a;
    }
    EXPECT_NEAR(total, region.area(), 1e-6);
    // 60 − 3 − 8 plus the triangle's 5.75 gives 54.75, the same as the summed signed loop areas.
    EXPECT_NEAR(total, 60.0 - 3.0 - 8.0 + std::fabs(signedArea({{12, 0}, {15, 0.5}, {13, 4}})),
                1e-6);
}

// The XY plane, a tilted plane near the origin, and a vertical plane far from it.
INSTANTIATE_TEST_SUITE_P(
    Planes, EzdxfReadsOurRegions,
    ::testing::Values(AcGePlane::kXYPlane,
                      AcGePlane(AcGePoint3d(1, 2, 3), AcGeVector3d(0.3, -0.4, 0.8)),
                      AcGePlane(AcGePoint3d(4.5e6, 5.5e6, 300), AcGeVector3d(0.6, -0.8, 0))));

}  // namespace
}  // namespace cad
