/*
 * Tests the location list: loadOrtsliste, which finds or creates the list file named in the user
 * INI file, and the Ortsliste lines with their parse, format, find and remove helpers. The loader
 * reads the file named under Ortsdaten/Datei. If that entry is empty or names a missing file, it
 * asks a service callback for a path, which asked_ counts. It then reads an existing file at that
 * path or writes the built-in places there, and records the path back in Datei. Messages go to a
 * sink collected in told_, and the scripted dialog transcript must stay empty; the lower suites
 * check line parsing, formatting, and reading and saving the list file byte for byte.
 */
#include "heliaris/settings/location_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "heliaris/settings/ini_file.h"
#include "platform/text/cp1252.h"
#include "settings_fixture.h"

using namespace heliaris;
using namespace settings_test;

namespace {

// Each test starts with an INI whose Datei entry names weg.dat, a file that is not in the test
// folder.
class LocationList : public ::testing::Test {
  protected:
    LocationList() { writeBytes(userIni_, "[Ortsdaten]\nDatei=" + dir_.file("weg.dat") + "\n"); }
    // Returns a service that counts each call in asked_ and answers with the given path, so a test
    // can check whether, and how often, the loader asked.
    std::function<std::optional<std::string>()> service(const std::string& path) {
        return [this, path]() -> std::optional<std::string> {
            ++asked_;
            return path;
        };
    }
    MessageSink keep() {
        return [this](const std::string& text) { told_.push_back(text); };
    }

    TempDir dir_;
    ScriptedDialogs dialogs_;
    // Members are built in declaration order, so dir_ must stay above this line for file() to name
    // a folder that exists; the constructor body then runs with userIni_ already set.
    std::string userIni_ = dir_.file("Heliaris.ini");
    int asked_ = 0;
    std::vector<std::string> told_;
};

// The INI names a missing file, so the service is asked once, the 32 built-in places are written
// to its path, one message says a new list was made, and Datei is switched to that path.
TEST_F(LocationList, AMissingFileIsCreatedWithTheBuiltInPlaces) {
    const std::string fresh = dir_.file("Ortsdaten.dat");
    const OrtslisteGeladen loaded = loadOrtsliste(userIni_, service(fresh), keep());
    EXPECT_EQ(asked_, 1);
    EXPECT_EQ(loaded.path, fresh);
    ASSERT_EQ(loaded.list.lines().size(), 32u);
    EXPECT_EQ(loaded.list.lines().front(), "Aachen;  +6.09; +50.79;");
    EXPECT_EQ(loaded.list.lines()[8], "Düsseldorf;  +6.81; +51.23;");
    EXPECT_EQ(loaded.list.lines().back(), "Würzburg;  +9.92; +49.75;");
    const std::vector<std::string> names = loaded.list.names();
    EXPECT_EQ(names[7], "Dresden");
    EXPECT_EQ(names[24], "New York");
    // On disk: Windows-1252 with single-byte umlauts, each line ending with a newline.
    const std::string bytes = readBytes(fresh);
    // rfind with position 0 is a starts-with test: the file begins with the first two built-in
    // lines.
    EXPECT_EQ(bytes.rfind("Aachen;  +6.09; +50.79;\nBerlin; +13.405; +52.520;\n", 0), 0u);
    EXPECT_NE(bytes.find("\nD\xfcsseldorf;  +6.81; +51.23;\n"), std::string::npos);
    EXPECT_NE(bytes.find("\nK\xf6ln;  +6.95; +50.94;\n"), std::string::npos);
    EXPECT_NE(bytes.find("\nM\xfcnchen; +11.54; +48.12;\n"), std::string::npos);
    EXPECT_NE(bytes.find("\nN\xfcrnberg; +11.04; +49.46;\n"), std::string::npos);
    // The last 27 bytes are the final line plus the newline before it, so the file ends in a
    // newline with no blank line after it; 32 newlines for 32 lines confirm it.
    EXPECT_EQ(bytes.substr(bytes.size() - 27), "\nW\xfcrzburg;  +9.92; +49.75;\n");
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 32);
    // The message, and the INI file points at the new list.
    EXPECT_EQ(told_,
              std::vector<std::string>{
                  "Ortsdaten konnten nicht gefunden werden.\nEine neue Liste wurde erstellt!"});
    EXPECT_EQ(dialogs_.transcript(), "");
    EXPECT_EQ(IniFile(userIni_).ReadString("Ortsdaten", "Datei"), fresh);
}

