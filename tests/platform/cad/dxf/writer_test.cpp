#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/cad/dxf/tag_reader.h"
#include "platform/cad/dxf/tag_writer.h"
#include "tests/platform/cad/dxf/dxf_text.h"
#include "tests/platform/cad/dxf/ezdxf_harness.h"

namespace {

using cad::dxf::Tag;
using dxftest::describe;

cad::dxf::DxfFile smallFile() {
    cad::dxf::DxfFile file;
    file.header.emplace();
    file.header->setAcadVer("AC1015");
    file.header->setHandSeed(0x2F);
    file.header->setInsUnits(6);
    cad::dxf::Section entities{"ENTITIES", 0, {}};
    entities.tags = {Tag::text(0, "3DFACE"),  Tag::handle(5, 0x1A), Tag::handle(330, 0x1F),
                     Tag::text(8, "Dach"),    Tag::real(10, 0.0),   Tag::real(20, 0.1),
                     Tag::real(30, -2.5e-7),  Tag::integer(70, 5),  Tag::integer(1071, -3),
                     Tag::binary(310, "00FF")};
    file.sections.push_back(std::move(entities));
    return file;
}

TEST(Writer, LaysOutCodesAndValuesAsAutoCadDoes) {
    std::string out;
    const auto r = cad::dxf::writeDxf(smallFile(), out, {cad::dxf::LineEnding::Lf, {}});
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(out,
              "  0\nSECTION\n  2\nHEADER\n"
              "  9\n$ACADVER\n  1\nAC1015\n"
              "  9\n$HANDSEED\n  5\n2F\n"
              "  9\n$INSUNITS\n 70\n6\n"
              "  0\nENDSEC\n"
              "  0\nSECTION\n  2\nENTITIES\n"
              "  0\n3DFACE\n  5\n1A\n330\n1F\n  8\nDach\n"
              " 10\n0.0\n 20\n0.1\n 30\n-2.5e-07\n 70\n5\n1071\n-3\n310\n00FF\n"
              "  0\nENDSEC\n  0\nEOF\n");
}

TEST(Writer, CrLfByDefault) {
    std::string out;
    ASSERT_TRUE(cad::dxf::writeDxf(smallFile(), out).ok);
    std::size_t lines = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (out[i] == '\n') {
            ++lines;
            EXPECT_EQ(out[i - 1], '\r');
        }
    }
    EXPECT_EQ(lines % 2, 0u);
    EXPECT_GT(lines, 20u);
}

TEST(Writer, ReadWriteReadKeepsEveryTag) {
    const auto first = cad::dxf::readDxf(dxftest::joinLines(dxftest::goodLines()));
    ASSERT_TRUE(first.ok());
    std::string out;
    ASSERT_TRUE(cad::dxf::writeDxf(*first.file, out).ok);
    const auto second = cad::dxf::readDxf(out);
    ASSERT_TRUE(second.ok()) << describe(second.diagnostics);
    EXPECT_EQ(second.file->header->toTags(), first.file->header->toTags());
    ASSERT_EQ(second.file->sections.size(), first.file->sections.size());
    EXPECT_EQ(second.file->sections[0].tags, first.file->sections[0].tags);

    const auto mine = cad::dxf::readDxf([] {
        std::string s;
        cad::dxf::writeDxf(smallFile(), s);
        return s;
    }());
    ASSERT_TRUE(mine.ok()) << describe(mine.diagnostics);
    EXPECT_EQ(mine.file->sections[0].tags, smallFile().sections[0].tags);
    EXPECT_EQ(mine.file->header->handSeed(), 0x2Fu);
}

// Control characters other than line breaks are written as a caret and a letter, so the file
// stays text and reads back as written.
TEST(Writer, ControlCharactersAreWrittenInCaretForm) {
    cad::dxf::DxfFile file = smallFile();
    file.sections[0].tags.push_back(Tag::text(1, std::string("A\x07"
                                                             "B\x00"
                                                             "C\tD^E",
                                                             9)));
    std::string text;
    const cad::dxf::WriteResult w = cad::dxf::writeDxf(file, text);
    ASSERT_TRUE(w.ok) << w.message;
    EXPECT_NE(text.find("\nA^GB^@C\tD^E\r\n"), std::string::npos) << text;
    const auto again = cad::dxf::readDxf(text, cad::dxf::ReadMode::Strict);
    ASSERT_TRUE(again.ok()) << dxftest::describe(again.diagnostics);
}

// Plain text is written as it stands in long runs; whatever stands out is noticed wherever it
// stands in the text, at the start, in the middle of a run or in the short tail.
TEST(Writer, TextIsEncodedWhereverItsSpecialCharacterStands) {
    struct Case {
        std::string special, written;
        bool ok;
    };
    const Case cases[] = {{"\x07", "^G", true},   {"\t", "\t", true}, {"\xC3\xA4", "\xE4", true},
                          {"\x7F", "\x7F", true}, {"\n", "", false},  {"\r", "", false},
                          {"~", "~", true}};
    for (const Case& c : cases)
        for (std::size_t at = 0; at <= 19; ++at) {
            const std::string plain = "abcdefghijklmnopqrs";
            const std::string text = plain.substr(0, at) + c.special + plain.substr(at);
            std::string out;
            cad::dxf::TagWriter writer(out, cad::dxf::Encoding::Cp1252, cad::dxf::LineEnding::Lf);
            EXPECT_EQ(writer.write(1, text), c.ok) << at;
            if (c.ok) {
                EXPECT_EQ(out, "  1\n" + plain.substr(0, at) + c.written + plain.substr(at) + "\n")
                    << at;
            }
        }
}

TEST(Writer, RefusesValuesNoFileCanHoldAndKeepsTheOldFile) {
    dxftest::ScratchDir dir;
    const auto path = dir / "zeichnung.dxf";
    ASSERT_TRUE(cad::dxf::writeDxfFile(smallFile(), path).ok);
    const std::string good = dxftest::readBytes(path);

    cad::dxf::DxfFile broken = smallFile();
    broken.sections[0].tags.push_back(Tag::text(1, "zwei\nZeilen"));
    auto r = cad::dxf::writeDxfFile(broken, path);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message,
              "DXF-Fehler beim Schreiben: Wert zu Gruppencode 1 enthält einen Zeilenumbruch "
              "(Abschnitt ENTITIES)");

    cad::dxf::DxfFile infinite = smallFile();
    infinite.sections[0].tags.push_back(Tag::real(40, std::numeric_limits<double>::infinity()));
    r = cad::dxf::writeDxfFile(infinite, path);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("Gruppencode 40 ist keine endliche Zahl"), std::string::npos);

    EXPECT_EQ(dxftest::readBytes(path), good);
    r = cad::dxf::writeDxfFile(smallFile(), dir / "fehlt" / "x.dxf");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message.rfind("DXF-Fehler beim Schreiben: Datei „", 0), 0u) << r.message;
}

}  // namespace
