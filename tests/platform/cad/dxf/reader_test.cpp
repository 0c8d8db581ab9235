#include <gtest/gtest.h>

#include <functional>

#include "platform/cad/dxf/tag_reader.h"
#include "tests/platform/cad/dxf/dxf_text.h"

namespace {

using cad::dxf::ReadMode;
using cad::dxf::Severity;
using dxftest::describe;
using dxftest::findDiagnostic;
using dxftest::goodLines;
using dxftest::joinLines;
using dxftest::lineOf;
using Lines = std::vector<std::string>;

void replaceLine(Lines& lines, std::string_view from, std::string to) {
    lines[lineOf(lines, from) - 1] = std::move(to);
}

void insertBefore(Lines& lines, std::string_view before, const Lines& inserted) {
    lines.insert(lines.begin() + lineOf(lines, before) - 1, inserted.begin(), inserted.end());
}

struct BadInput {
    const char* name;
    std::function<std::string(std::uint32_t& line)> make;  // the bytes; sets the faulty line
    const char* strictPart;                                // in the strict error
    bool recoverable;                                      // the recovering reader keeps a file
    const char* recoverPart;                               // in its report
};

const BadInput kBadInputs[] = {
    {"TruncatedAfterGroupCode",
     [](std::uint32_t& line) {
         Lines l = goodLines();
         l.resize(lineOf(l, "CIRCLE") - 1);  // ends with the code line "  0"
         line = static_cast<std::uint32_t>(l.size());
         return joinLines(l);
     },
     "endet nach dem Gruppencode 0 ohne Wert", true, "Datei als beendet angenommen"},
    {"BrokenGroupCode",
     [](std::uint32_t& line) {
         Lines l = goodLines();
         line = lineOf(l, " 21");
         l[line - 1] = " 2x";
         return joinLines(l);
     },
     "Gruppencode „ 2x“ ist keine ganze Zahl", true, "Objekt LINE (ab Zeile"},
    {"BadDouble",
     [](std::uint32_t& line) {
         Lines l = goodLines();
         line = lineOf(l, "2.5");
         l[line - 1] = "2,5";
         return joinLines(l);
     },
     "Wert „2,5“ zu Gruppencode 40 ist keine Gleitkommazahl", true, "Tag verworfen"},
    {"IntegerOutOfRange",
     [](std::uint32_t& line) {
         Lines l = goodLines();
         line = lineOf(l, "     6");
         l[line - 1] = "70000";
         return joinLines(l);
     },
     "außerhalb des Bereichs einer 16-Bit-Ganzzahl", true, "Tag verworfen"},
    {"BrokenHandle",
     [](std::uint32_t& line) {
         Lines l = goodLines();
         line = lineOf(l, "1F");
         l[line - 1] = "1G";
         return joinLines(l);
     },
     "Wert „1G“ zu Gruppencode 330 ist kein Handle", true, "Tag verworfen"},
    {"UnknownGroupCode",
     [](std::uint32_t& line) {
         Lines l = goodLines();
         const Lines unknown = {"2000", "x"};
         l.insert(l.begin() + lineOf(l, "CIRCLE") - 2, unknown.begin(), unknown.end());
         line = lineOf(l, "2000");
         return joinLines(l);
     },
     "Gruppencode 2000 ist unbekannt", true, "Tag verworfen"},
    {"MissingEof",
     [](std::uint32_t& line) {
         Lines l = goodLines();
         l.resize(l.size() - 2);
         line = static_cast<std::uint32_t>(l.size());
         return joinLines(l);
     },
     "endet unerwartet (EOF fehlt)", true, "Datei als beendet angenommen"},
    {"MissingEndsecAndEof",
     [](std::uint32_t& line) {
         Lines l = goodLines();
         l.resize(l.size() - 4);
         line = static_cast<std::uint32_t>(l.size());
         return joinLines(l);
     },
     "im Abschnitt ENTITIES (ENDSEC und EOF fehlen)", true, "Datei als beendet angenommen"},
    {"EofInsideSection",
     [](std::uint32_t& line) {
         Lines l = goodLines();
         l.erase(l.end() - 4, l.end() - 2);  // drop the last ENDSEC
         line = static_cast<std::uint32_t>(l.size() - 1);
         return joinLines(l);
     },
     "EOF im Abschnitt ENTITIES; ENDSEC fehlt", true, "Abschnitt geschlossen"},
    {"MissingEntities",
     [](std::uint32_t& line) {
         Lines l = goodLines();
         replaceLine(l, "ENTITIES", "BLOCKS");
         line = 0;
         return joinLines(l);
     },
     "Abschnitt ENTITIES fehlt", true, "leeren Abschnitt ENTITIES angelegt"},
    {"TagOutsideSection",
     [](std::uint32_t& line) {
         Lines l = goodLines();
         const auto at = lineOf(l, "ENDSEC");  // index of the line after the header
         l.insert(l.begin() + at, {"  8", "Irrläufer"});
         line = at + 1;
         return joinLines(l);
     },
     "Gruppencode 8 außerhalb eines Abschnitts", true, "bis zum nächsten Abschnitt übersprungen"},
    {"SectionWithoutName",
     [](std::uint32_t& line) {
         Lines l = goodLines();
         line = lineOf(l, "ENTITIES") - 3;
         l[line + 1] = " 70";
         l[line + 2] = "1";
         return joinLines(l);
     },
     "nach SECTION fehlt der Abschnittsname", true, "Abschnitt übersprungen"},
    {"DuplicateSection",
     [](std::uint32_t& line) {
         Lines l = goodLines();
         const Lines again = {"  0", "SECTION", "  2", "ENTITIES", "  0", "POINT",
                              " 10", "1.0",     " 20", "1.0",      "  0", "ENDSEC"};
         l.insert(l.end() - 2, again.begin(), again.end());
         line = static_cast<std::uint32_t>(l.size() - 2 - again.size() + 1);
         return joinLines(l);
     },
     "Abschnitt ENTITIES kommt doppelt vor", true, "mit dem ersten Abschnitt ENTITIES"},
    {"HeaderValueBeforeFirstVariable",
     [](std::uint32_t& line) {
         Lines l = goodLines();
         insertBefore(l, "  9", {"  1", "lose"});
         line = lineOf(l, "lose") - 1;
         return joinLines(l);
     },
     "im Abschnitt HEADER vor der ersten Variablen", true, "Tag verworfen"},
    {"InvalidUtf8InUtf8File",
     [](std::uint32_t& line) {
         Lines l = goodLines();
         replaceLine(l, "AC1015", "AC1024");
         line = lineOf(l, "Wand");
         l[line - 1] = "W\xE4nde";  // a Windows-1252 byte in a UTF-8 file
         return joinLines(l);
     },
     "ist kein gültiges UTF-8", true, "als ANSI_1252 gelesen"},
    {"BinaryEndingInAValue",
     [](std::uint32_t& line) {
         line = 0;
         return std::string("AutoCAD Binary DXF\r\n\x1a\0\0\0SECT", 28);
     },
     "binäres DXF: die Datei endet im Wert zu Gruppencode 0 (Byte 24)", false, "binäres DXF"},
    {"Empty",
     [](std::uint32_t& line) {
         line = 0;
         return std::string("\r\n  \n");
     },
     "die Datei ist leer", false, "leer"},
    // Files of another format under a .dxf name: said what they are, their bytes never shown.
    {"DwgDrawing",
     [](std::uint32_t& line) {
         line = 0;
         return std::string("AC1015\0\0\0\0\0\x01\x03\x1F\x05\xA4\x01", 17);
     },
     "eine DWG-Zeichnung, keine DXF-Zeichnung; bitte die Zeichnung im CAD-Programm als DXF "
     "speichern",
     false, "DWG-Zeichnung"},
    {"PngImage",
     [](std::uint32_t& line) {
         line = 0;
         return std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
     },
     "die Datei ist keine DXF-Zeichnung (sie enthält Binärdaten)", false, "Binärdaten"},
    {"NotDxfAtAll",
     [](std::uint32_t& line) {
         line = 1;
         return std::string("Hallo Welt\nzweite Zeile\n");
     },
     "Gruppencode „Hallo Welt“ ist keine ganze Zahl", false, "keine DXF-Datei"},
};

class BadInputTest : public ::testing::TestWithParam<BadInput> {};

TEST_P(BadInputTest, StrictReaderRefusesWithLineAndReason) {
    std::uint32_t line = 0;
    const std::string bytes = GetParam().make(line);
    const auto result = cad::dxf::readDxf(bytes, ReadMode::Strict);
    EXPECT_FALSE(result.ok());
    const cad::dxf::Diagnostic* error = cad::dxf::firstError(result.diagnostics);
    ASSERT_NE(error, nullptr) << describe(result.diagnostics);
    EXPECT_EQ(error->line, line) << error->message();
    EXPECT_NE(error->message().find(GetParam().strictPart), std::string::npos) << error->message();
    const std::string prefix =
        line > 0 ? "DXF-Fehler in Zeile " + std::to_string(line) + ": " : "DXF-Fehler: ";
    EXPECT_EQ(error->message().rfind(prefix, 0), 0u) << error->message();
    EXPECT_EQ(result.errorMessage(), error->message());
}

TEST_P(BadInputTest, RecoveringReaderRepairsOrRefusesWithAReport) {
    std::uint32_t line = 0;
    const std::string bytes = GetParam().make(line);
    const auto result = cad::dxf::readDxf(bytes, ReadMode::Recover);
    EXPECT_EQ(result.ok(), GetParam().recoverable) << describe(result.diagnostics);
    const Severity severity = GetParam().recoverable ? Severity::Repaired : Severity::Error;
    EXPECT_NE(findDiagnostic(result.diagnostics, severity, GetParam().recoverPart), nullptr)
        << describe(result.diagnostics);
    if (result.ok()) {
        EXPECT_FALSE(cad::dxf::hasErrors(result.diagnostics));
        EXPECT_NE(result.file->find("ENTITIES"), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Dxf, BadInputTest, ::testing::ValuesIn(kBadInputs),
                         [](const auto& info) { return std::string(info.param.name); });

// A message about a file of another format names no byte of it.
TEST(Reader, ForeignFilesAreNamedWithoutTheirBytes) {
    for (const BadInput& input : kBadInputs) {
        if (std::string_view(input.name) != "DwgDrawing" &&
            std::string_view(input.name) != "PngImage")
            continue;
        std::uint32_t line = 0;
        const std::string message = cad::dxf::readDxf(input.make(line)).errorMessage();
        for (const char c : message)
            EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20) << input.name << ": " << message;
        EXPECT_EQ(message.find("PNG"), std::string::npos) << message;
        EXPECT_EQ(message.find("AC1015"), std::string::npos) << message;
    }
}

TEST(Reader, ReadsHeaderSectionsAndGroups) {
    const auto result = cad::dxf::readDxf(joinLines(goodLines()));
    ASSERT_TRUE(result.ok()) << describe(result.diagnostics);
    EXPECT_TRUE(result.diagnostics.empty()) << describe(result.diagnostics);
    const cad::dxf::DxfFile& file = *result.file;
    ASSERT_TRUE(file.header);
    EXPECT_EQ(file.header->acadVer(), "AC1015");
    EXPECT_EQ(file.header->dwgCodePage(), "ANSI_1252");
    EXPECT_EQ(file.header->handSeed(), 0xFFu);
    EXPECT_EQ(file.header->insUnits(), 6);
    const cad::dxf::HeaderVariable* extmin = file.header->find("$extmin");
    ASSERT_NE(extmin, nullptr);
    ASSERT_EQ(extmin->values.size(), 3u);
    EXPECT_EQ(extmin->values[1].real(), -1.5);
    EXPECT_EQ(extmin->line, lineOf(goodLines(), "$EXTMIN") - 1);

    ASSERT_EQ(file.sections.size(), 1u);
    const auto groups = file.sections[0].groups();
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].type(), "LINE");
    EXPECT_EQ(groups[0].line(), lineOf(goodLines(), "LINE") - 1);
    EXPECT_EQ(groups[0].handle(), 0x1Au);
    EXPECT_EQ(groups[0].owner(), 0x1Fu);
    EXPECT_EQ(groups[0].find(8)->str(), "Wand");
    const auto end = groups[0].point(11);
    ASSERT_TRUE(end);
    EXPECT_EQ(*end, (std::array<double, 3>{4.0, 5.0, 6.0}));
    EXPECT_EQ(groups[1].type(), "CIRCLE");
    EXPECT_EQ(groups[1].point(10), (std::array<double, 3>{0.5, 0.5, 0.0}));  // z missing
    EXPECT_FALSE(groups[1].point(11));
}

