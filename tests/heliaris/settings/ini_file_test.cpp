/*
 * Checks IniFile, the reader and writer of sectioned key=value settings files, against files
 * written byte for byte into a per-test temporary folder. Each test builds a file with make, opens
 * one or more IniFile objects on it, and then compares either the values read or the exact bytes
 * on disk. Changes reach the disk once the object goes out of scope, so the inner braces decide
 * when the file is written. Backups, messages sent to a MessageSink and Windows-1252 on disk are
 * checked the same way. The ScriptedDialogs transcript has to stay empty, which shows IniFile
 * opens no dialog of its own, and a last suite opens a drawing so a bare file name is looked up in
 * that drawing's folder.
 */
#include "heliaris/settings/ini_file.h"

#include <gtest/gtest.h>

#include "drawing_fixture.h"
#include "platform/cad/dxf/drawing_io.h"
#include "settings_fixture.h"

using heliaris::IniFile;
using namespace settings_test;

namespace {

// Each test gets its own TempDir, a scripted front end whose transcript is expected to stay empty,
// and told_, which collects whatever the sink from keep is given.
class IniFileTest : public ::testing::Test {
  protected:
    // Writes the bytes unchanged into the test folder and returns the full path, so a test
    // controls every CR, tab and byte of the file it opens; the default name is the one backupPath
    // maps to Heliaris.IBK.
    std::string make(const std::string& bytes, const std::string& name = "Heliaris.ini") {
        const std::string path = dir_.file(name);
        writeBytes(path, bytes);
        return path;
    }
    // A message sink that keeps what it is told.
    heliaris::MessageSink keep() {
        // The lambda captures this, so the sink must not outlive the fixture; each message is
        // appended in the order it arrives.
        return [this](const std::string& text) { told_.push_back(text); };
    }
    // Members are destroyed in reverse order of declaration, so the folder is removed only after
    // the dialogs and messages are gone.
    TempDir dir_;
    ScriptedDialogs dialogs_;
    std::vector<std::string> told_;
};

// Each row reads one section/key pair from the same file; value starts as "alt" so that the second
// check also proves a failed Read empties it instead of leaving it untouched.
TEST_F(IniFileTest, ReadsEntriesByTheFormatRules) {
    struct Case {
        const char* section;
        const char* key;
        bool found;
        const char* value;
    };
    // The file mixes an entry before any header, a lower-case twin of the later Zeit section, tab
    // and CRLF padding, a key without "=", an unclosed header and a header padded outside its
    // brackets, so each row below hits one rule.
    const std::string path = make(
        "vorne=1\n"
        "[zeit]\n"
        "Zone = 9\n"
        "  Sommerzeit\t=\t1  \r\n"
        "Leer\n"
        "[Ende\n"
        "Gleich = a=b = c\n"
        "\n"
        "  [ Ortsdaten ]  \n"
        "Ort=Bonn\n"
        "[Zeit]\n"
        "Zone=4\n");
    const IniFile ini(path);
    ASSERT_TRUE(ini.isLoaded());
    // The " Ortsdaten " row is found while the "Ortsdaten" row is not, so blanks outside the
    // brackets are trimmed but blanks inside stay part of the name.
    const Case cases[] = {
        {"Zeit", "Zone", true, "9"},           // headers and keys ignore letter case
        {"ZEIT", "zone", true, "9"},           // the first of two equal sections counts
        {"zeit", "Sommerzeit", true, "1"},     // blanks, tabs and CR around key and value
        {"Zeit", "Leer", true, ""},            // a line without "=" is a key without value
        {"Zeit", "Gleich", true, "a=b = c"},   // split at the first "="
        {" Ortsdaten ", "Ort", true, "Bonn"},  // the name is the text between the brackets
        {"Ortsdaten", "Ort", false, ""},
        {"", "vorne", true, "1"},     // lines before the first header
        {"Zeit", "[Ende", true, ""},  // no closing bracket: an entry
        {"Zeit", "Fehlt", false, ""},
        {"Fehlt", "Zone", false, ""},
    };
    for (const Case& c : cases) {
        std::string value = "alt";
        // Streaming section and key into the failure text tells which row of the table failed.
        EXPECT_EQ(ini.Read(c.section, c.key, value), c.found) << c.section << "/" << c.key;
        EXPECT_EQ(value, c.value) << c.section << "/" << c.key;
    }
}

// ReadInt and ReadDouble take the leading number after blanks and give 0 for empty, wordy or
// absent values; for example "  13.77 Grad" gives 13.77 as a double but 13 as an int, and " 42abc"
// gives 42.
TEST_F(IniFileTest, ConvertsNumbersFromTheirLeadingDigits) {
    const IniFile ini(
        make("[A]\ni= 42abc\nneg=-7\nr=  13.77 Grad\nleer=\ntext=zwei\n"
             "gross=99999999999\n"));
    EXPECT_EQ(ini.ReadInt("a", "i"), 42);
    EXPECT_EQ(ini.ReadInt("a", "neg"), -7);
    EXPECT_DOUBLE_EQ(ini.ReadDouble("a", "r"), 13.77);
    EXPECT_EQ(ini.ReadInt("a", "r"), 13);
    EXPECT_EQ(ini.ReadInt("a", "leer"), 0);
    EXPECT_EQ(ini.ReadInt("a", "text"), 0);
    EXPECT_EQ(ini.ReadInt("a", "fehlt"), 0);
    EXPECT_EQ(ini.ReadDouble("a", "fehlt"), 0.0);
    EXPECT_EQ(ini.ReadString("a", "fehlt"), "");
    EXPECT_EQ(ini.ReadInt("a", "gross"), 2147483647);  // clamped, never undefined
}

// A value equal to the stored one, even when written under a differently cased section and key or
// through WriteInt, does not mark the object modified, so nothing is written: the blanks around
// "=" survive and no backup appears.
TEST_F(IniFileTest, WritingTheSameValueLeavesTheFileUnsaved) {
    const std::string bytes = "[Zeit]\nZone = 9\n";
    const std::string path = make(bytes);
    {
        IniFile ini(path);
        ini.Write("ZEIT", "zone", "9");
        ini.WriteInt("Zeit", "Zone", 9);
        EXPECT_FALSE(ini.isModified());
    }
    EXPECT_EQ(readBytes(path), bytes);  // not even rewritten in normal form
    EXPECT_FALSE(fs::exists(IniFile::backupPath(path)));
}

// Traces how writes edit existing lines: a known key is rewritten in place as key=value without
// blanks, new keys follow the section's last entry, a missing section is appended at the end, and
// comment and blank lines keep their places.
TEST_F(IniFileTest, WritesKeysAndSectionsInPlace) {
    const std::string path = make(
        "; Kommentar\n"
        "[Zeit]\n"
        "zone = 9\n"
        "Leer\n"
        "\n"
        "[Ortsdaten]\n"
        "Ort=Bonn\n");
    {
        IniFile ini(path);
        ini.WriteInt("Zeit", "Zone", 10);     // keeps the key as it was spelt
        ini.Write("Zeit", "Restzeit", "5");   // after the last entry, before the blank line
        ini.Write("Zeit", "Sommerzeit", "");  // an empty value is written without "="
        ini.WriteDouble("Ortsdaten", "Laenge", 13.77);
        // One third shows the double format of twelve significant digits, 0.333333333333 below,
        // while 13.77 is written without trailing zeros.
        ini.WriteDouble("Ortsdaten", "Breite", 1.0 / 3.0);
        ini.WriteInt("Neu", "Wert", -5);
        EXPECT_TRUE(ini.isModified());
    }
    EXPECT_EQ(readBytes(path),
              "; Kommentar\n"
              "[Zeit]\n"
              "zone=10\n"
              "Leer\n"
              "Restzeit=5\n"
              "Sommerzeit\n"
              "\n"
              "[Ortsdaten]\n"
              "Ort=Bonn\n"
              "Laenge=13.77\n"
              "Breite=0.333333333333\n"
              "[Neu]\n"
              "Wert=-5\n");
    // A second object reads the saved file, proving that a key line without "=" comes back as
    // present with an empty value.
    const IniFile again(path);
    std::string value = "x";
    EXPECT_TRUE(again.Read("Zeit", "Sommerzeit", value));
    EXPECT_EQ(value, "");
}

// An entry whose key is a bracketed name ("[Zeit]=" is a key, not a header) stays an entry when
// the file is saved for another change: otherwise the lines after it would move into a section.
TEST_F(IniFileTest, ABracketedKeyStaysAKeyWhenTheFileIsSaved) {
    // "[Zeit]=" at the top is a key of the unnamed section, so Zone belongs there as well; the
    // padded "[Wetter]  =" is a key in Ortsdaten, so Wolken stays in Ortsdaten.
    const std::string path = make(
        "[Zeit]=\n"
        "Zone=9\n"
        "[Ortsdaten]\n"
        "  [Wetter]  =  \n"
        "Wolken=3\n");
    {
        IniFile ini(path);
        EXPECT_EQ(ini.ReadString("Zeit", "Zone"), "");
        EXPECT_EQ(ini.ReadString("", "Zone"), "9");
        ini.Write("Ortsdaten", "Ort", "Bonn");
    }
    // Saving trims the padded bracketed key to "[Wetter]=" but keeps its "=", which is what stops
    // it from being read as a header next time.
    EXPECT_EQ(readBytes(path),
              "[Zeit]=\n"
              "Zone=9\n"
              "[Ortsdaten]\n"
              "[Wetter]=\n"
              "Wolken=3\n"
              "Ort=Bonn\n");
    const IniFile again(path);
    std::string value = "x";
    EXPECT_FALSE(again.Read("Zeit", "Zone", value));
    EXPECT_EQ(value, "");
    EXPECT_EQ(again.ReadString("", "Zone"), "9");
    EXPECT_FALSE(again.Read("Wetter", "Wolken", value));
    EXPECT_EQ(again.ReadString("Ortsdaten", "Wolken"), "3");
    EXPECT_TRUE(again.Read("Ortsdaten", "[Wetter]", value));
    EXPECT_EQ(value, "");
}

// The backup sits beside the file with the extension IBK; each save replaces it with the bytes the
// file held before that save, so an older backup is overwritten.
TEST_F(IniFileTest, SaveKeepsThePreviousContentsAsBackup) {
    const std::string path = make("[Zeit]\nZone=8\n");
    const std::string backup = dir_.file("Heliaris.IBK");
    ASSERT_EQ(IniFile::backupPath(path), backup);
    writeBytes(backup, "alte Sicherung\n");
    {
        IniFile ini(path);
        ini.WriteInt("Zeit", "Zone", 9);
    }
    EXPECT_EQ(readBytes(backup), "[Zeit]\nZone=8\n");
    EXPECT_EQ(readBytes(path), "[Zeit]\nZone=9\n");
    {
        IniFile ini(path);
        ini.WriteInt("Zeit", "Zone", 10);
        // The backup still holding Zone=9 afterwards shows that once Save has cleared isModified,
        // destroying the object does not save a second time.
        EXPECT_TRUE(ini.Save());
        EXPECT_FALSE(ini.isModified());
    }
    EXPECT_EQ(readBytes(backup), "[Zeit]\nZone=9\n");
    EXPECT_EQ(dialogs_.transcript(), "");
}

TEST_F(IniFileTest, WithoutBackupOptionNoBackupIsWritten) {
    const std::string path = make("[A]\nb=1\n");
    {
        // The second argument is the create flag from CreateOptionMakesAnEmptyFile; the third,
        // false here, turns the backup off.
        IniFile ini(path, false, false);
        ini.Write("A", "b", "2");
    }
    EXPECT_EQ(readBytes(path), "[A]\nb=2\n");
    EXPECT_FALSE(fs::exists(IniFile::backupPath(path)));
}

// Only the text after the last dot of the file name is replaced, so dots in folders ("b.c") or
// earlier in the name ("Param.v2") stay, and a name with no extension gets ".IBK" appended.
TEST_F(IniFileTest, BackupNameReplacesTheExtensionOfTheFileName) {
    EXPECT_EQ(IniFile::backupPath("/a/b.c/Heliaris.ini"), "/a/b.c/Heliaris.IBK");
    EXPECT_EQ(IniFile::backupPath("/a/b.c/Param.v2.hxp"), "/a/b.c/Param.v2.IBK");
    EXPECT_EQ(IniFile::backupPath("/a/b.c/Heliaris"), "/a/b.c/Heliaris.IBK");
}

// For a file that does not exist, writes are held in memory so reads see them, but Save returns
// false, no file is created and no dialog is shown; an empty path is not loaded either.
TEST_F(IniFileTest, AMissingFileStaysEmptyAndIsNeverWritten) {
    const std::string path = dir_.file("fehlt.ini");
    {
        IniFile ini(path);
        EXPECT_FALSE(ini.isLoaded());
        ini.Write("Zeit", "Zone", "9");
        EXPECT_EQ(ini.ReadInt("Zeit", "Zone"), 9);  // held for this object only
        EXPECT_FALSE(ini.Save());
    }
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(dialogs_.transcript(), "");
    const IniFile empty("");
    EXPECT_FALSE(empty.isLoaded());
    EXPECT_STREQ(IniFile::className(), "IniFile");
}

// With create set, a missing file is made empty at once, so the later save backs up that empty
// file and the backup exists with no bytes.
TEST_F(IniFileTest, CreateOptionMakesAnEmptyFile) {
    const std::string path = dir_.file("neu.ini");
    {
        IniFile ini(path, true);
        EXPECT_TRUE(ini.isLoaded());
        ini.WriteInt("Zeit", "Zone", 9);
    }
    EXPECT_EQ(readBytes(path), "[Zeit]\nZone=9\n");
    EXPECT_EQ(readBytes(IniFile::backupPath(path)), "");
}

TEST_F(IniFileTest, TextIsWindows1252OnDisk) {
    // The literal is split after the escape so that the following "e" is not read as one more hex
    // digit of it; the same holds for "bung" below.
    const std::string path = make(
        "[Ortsdaten]\nOrt=K\xf6ln\n[Gr\xd6\xdf"
        "e]\nA=1\n");
    {
        // Files are Windows-1252 on disk and UTF-8 through the API; "grÖße" finds the header while
        // "GRÖSSE" does not, so case is ignored for non-ASCII letters but a two-letter spelling
        // does not match one letter.
        IniFile ini(path);
        EXPECT_EQ(ini.ReadString("Ortsdaten", "Ort"), "Köln");
        EXPECT_EQ(ini.ReadInt("grÖße", "a"), 1);
        EXPECT_EQ(ini.ReadInt("GRÖSSE", "a"), 0);
        std::string ort;
        EXPECT_TRUE(ini.Read("Ortsdaten", "Ort", ort));
        EXPECT_EQ(ort, "Köln");
        ini.Write("Ortsdaten", "Ort", "München");
        ini.Write("Ortsdaten", "Pfad", std::string("C:\\Übung"));
    }
    EXPECT_EQ(readBytes(path),
              "[Ortsdaten]\nOrt=M\xfcnchen\nPfad=C:\\\xdc"
              "bung\n[Gr\xd6\xdf"
              "e]\nA=1\n");
}

// A save into a folder removed after opening returns false, leaves the object modified and sends
// one message whose fixed first line names the path; once the folder is back, Save succeeds
// without another message.
TEST_F(IniFileTest, AFailedSaveIsReportedAndKeepsTheChangePending) {
    const fs::path sub = dir_.path() / "weg";
    fs::create_directories(sub);
    const std::string path = (sub / "Heliaris.ini").string();
    writeBytes(path, "[Zeit]\nZone=8\n");
    // This constructor takes the sink for failure messages, here recording into told_.
    IniFile ini(path, keep());
    ini.WriteInt("Zeit", "Zone", 9);
    fs::remove_all(sub);  // the folder is gone before the save
    EXPECT_FALSE(ini.Save());
    EXPECT_TRUE(ini.isModified());
    ASSERT_EQ(told_.size(), 1u);
    EXPECT_EQ(
        told_[0].rfind(
            "Die Einstellungen konnten nicht in der Datei '" + path + "' gespeichert werden.\n", 0),
        0u)
        << told_[0];
    EXPECT_GT(told_[0].size(), told_[0].find('\n') + 1);  // and why
    EXPECT_EQ(dialogs_.transcript(), "");                 // the settings show nothing themselves
    fs::create_directories(sub);
    EXPECT_TRUE(ini.Save());
    EXPECT_EQ(told_.size(), 1u);
    EXPECT_EQ(readBytes(path), "[Zeit]\nZone=9\n");
}

// A directory at the backup path cannot be replaced by a file, so the backup step fails and is
// reported, yet the settings file is still written with the change.
TEST_F(IniFileTest, AFailedBackupIsReportedButTheChangeIsSaved) {
    const std::string path = make("[Zeit]\nZone=8\n");
    const fs::path backup = IniFile::backupPath(path);
    fs::create_directories(backup / "belegt");  // a folder that cannot be replaced by a file
    {
        IniFile ini(path, keep());
        ini.WriteInt("Zeit", "Zone", 9);
    }
    EXPECT_EQ(readBytes(path), "[Zeit]\nZone=9\n");
    ASSERT_EQ(told_.size(), 1u);
    EXPECT_EQ(
        told_[0].rfind(
            "Die Sicherungskopie '" + backup.string() + "' konnte nicht angelegt werden.\n", 0),
        0u)
        << told_[0];
    EXPECT_EQ(dialogs_.transcript(), "");
}

// A 5000-character value and a last line with no final newline are both read whole.
TEST_F(IniFileTest, ALongLineIsOneEntry) {
    const std::string value(5000, 'x');
    const IniFile ini(make("[Protokoll]\nPfad=" + value + "\nSchreiben=1"));
    EXPECT_EQ(ini.ReadString("Protokoll", "Pfad"), value);
    EXPECT_EQ(ini.ReadInt("Protokoll", "Schreiben"), 1);  // last line without a newline
}

}  // namespace

