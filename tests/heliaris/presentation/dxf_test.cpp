// A balanced drawing saved as DXF after a hatched display, opened by ezdxf.
#include "../../platform/cad/dxf/ezdxf_harness.h"
#include "balance_fixture.h"
#include "platform/cad/dxf/drawing_io.h"

using namespace heliaris;

namespace {

using SavedDisplay = BalancedDrawing;

int count(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST_F(SavedDisplay, EzdxfReadsTheColouredRegionsAndTheirSolidHatches) {
    HELIARIS_REQUIRE_EZDXF();
    addRegion({10.0, 1.0, 1.0});
    addRegion({5.0, 1.0, 1.0}, true);
    addRegion({0.0, 0.0, 0.0});
    storeRecords(10.0, 5.0, 5.0, 10, 0, false, Ansicht{0.0, Sonnenbilanz, ZeigeAlles, Schraffiert});
    show("@click \"&Zeigen\"\n");
    const dxftest::ScratchDir dir;
    const std::filesystem::path file = dir / "bilanz.dxf";
    ASSERT_TRUE(cad::dxf::saveDrawing(db(), file).ok);

    const dxftest::ToolRun audit = dxftest::runTool({"audit", file.string()});
    EXPECT_EQ(audit.exitCode, 0) << audit.output;
    EXPECT_EQ(audit.output.find("ERROR"), std::string::npos) << audit.output;

    const dxftest::ToolRun dump = dxftest::runTool({"dump", file.string()});
    ASSERT_EQ(dump.exitCode, 0) << dump.output;
    const std::string& out = dump.output;
    EXPECT_EQ(count(out, "\"type\": \"REGION\""), 3) << out;
    EXPECT_EQ(count(out, "\"type\": \"HATCH\""), 3) << out;
    EXPECT_EQ(count(out, "\"pattern_name\": \"SOLID\""), 3) << out;
    EXPECT_EQ(count(out, "\"solid_fill\": 1"), 3) << out;
    // Region and hatch of each class colour: 10, 210 and 7.
    EXPECT_EQ(count(out, "\"color\": 10,"), 2) << out;
    EXPECT_EQ(count(out, "\"color\": 210,"), 2) << out;
    EXPECT_EQ(count(out, "\"color\": 7,"), 2) << out;
    EXPECT_EQ(count(out, "\"QENT_Heliaris_Referenz\": ["), 6) << out;
    EXPECT_TRUE(contains(out, "\"audit_errors\": 0")) << out;
}

}  // namespace