TEST_F(LocationList, ANewSettingsFolderGetsTheListInItWithoutAMessage) {
    // No path in the INI file: the list belongs in the settings folder and is made there once,
    // silently; the next load reads it.
    writeBytes(userIni_, "[Ortsdaten]\nOrt=Berlin\nDatei\n");
    const std::string fresh = dir_.file("Ortsdaten.dat");
    OrtslisteGeladen loaded = loadOrtsliste(userIni_, service(fresh), keep());
    EXPECT_EQ(loaded.path, fresh);
    EXPECT_EQ(loaded.list.lines().size(), 32u);
    EXPECT_EQ(IniFile(userIni_).ReadString("Ortsdaten", "Datei"), fresh);
    EXPECT_TRUE(told_.empty());
    EXPECT_EQ(dialogs_.transcript(), "");
    // The second load finds Datei filled and the file present, so the service count stays at 1.
    loaded = loadOrtsliste(userIni_, service(fresh), keep());
    EXPECT_EQ(loaded.list.lines().size(), 32u);
    EXPECT_EQ(asked_, 1);
    EXPECT_TRUE(told_.empty());
    EXPECT_EQ(dialogs_.transcript(), "");
}

// One line ends in CRLF and the last one in nothing; both are read without a CR, and the
// single-byte name comes back as UTF-8.
TEST_F(LocationList, AnExistingFileIsReadWithoutAskingTheService) {
    const std::string file = dir_.file("meine.dat");
    writeBytes(file, "Gr\xfcnheide; 13.8; 52.4;\r\nOhne Zeilenende; 1; 2;");
    // The temporary IniFile is destroyed at the end of this statement, which writes Datei to disk
    // before the load.
    IniFile(userIni_).Write("Ortsdaten", "Datei", file);
    const OrtslisteGeladen loaded = loadOrtsliste(userIni_, service(dir_.file("x.dat")), keep());
    EXPECT_EQ(asked_, 0);
    EXPECT_EQ(loaded.path, file);
    EXPECT_EQ(loaded.list.lines(),
              (std::vector<std::string>{"Grünheide; 13.8; 52.4;", "Ohne Zeilenende; 1; 2;"}));
    EXPECT_TRUE(told_.empty());
    EXPECT_EQ(dialogs_.transcript(), "");
}

// The named file is missing, but the service's path already holds a list: it is read rather than
// overwritten, Datei switches to it, and no message is sent.
TEST_F(LocationList, AnExistingDefaultFileIsTakenWithoutMessage) {
    const std::string file = dir_.file("Ortsdaten.dat");
    writeBytes(file, "Bonn;  +7.10; +50.72;\n");
    const OrtslisteGeladen loaded = loadOrtsliste(userIni_, service(file), keep());
    EXPECT_EQ(asked_, 1);
    EXPECT_EQ(loaded.list.lines(), std::vector<std::string>{"Bonn;  +7.10; +50.72;"});
    EXPECT_EQ(IniFile(userIni_).ReadString("Ortsdaten", "Datei"), file);
    EXPECT_TRUE(told_.empty());
    EXPECT_EQ(dialogs_.transcript(), "");
}

TEST_F(LocationList, WithoutServiceAnswerTheListStaysEmpty) {
    const std::string before = readBytes(userIni_);
    const OrtslisteGeladen loaded = loadOrtsliste(
        userIni_, [] { return std::optional<std::string>(); }, keep());
    EXPECT_TRUE(loaded.list.lines().empty());
    EXPECT_EQ(readBytes(userIni_), before);
    // Counting folder entries shows only the INI file is present, so no list file was created.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path()), fs::directory_iterator()), 1);
    EXPECT_TRUE(told_.empty());
    EXPECT_EQ(dialogs_.transcript(), "");
}

// The service's path lies in a folder that does not exist, so writing the built-in list fails;
// that path is still returned and the list stays empty.
TEST_F(LocationList, ACreatedFileThatCannotBeWrittenLeavesTheListEmpty) {
    const std::string unreachable = dir_.file("fehlt/Ortsdaten.dat");
    const OrtslisteGeladen loaded = loadOrtsliste(userIni_, service(unreachable), keep());
    EXPECT_TRUE(loaded.list.lines().empty());
    EXPECT_EQ(loaded.path, unreachable);
    EXPECT_TRUE(told_.empty());
    EXPECT_EQ(dialogs_.transcript(), "");  // nothing was created, so no message
}