TEST(Reader, LineEndsBlanksAndByteOrderMarkDoNotMatter) {
    const auto plain = cad::dxf::readDxf(joinLines(goodLines()));
    ASSERT_TRUE(plain.ok());
    Lines padded = goodLines();
    for (std::size_t i = 0; i < padded.size(); i += 2) {
        padded[i] += "  \t";  // trailing blanks on the code lines
    }
    const std::string variants[] = {
        joinLines(goodLines(), "\r\n"),
        "\xEF\xBB\xBF" + joinLines(goodLines()),
        joinLines(padded, "\r\n"),
        joinLines(goodLines()).substr(0, joinLines(goodLines()).size() - 1),  // no final LF
        joinLines(goodLines()) + "trailing bytes after EOF\n\x1a",
    };
    for (const std::string& bytes : variants) {
        const auto result = cad::dxf::readDxf(bytes);
        ASSERT_TRUE(result.ok()) << describe(result.diagnostics);
        EXPECT_EQ(result.file->sections[0].tags, plain.file->sections[0].tags);
        const auto& a = result.file->sections[0].tags;
        const auto& b = plain.file->sections[0].tags;
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].line(), b[i].line());
        }
    }
}

TEST(Reader, KeepsUnknownSectionsCommentsAndFilesWithoutHeader) {
    const Lines lines = {"999", "geschrieben von Hand",
                         "  0", "SECTION",
                         "  2", "MYDATA",
                         " 90", "7",
                         "310", "00FF",
                         "  0", "ENDSEC",
                         "  0", "SECTION",
                         "  2", "ENTITIES",
                         "999", "innen",
                         "  0", "POINT",
                         " 10", "1.0",
                         " 20", "2.0",
                         "  0", "ENDSEC",
                         "  0", "EOF"};
    const auto result = cad::dxf::readDxf(joinLines(lines));
    ASSERT_TRUE(result.ok()) << describe(result.diagnostics);
    const cad::dxf::DxfFile& file = *result.file;
    EXPECT_FALSE(file.header);
    EXPECT_EQ(file.acadVer(), "AC1009");
    ASSERT_EQ(file.leadingComments.size(), 1u);
    EXPECT_EQ(file.leadingComments[0].str(), "geschrieben von Hand");
    const cad::dxf::Section* mine = file.find("MYDATA");
    ASSERT_NE(mine, nullptr);
    const auto groups = mine->groups();
    ASSERT_EQ(groups.size(), 1u);  // leading tags without a code-0 tag
    EXPECT_EQ(groups[0].type(), "");
    EXPECT_EQ(groups[0].find(310)->str(), "00FF");
    EXPECT_EQ(file.find("ENTITIES")->tags.front().code(), 999);
}