namespace {

// Derives from DrawingTest for its db() and session_, so that a drawing can be saved and then
// opened.
class IniFileBesideDrawing : public DrawingTest {};

// A relative name absent from the working folder resolves against the open drawing's folder:
// path() gives the full path there, the save lands there, and the working folder gets no file.
TEST_F(IniFileBesideDrawing, AFileIsFoundInTheDrawingsFolder) {
    TempDir dir;
    ScriptedDialogs dialogs;
    const std::string drawing = dir.file("haus.dxf");
    ASSERT_TRUE(cad::dxf::saveDrawing(db(), drawing).ok);
    // Installs a loader that turns the DXF load result into a database plus error text, so
    // openDrawing can read the drawing saved just above.
    session_.files().load = [](const std::filesystem::path& p, std::string& error) {
        cad::dxf::LoadResult r = cad::dxf::loadDrawing(p);
        error = r.errorMessage();
        return std::move(r.db);
    };
    std::string error;
    ASSERT_NE(session_.openDrawing(drawing, error), nullptr) << error;
    const std::string name = "heliaris_neben_der_zeichnung.hxp";
    ASSERT_FALSE(fs::exists(name));  // not in the working folder
    writeBytes(dir.file(name), "[Zeit]\nZone=9\n");
    {
        IniFile ini(name);
        ASSERT_TRUE(ini.isLoaded());
        EXPECT_EQ(fs::path(ini.path()), dir.path() / name);
        ini.WriteInt("Zeit", "Zone", 10);
    }
    EXPECT_EQ(readBytes(dir.file(name)), "[Zeit]\nZone=10\n");
    EXPECT_FALSE(fs::exists(name));
}

}  // namespace