// find compares the whole name field and returns the full line, from which ortLaenge and ortBreite
// read the numbers.
TEST(LocationLines, DresdenAndNewYork) {
    const auto& builtIn = builtInOrte();
    const Ortsliste list({builtIn.begin(), builtIn.end()});
    const std::optional<std::string> dresden = list.find("Dresden");
    ASSERT_TRUE(dresden);
    EXPECT_DOUBLE_EQ(ortLaenge(*dresden), 13.77);
    EXPECT_DOUBLE_EQ(ortBreite(*dresden), 51.05);
    const std::optional<std::string> newYork = list.find("New York");
    ASSERT_TRUE(newYork);
    EXPECT_DOUBLE_EQ(ortLaenge(*newYork), -73.99);  // west
    EXPECT_DOUBLE_EQ(ortBreite(*newYork), 40.75);   // north
    EXPECT_FALSE(list.find("dresden"));             // the name is compared exactly
    EXPECT_FALSE(list.find("Dres"));
}

TEST(LocationLines, BuiltInPlacesLieWhereTheyAre) {
    // Town centres as published, to within about 5 km (0.05°); west and south negative.
    struct Case {
        const char* name;
        double laenge, breite;
    };
    const Case cases[] = {
        {"Berlin", 13.405, 52.520}, {"Dessau", 12.24, 51.83},    {"Frankfurt", 8.68, 50.11},
        {"Havana", -82.37, 23.13},  {"Dresden", 13.74, 51.05},   {"New York", -74.00, 40.71},
        {"München", 11.58, 48.14},  {"Greenwich", 0.00, 51.48},  {"Hamburg", 9.99, 53.55},
        {"Würzburg", 9.95, 49.79},  {"Düsseldorf", 6.77, 51.23}, {"Magdeburg", 11.63, 52.12},
    };
    const auto& builtIn = builtInOrte();
    const Ortsliste list({builtIn.begin(), builtIn.end()});
    for (const Case& c : cases) {
        const std::optional<std::string> line = list.find(c.name);
        ASSERT_TRUE(line) << c.name;
        EXPECT_NEAR(ortLaenge(*line), c.laenge, 0.05) << c.name;
        EXPECT_NEAR(ortBreite(*line), c.breite, 0.05) << c.name;
    }
    // The place of the shipped settings is the list's Berlin.
    const IniFile shipped(std::string(HELIARIS_SOURCE_DIR) + "/resources/Heliaris.ini");
    ASSERT_EQ(shipped.ReadString("Ortsdaten", "Ort"), "Berlin");
    EXPECT_DOUBLE_EQ(shipped.ReadDouble("Ortsdaten", "Laenge"), ortLaenge(*list.find("Berlin")));
    EXPECT_DOUBLE_EQ(shipped.ReadDouble("Ortsdaten", "Breite"), ortBreite(*list.find("Berlin")));
}

// parseOrtZeile splits at the first two semicolons without trimming blanks; with no semicolon at
// all, every field gets the whole line, as the "Bonn" row shows.
TEST(LocationLines, ParsingSplitsAtTheFirstSemicolons) {
    struct Case {
        const char* line;
        OrtZeile expected;
    };
    const Case cases[] = {
        {"Bonn;  +7.10; +50.72;", {"Bonn", "  +7.10", " +50.72"}},
        {"Bonn; 7.1; 50.7; Rest;", {"Bonn", " 7.1", " 50.7"}},
        {"Bonn; 7.1; 50.7", {"Bonn", " 7.1", " 50.7"}},  // the last piece stays whole
        {"Bonn", {"Bonn", "Bonn", "Bonn"}},
        {"", {"", "", ""}},
        {";;;", {"", "", ""}},
    };
    for (const Case& c : cases) {
        const OrtZeile z = parseOrtZeile(c.line);
        EXPECT_EQ(z.name, c.expected.name) << c.line;
        EXPECT_EQ(z.laenge, c.expected.laenge) << c.line;
        EXPECT_EQ(z.breite, c.expected.breite) << c.line;
    }
    // The coordinate readers convert the leading number of their field, so trailing words are
    // ignored and "-3e1" gives -30; a field that starts with a word gives 0.
    EXPECT_DOUBLE_EQ(ortLaenge("X; +8.5 Grad Ost; -3e1;"), 8.5);
    EXPECT_DOUBLE_EQ(ortBreite("X; +8.5 Grad Ost; -3e1;"), -30.0);
    EXPECT_EQ(ortLaenge("X; Ost; 1;"), 0.0);
}

// Each number gets four decimals, right-aligned to width 8 directly after the semicolon; a wider
// value such as -179.5000 is written in full, not cut.
TEST(LocationLines, WrittenLinesUseFixedWidthNumbers) {
    EXPECT_EQ(formatOrtZeile("Dresden", 13.77, 51.05), "Dresden; 13.7700; 51.0500;");
    EXPECT_EQ(formatOrtZeile("New York", -73.99, 40.75), "New York;-73.9900; 40.7500;");
    EXPECT_EQ(formatOrtZeile("Greenwich", 0.0, 51.5), "Greenwich;  0.0000; 51.5000;");
    EXPECT_EQ(formatOrtZeile("Pol", -179.5, -89.99), "Pol;-179.5000;-89.9900;");
}