TEST(Reader, OwnerSkipsReactorsAndXdataIsSeparate) {
    const Lines lines = {"  0",     "SECTION", "  2",         "OBJECTS", "  0",
                         "XRECORD", "  5",     "2A",          "102",     "{ACAD_REACTORS",
                         "330",     "11",      "102",         "}",       "330",
                         "12",      "100",     "AcDbXrecord", "  1",     "x",
                         "1001",    "APP",     "1000",        "y",       "  0",
                         "ENDSEC",  "  0",     "SECTION",     "  2",     "ENTITIES",
                         "  0",     "ENDSEC",  "  0",         "EOF"};
    const auto result = cad::dxf::readDxf(joinLines(lines));
    ASSERT_TRUE(result.ok()) << describe(result.diagnostics);
    const auto groups = result.file->find("OBJECTS")->groups();
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].owner(), 0x12u);
    EXPECT_EQ(groups[0].ownData().size(), 8u);
    ASSERT_EQ(groups[0].xdata().size(), 2u);
    EXPECT_EQ(groups[0].xdata()[1].str(), "y");
}

TEST(Reader, RecoveryDropsOnlyTheBrokenObjectAndResumesAtTheNext) {
    Lines lines = goodLines();
    // An unknown entity with a broken group code between LINE and CIRCLE.
    const Lines thing = {"  0", "ACME_THING", "  8", "0", "9x9", "kaputt"};
    lines.insert(lines.begin() + lineOf(lines, "CIRCLE") - 2, thing.begin(), thing.end());
    const std::uint32_t circleCodeLine = lineOf(lines, "CIRCLE") - 1;
    const auto result = cad::dxf::readDxf(joinLines(lines), ReadMode::Recover);
    ASSERT_TRUE(result.ok()) << describe(result.diagnostics);
    const auto groups = result.file->find("ENTITIES")->groups();
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].type(), "LINE");
    EXPECT_EQ(groups[1].type(), "CIRCLE");
    EXPECT_EQ(groups[1].line(), circleCodeLine);
    const auto* repair = findDiagnostic(result.diagnostics, Severity::Repaired, "ACME_THING");
    ASSERT_NE(repair, nullptr) << describe(result.diagnostics);
    EXPECT_EQ(repair->line, lineOf(lines, "9x9"));
    EXPECT_NE(repair->message().find("weiter ab Zeile " + std::to_string(circleCodeLine)),
              std::string::npos)
        << repair->message();
}

TEST(Reader, RecoveryRepairsWholeNumbersWrittenAsReals) {
    Lines lines = goodLines();
    replaceLine(lines, "     6", "6.0");
    const auto strict = cad::dxf::readDxf(joinLines(lines));
    EXPECT_FALSE(strict.ok());
    const auto result = cad::dxf::readDxf(joinLines(lines), ReadMode::Recover);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.file->header->insUnits(), 6);
    EXPECT_NE(findDiagnostic(result.diagnostics, Severity::Repaired, "als 6 gelesen"), nullptr)
        << describe(result.diagnostics);
}

TEST(Reader, ReportsFilesThatCannotBeOpened) {
    const auto result = cad::dxf::readDxfFile("/nonexistent/heliaris/x.dxf");
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.errorMessage().find("DXF-Fehler: Datei „/nonexistent/heliaris/x.dxf“"),
              std::string::npos)
        << result.errorMessage();
}

}  // namespace
