#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>

#include "platform/text/cp1252.h"
#include "platform/text/file_io.h"
#include "platform/text/utf8.h"
#include "tests/platform/cad/dxf/ezdxf_harness.h"

namespace {

TEST(Cp1252, EveryByteSurvivesTheRoundTripThroughUtf8) {
    std::string all;
    for (int b = 1; b < 256; ++b) {
        all.push_back(static_cast<char>(b));
    }
    const std::string utf8 = text::cp1252ToUtf8(all);
    EXPECT_TRUE(text::isValidUtf8(utf8));
    EXPECT_EQ(text::utf8ToCp1252(utf8), all);
}

TEST(Cp1252, KnownCharactersOfTheCodePage) {
    struct Case {
        unsigned char byte;
        char32_t unicode;
    };
    const Case cases[] = {
        {0xE4, U'ä'}, {0xF6, U'ö'}, {0xFC, U'ü'}, {0xDF, U'ß'}, {0xC4, U'Ä'},
        {0x80, U'€'}, {0x96, U'–'}, {0x84, U'„'}, {0x93, U'“'}, {0x41, U'A'},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text::cp1252ToUnicode(c.byte), c.unicode) << int(c.byte);
        EXPECT_EQ(text::unicodeToCp1252(c.unicode), c.byte) << int(c.byte);
    }
    EXPECT_EQ(text::cp1252ToUtf8("Gr\xF6\xDF"
                                 "e \x80"),
              "Größe €");
    EXPECT_FALSE(text::unicodeToCp1252(U'漢').has_value());
}

TEST(Cp1252, UnmappableCharactersGoToTheHandlerOrBecomeQuestionMarks) {
    EXPECT_EQ(text::utf8ToCp1252("a漢b"), "a?b");
    const auto braces = [](char32_t cp, std::string& out) {
        out += "{" + std::to_string(static_cast<unsigned>(cp)) + "}";
    };
    EXPECT_EQ(text::utf8ToCp1252("ä漢", braces), "\xE4{28450}");
    // A malformed byte arrives as U+FFFD.
    EXPECT_EQ(text::utf8ToCp1252("x\xFFy", braces), "x{65533}y");
}

TEST(Utf8, ValidationRejectsMalformedSequences) {
    EXPECT_TRUE(text::isValidUtf8("Größe 漢 😀"));
    const char* bad[] = {"\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE4 ", "\x80"};
    for (const char* s : bad) {
        EXPECT_FALSE(text::isValidUtf8(s)) << s;
    }
    std::string out;
    text::appendUtf8(out, 0x1F600);
    text::appendUtf8(out, 0xD800);  // a surrogate is no character
    EXPECT_EQ(out, "😀\xEF\xBF\xBD");
}

TEST(FileIo, AtomicWriteReplacesTheTargetAndLeavesNoTemporaryFile) {
    dxftest::ScratchDir dir;
    const auto target = dir / "a.txt";
    dxftest::writeBytes(target, "old");
    const text::FileResult r = text::writeFileAtomically(target, "new contents");
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(dxftest::readBytes(target), "new contents");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1);
    std::string back;
    ASSERT_TRUE(text::readWholeFile(target, back).ok);
    EXPECT_EQ(back, "new contents");
}

TEST(FileIo, FileWrittenInPiecesIsExactAndOnlyReplacesTheTargetOnCommit) {
    dxftest::ScratchDir dir;
    const auto target = dir / "a.txt";
    dxftest::writeBytes(target, "old");
    // Pieces far smaller and far larger than the buffer, in turn.
    std::string expected;
    {
        text::AtomicFile file(target);
        for (int i = 0; i < 200; ++i) {
            const std::string piece(i % 7 == 0 ? 300'000 + i : 1 + i % 13, char('a' + i % 26));
            file.write(piece);
            expected += piece;
        }
        ASSERT_TRUE(file.ok()) << file.message();
        EXPECT_EQ(dxftest::readBytes(target), "old");  // nothing replaced before the commit
        const text::FileResult r = file.commit();
        ASSERT_TRUE(r.ok) << r.message;
    }
    EXPECT_EQ(dxftest::readBytes(target), expected);

    {
        text::AtomicFile dropped(target);
        dropped.write(std::string(1'000'000, 'x'));
    }  // dropped without a commit
    EXPECT_EQ(dxftest::readBytes(target), expected);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1);

    text::AtomicFile nowhere(dir / "no" / "x.txt");
    nowhere.write("x");
    EXPECT_FALSE(nowhere.ok());
    const text::FileResult failed = nowhere.commit();
    EXPECT_FALSE(failed.ok);
    EXPECT_NE(failed.message.find("kann nicht geschrieben werden"), std::string::npos)
        << failed.message;
}

// Temporary files that killed writers left in a folder go with the next write there; files of
// other names, and a temporary whose writer still lives (holding its lock), stay.
TEST(FileIo, NextWriteRemovesTheTemporariesOfKilledWriters) {
    dxftest::ScratchDir dir;
    const char* stale[] = {"zeichnung.dxf.tmp-a1B2c3", "Heliaris.ini.tmp-XyZ789",
                           "bericht.txt.tmp-000000"};
    const char* kept[] = {"notiz.tmp-abc", "plan.dxf.tmp-abc-12", "plan.tmp-12345",
                          "daten.tmp-ab!def", "ein.tmp-ABCDEFG"};
    for (const char* name : stale)
        dxftest::writeBytes(dir / name, "half");
    for (const char* name : kept)
        dxftest::writeBytes(dir / name, "mine");
    const auto living = dir / "anderer.dxf.tmp-Lebt01";
    dxftest::writeBytes(living, "being written");
    const int fd = ::open(living.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);

    ASSERT_TRUE(text::writeFileAtomically(dir / "neu.txt", "new").ok);
    for (const char* name : stale)
        EXPECT_FALSE(std::filesystem::exists(dir / name)) << name;
    for (const char* name : kept)
        EXPECT_EQ(dxftest::readBytes(dir / name), "mine") << name;
    EXPECT_EQ(dxftest::readBytes(living), "being written");
    ::close(fd);
}

TEST(FileIo, FailedWriteKeepsWhatWasThere) {
    dxftest::ScratchDir dir;
    // The target is a folder with contents: the rename must fail and leave it intact.
    const auto target = dir / "folder";
    std::filesystem::create_directories(target);
    dxftest::writeBytes(target / "inside.txt", "keep");
    const text::FileResult r = text::writeFileAtomically(target, "x");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("kann nicht ersetzt werden"), std::string::npos) << r.message;
    EXPECT_EQ(dxftest::readBytes(target / "inside.txt"), "keep");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1);

    const text::FileResult missing = text::writeFileAtomically(dir / "no/such/dir/x.txt", "x");
    EXPECT_FALSE(missing.ok);
    EXPECT_NE(missing.message.find("no/such/dir/x.txt"), std::string::npos) << missing.message;

    std::string bytes;
    const text::FileResult unreadable = text::readWholeFile(dir / "nothing.txt", bytes);
    EXPECT_FALSE(unreadable.ok);
    EXPECT_NE(unreadable.message.find("kann nicht geöffnet werden"), std::string::npos);
}

}  // namespace
