/*
 * Checks how the DXF reader and writer choose and apply a text encoding. encodingFor picks UTF-8
 * or code page 1252 from $ACADVER and $DWGCODEPAGE. readDxf turns either kind of file, and \U+
 * escapes, into UTF-8 strings. writeDxf encodes back for the version in the header.
 * drawingWithText builds each input around one TEXT entity so that textOf can pull its group 1
 * value, and the writing tests read a file first to get its header.
 */
#include <gtest/gtest.h>

#include "platform/cad/dxf/encoding.h"
#include "platform/cad/dxf/tag_reader.h"
#include "platform/cad/dxf/tag_writer.h"
#include "tests/platform/cad/dxf/dxf_text.h"

namespace {

using cad::dxf::Encoding;
using dxftest::describe;
using dxftest::joinLines;

// A drawing of `acadver` whose one TEXT has `text` (bytes as they stand in the file).
std::string drawingWithText(const std::string& acadver, const std::string& codepage,
                            const std::string& text) {
    // The header holds only $ACADVER, plus $DWGCODEPAGE when codepage is non-empty. The text goes
    // into both the layer (8) and the TEXT value (1), so a test can check that decoding covers
    // more than the value.
    std::vector<std::string> lines = {"  0", "SECTION",  "  2", "HEADER",
                                      "  9", "$ACADVER", "  1", acadver};
    if (!codepage.empty()) {
        lines.insert(lines.end(), {"  9", "$DWGCODEPAGE", "  3", codepage});
    }
    lines.insert(lines.end(), {"  0", "ENDSEC", "  0", "SECTION", "  2", "ENTITIES", "  0", "TEXT",
                               "  8", text, "  1", text, "  0", "ENDSEC", "  0", "EOF"});
    return joinLines(lines);
}

// Dereferences each find result, so it relies on an ENTITIES section whose first group has a group
// 1 tag.
std::string textOf(const cad::dxf::ReadResult& result) {
    return result.file->find("ENTITIES")->groups().at(0).find(1)->str();
}

TEST(Encoding, VersionDecidesBetweenUtf8AndTheCodePage) {
    struct Case {
        const char* acadver;
        const char* codepage;
        Encoding encoding;
        bool warns;
    };
    // In these cases the version alone decides from AC1021 on. Below that the file reads as
    // Cp1252, and a warning comes from a code page other than ANSI_1252 (compared without regard
    // to case) or from a version not in AC form. An empty version gives Cp1252 with no warning.
    const Case cases[] = {
        {"AC1009", "ANSI_1252", Encoding::Cp1252, false},
        {"AC1015", "ansi_1252", Encoding::Cp1252, false},
        {"AC1018", "", Encoding::Cp1252, false},
        {"AC1021", "ANSI_1252", Encoding::Utf8, false},
        {"AC1032", "ANSI_932", Encoding::Utf8, false},  // the code page does not count any more
        {"AC1015", "ANSI_1250", Encoding::Cp1252, true},
        {"", "", Encoding::Cp1252, false},
        {"R2000", "ANSI_1252", Encoding::Cp1252, true},
    };
    for (const Case& c : cases) {
        std::string warning;
        EXPECT_EQ(cad::dxf::encodingFor(c.acadver, c.codepage, &warning), c.encoding)
            << c.acadver << " " << c.codepage;
        EXPECT_EQ(!warning.empty(), c.warns) << c.acadver << " " << c.codepage << ": " << warning;
    }
    EXPECT_EQ(cad::dxf::releaseName("AC1024"), "R2010");
    EXPECT_EQ(cad::dxf::acadVersionNumber("AC1032"), 1032);
    // A version not in the AC-and-digits form gives 0 rather than an error.
    EXPECT_EQ(cad::dxf::acadVersionNumber("ACxyz1"), 0);
}

TEST(Encoding, UmlautsArriveAsUtf8FromEitherKindOfFile) {
    // The Cp1252 bytes are written as escapes and expected back as UTF-8, in both the value and
    // the layer name.
    const auto ansi = cad::dxf::readDxf(drawingWithText("AC1015", "ANSI_1252", "W\xE4nde \x80"));
    ASSERT_TRUE(ansi.ok()) << describe(ansi.diagnostics);
    EXPECT_EQ(ansi.encoding, Encoding::Cp1252);
    EXPECT_EQ(textOf(ansi), "Wände €");
    EXPECT_EQ(ansi.file->find("ENTITIES")->groups()[0].find(8)->str(), "Wände €");

    const auto utf8 = cad::dxf::readDxf(drawingWithText("AC1021", "ANSI_1252", "Wände €"));
    ASSERT_TRUE(utf8.ok()) << describe(utf8.diagnostics);
    EXPECT_EQ(utf8.encoding, Encoding::Utf8);
    EXPECT_EQ(textOf(utf8), "Wände €");

    // An unsupported code page is read as ANSI_1252 and reported by exactly one warning, while
    // reading still succeeds.
    const auto unknownPage = cad::dxf::readDxf(drawingWithText("AC1015", "ANSI_1250", "W\xE4nde"));
    ASSERT_TRUE(unknownPage.ok());
    EXPECT_EQ(textOf(unknownPage), "Wände");
    ASSERT_EQ(unknownPage.diagnostics.size(), 1u);
    EXPECT_EQ(unknownPage.diagnostics[0].message(),
              "DXF-Warnung: Codepage „ANSI_1250“ wird nicht unterstützt; als ANSI_1252 gelesen");
}

TEST(Encoding, UnicodeEscapesAreDecoded) {
    struct Case {
        const char* written;
        const char* read;
    };
    // Escapes are decoded in every version tried, a surrogate pair joins into one character, and
    // hex digits may be lower case. An escape that is too short, a lone surrogate or a zero code
    // point stays as written, and a backslash not followed by U+ passes through.
    const Case cases[] = {
        {"\\U+6F22\\U+5B57", "漢字"},
        {"Stra\\U+00dfe", "Straße"},
        {"\\U+D83D\\U+DE00!", "😀!"},
        {"\\U+12 bleibt", "\\U+12 bleibt"},      // too short
        {"\\U+D83D allein", "\\U+D83D allein"},  // lone surrogate
        {"\\U+0000", "\\U+0000"},
        {"C:\\Pfad\\Unter", "C:\\Pfad\\Unter"},
    };
    for (const Case& c : cases) {
        for (const char* acadver : {"AC1009", "AC1015", "AC1024"}) {
            const auto result = cad::dxf::readDxf(drawingWithText(acadver, "", c.written));
            ASSERT_TRUE(result.ok()) << describe(result.diagnostics);
            EXPECT_EQ(textOf(result), c.read) << acadver << " " << c.written;
        }
    }
}

TEST(Encoding, WritingEncodesForTheTargetVersion) {
    const std::string text = "Wände € 漢 😀";
    struct Case {
        const char* acadver;
        std::string bytes;
    };
    // For AC1018 and below, the writer puts Cp1252 bytes where it can and \U+ escapes for the
    // rest, writing a character beyond the basic plane as a surrogate pair. From AC1021 on, the
    // UTF-8 bytes go out unchanged.
    const Case cases[] = {
        {"AC1009", "W\xE4nde \x80 \\U+6F22 \\U+D83D\\U+DE00"},
        {"AC1015", "W\xE4nde \x80 \\U+6F22 \\U+D83D\\U+DE00"},
        {"AC1018", "W\xE4nde \x80 \\U+6F22 \\U+D83D\\U+DE00"},
        {"AC1021", text},
        {"AC1024", text},
        {"AC1032", text},
    };
    for (const Case& c : cases) {
        const auto read = cad::dxf::readDxf(drawingWithText(c.acadver, "ANSI_1252", "x"));
        ASSERT_TRUE(read.ok());
        // The read file is copied so the tag can be appended without touching read. The copy keeps
        // $ACADVER, and the expected bytes show that the writer encodes by that value.
        cad::dxf::DxfFile file = *read.file;
        file.find("ENTITIES")->tags.push_back(cad::dxf::Tag::text(3, text));
        std::string out;
        ASSERT_TRUE(cad::dxf::writeDxf(file, out).ok);
        // Written lines end in CR LF and group codes are padded to three characters, so the search
        // string must match both exactly.
        EXPECT_NE(out.find("  3\r\n" + c.bytes + "\r\n"), std::string::npos) << c.acadver;

        const auto back = cad::dxf::readDxf(out);
        ASSERT_TRUE(back.ok()) << describe(back.diagnostics);
        EXPECT_EQ(back.file->find("ENTITIES")->groups()[0].find(3)->str(), text) << c.acadver;
    }
}

TEST(Encoding, AnsiFilesAreAlwaysLabelledAnsi1252) {
    const auto read = cad::dxf::readDxf(drawingWithText("AC1015", "ANSI_1250", "x"));
    ASSERT_TRUE(read.ok());
    std::string out;
    ASSERT_TRUE(cad::dxf::writeDxf(*read.file, out).ok);
    // Whatever code page was read, the header written for an AC1015 file names ANSI_1252, the page
    // of the bytes the writer puts out.
    EXPECT_NE(out.find("$DWGCODEPAGE\r\n  3\r\nANSI_1252\r\n"), std::string::npos) << out;
}

}  // namespace
