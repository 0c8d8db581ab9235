#include <gtest/gtest.h>

#include "platform/cad/dxf/handle_check.h"
#include "platform/cad/dxf/tag_reader.h"
#include "tests/platform/cad/dxf/dxf_text.h"

namespace {

using cad::dxf::Severity;
using dxftest::describe;
using dxftest::joinLines;

cad::dxf::DxfFile readLines(const std::vector<std::string>& entities,
                            const std::string& handseed = "100") {
    std::vector<std::string> lines = {"  0", "SECTION", "  2", "HEADER",    "  9", "$ACADVER",
                                      "  1", "AC1015",  "  9", "$HANDSEED", "  5", handseed,
                                      "  0", "ENDSEC",  "  0", "SECTION",   "  2", "TABLES",
                                      "  0", "TABLE",   "  2", "DIMSTYLE",  "  5", "A",
                                      "330", "0",       "  0", "DIMSTYLE",  "105", "1F",
                                      "330", "A",       "  5", "_DOT",      "  0", "ENDTAB",
                                      "  0", "ENDSEC",  "  0", "SECTION",   "  2", "ENTITIES"};
    lines.insert(lines.end(), entities.begin(), entities.end());
    lines.insert(lines.end(), {"  0", "ENDSEC", "  0", "EOF"});
    auto result = cad::dxf::readDxf(joinLines(lines));
    EXPECT_TRUE(result.ok()) << describe(result.diagnostics);
    return result.ok() ? *result.file : cad::dxf::DxfFile{};
}

TEST(HandleCheck, ConsistentHandlesGiveNoFindings) {
    const auto file = readLines({"  0", "LINE", "  5", "20", "330", "1F"});
    EXPECT_TRUE(cad::dxf::checkHandles(file).empty()) << describe(cad::dxf::checkHandles(file));
    EXPECT_EQ(cad::dxf::largestHandle(file), 0x20u);
}

TEST(HandleCheck, FindsDuplicatesDanglingOwnersAndALowSeed) {
    const auto file = readLines({"  0", "LINE",   "  5", "20", "330", "1F",  //
                                 "  0", "CIRCLE", "  5", "20", "330", "1F",  //
                                 "  0", "ARC",    "  5", "21", "102", "{ACAD_REACTORS",
                                 "330", "99",     "102", "}",  "330", "77"},
                                "20");
    const auto findings = cad::dxf::checkHandles(file);
    ASSERT_EQ(findings.size(), 3u) << describe(findings);
    EXPECT_EQ(findings[0].severity, Severity::Error);
    EXPECT_NE(findings[0].message().find("Handle 20 von Objekt CIRCLE ist schon vergeben (Zeile"),
              std::string::npos)
        << findings[0].message();
    EXPECT_NE(findings[1].message().find("Besitzer 77 von Objekt ARC (Handle 21) gibt es nicht"),
              std::string::npos)
        << findings[1].message();
    EXPECT_EQ(findings[2].severity, Severity::Warning);
    EXPECT_NE(findings[2].message().find("$HANDSEED 20 liegt nicht über dem größten Handle 21"),
              std::string::npos)
        << findings[2].message();
}

}  // namespace