// find returns the first line named exactly "Halle", remove deletes every such line and returns
// how many, "Halle (Saale)" is a different name, and add appends at the end.
TEST(LocationLines, DuplicateNamesFindTheFirstAndAreRemovedTogether) {
    Ortsliste list(
        {"Halle; +11.98; +51.48;", "Bonn; 7; 50;", "Halle; 1; 2;", "Halle (Saale); 3; 4;"});
    EXPECT_EQ(list.find("Halle"), "Halle; +11.98; +51.48;");
    EXPECT_EQ(list.remove("Halle"), 2);
    EXPECT_EQ(list.lines(), (std::vector<std::string>{"Bonn; 7; 50;", "Halle (Saale); 3; 4;"}));
    EXPECT_EQ(list.remove("Halle"), 0);
    list.add(formatOrtZeile("Halle", 11.98, 51.48));
    EXPECT_EQ(list.names(), (std::vector<std::string>{"Bonn", "Halle (Saale)", "Halle"}));
}

// readOrtsliste keeps an empty line as an empty entry, drops the CR of a CRLF, and reads a
// 300-character line and an unterminated last line whole; a missing file, an empty path or a
// folder give no list.
TEST(LocationFile, LinesOfAnyLengthAndTheLastWithoutNewline) {
    TempDir dir;
    const std::string path = dir.file("Ortsdaten.dat");
    const std::string longName(300, 'L');
    writeBytes(path, longName + "; 1.0; 2.0;\n\nK\xf6ln;  +6.95; +50.94;\r\nZuletzt; 3; 4;");
    const std::optional<Ortsliste> list = readOrtsliste(path);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->lines(), (std::vector<std::string>{longName + "; 1.0; 2.0;", "",
                                                       "Köln;  +6.95; +50.94;", "Zuletzt; 3; 4;"}));
    EXPECT_FALSE(readOrtsliste(dir.file("fehlt.dat")));
    EXPECT_FALSE(readOrtsliste(""));
    EXPECT_FALSE(readOrtsliste(dir.path().string()));  // a folder
}

// Lines ended by CRs before the LF (a file copied in text mode twice) keep no CR in their data,
// so saving the list again and again changes nothing after the first time.
TEST(LocationFile, CarriageReturnsBeforeTheLineEndAreNoData) {
    TempDir dir;
    ScriptedDialogs dialogs;
    const std::string path = dir.file("Ortsdaten.dat");
    // Two and three CRs before the LF are all dropped, not only the last one.
    writeBytes(path, "Berlin; +13.42; +52.49;\r\r\nKiel; +10.10; +54.31;\r\r\r\n");
    const std::vector<std::string> expected{"Berlin; +13.42; +52.49;", "Kiel; +10.10; +54.31;"};
    ASSERT_EQ(readOrtsliste(path)->lines(), expected);
    for (int save = 0; save < 2; ++save) {
        ASSERT_TRUE(saveOrtsliste(path, *readOrtsliste(path), {}));
        EXPECT_EQ(readBytes(path), "Berlin; +13.42; +52.49;\nKiel; +10.10; +54.31;\n");
    }
}

// Saving replaces the whole file, converting UTF-8 names to single-byte Windows-1252 and ending
// every line with a newline; a path in a missing folder fails with one message starting with a
// fixed line.
TEST(LocationFile, SaveWritesEveryLineInOrder) {
    TempDir dir;
    ScriptedDialogs dialogs;
    const std::string path = dir.file("Ortsdaten.dat");
    writeBytes(path, "Alt; 0; 0;\nNoch mehr; 1; 1;\n");
    const Ortsliste list({"München; +11.54; +48.12;", formatOrtZeile("Zürich", 8.54, 47.37)});
    std::vector<std::string> told;
    const MessageSink keep = [&told](const std::string& text) { told.push_back(text); };
    ASSERT_TRUE(saveOrtsliste(path, list, keep));
    EXPECT_EQ(readBytes(path), "M\xfcnchen; +11.54; +48.12;\nZ\xfcrich;  8.5400; 47.3700;\n");
    // Reading the file back gives exactly the saved lines, so the encoding survives the round
    // trip.
    EXPECT_EQ(readOrtsliste(path)->lines(), list.lines());
    EXPECT_TRUE(told.empty());
    EXPECT_FALSE(saveOrtsliste(dir.file("fehlt/Ortsdaten.dat"), list, keep));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].rfind("Die Ortsliste konnte nicht gespeichert werden.\n", 0), 0u) << told[0];
    EXPECT_EQ(dialogs.transcript(), "");
}

}  // namespace
