// The sunlight-exposure proof driven by a script as a user runs it: a small drawing of two
// dwellings, the dialog filled in, the table written in the protocol's form and as JSON.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/cad/core/block.h"
#include "platform/cad/core/curves.h"
#include "platform/cad/core/database.h"
#include "platform/cad/core/symboltable.h"
#include "platform/cad/dxf/drawing_io.h"
#include "tests/app/run_program.h"

namespace {

namespace fs = std::filesystem;

using app_test::Outcome;

class VerificationRun : public ::testing::Test {
  protected:
    VerificationRun() {
        dir_ = fs::temp_directory_path() /
               ("heliaris_verification_test_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    ~VerificationRun() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    Outcome run(const std::string& script, const fs::path& drawing) {
        const fs::path file = dir_ / "run.scr";
        std::ofstream(file) << script;
        const std::string cmd = "cd " + dir_.string() + " && " + std::string(HOST_PROGRAM) +
                                " --home " + (dir_ / "home").string() + " --script " +
                                file.string() + " " + drawing.string() + " 2>&1";
        return app_test::runProgram(cmd);
    }

    static std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // A face on a layer; its handle for the script.
    static std::string face(AcDbDatabase& db, const char* layer, AcGePoint3d a, AcGePoint3d b,
                            AcGePoint3d c, AcGePoint3d d) {
        auto f = std::make_unique<AcDbFace>(a, b, c, d);
        f->setLayer(layer);
        AcDbObjectId id;
        EXPECT_EQ(db.modelSpace()->appendAcDbEntity(id, std::move(f)), Acad::eOk);
        return id.handle().text();
    }
    static void layer(AcDbDatabase& db, const char* name) {
        auto l = std::make_unique<AcDbLayerTableRecord>();
        l->setName(name);
        AcDbObjectId id;
        ASSERT_EQ(db.table("LAYER")->add(id, std::move(l)), Acad::eOk);
    }

    fs::path dir_;
};

}  // namespace

// Dwelling 1 has a window to the south, free, and one to the north; dwelling 2 one to the south
// behind a high building 5 m away. The proof by EN 17037 on 21 March: dwelling 1 passes by its
// south room, dwelling 2 fails.
TEST_F(VerificationRun, ScriptWritesTheTable) {
    AcDbDatabase db;
    layer(db, "Whg 1");
    layer(db, "Whg 2");
    layer(db, "Nachbar");
    const std::string south1 =
        face(db, "Whg 1", {0, 0, 1}, {1.2, 0, 1}, {1.2, 0, 2.5}, {0, 0, 2.5});
    const std::string north1 =
        face(db, "Whg 1", {1.2, 8, 1}, {0, 8, 1}, {0, 8, 2.5}, {1.2, 8, 2.5});
    const std::string south2 =
        face(db, "Whg 2", {100, 0, 1}, {101.2, 0, 1}, {101.2, 0, 2.5}, {100, 0, 2.5});
    // The neighbour: a closed block 5 m to 25 m south of the windows.
    face(db, "Nachbar", {30, -5, 0}, {200, -5, 0}, {200, -5, 30}, {30, -5, 30});
    face(db, "Nachbar", {30, -25, 0}, {200, -25, 0}, {200, -25, 30}, {30, -25, 30});
    face(db, "Nachbar", {30, -25, 0}, {30, -5, 0}, {30, -5, 30}, {30, -25, 30});
    face(db, "Nachbar", {200, -25, 0}, {200, -5, 0}, {200, -5, 30}, {200, -25, 30});
    face(db, "Nachbar", {30, -25, 30}, {200, -25, 30}, {200, -5, 30}, {30, -5, 30});
    const fs::path drawing = dir_ / "fenster.dxf";
    ASSERT_TRUE(cad::dxf::saveDrawing(db, drawing).ok);

    const fs::path table = dir_ / "nachweis.txt";
    const fs::path json = dir_ / "nachweis.json";
    const fs::path pdf = dir_ / "nachweis.pdf";
    const std::string select =
        "@click \"Fenster &wählen\"\n#" + south1 + "\n#" + north1 + "\n#" + south2 + "\n\n";
    const std::string script =
        "Qent_Solbil_Besonnung\n" + select +
        "@select \"&Regelwerk:\" \"EN 17037\"\n"
        "@set \"S&tichtag (TT.MM.):\" \"21.03.\"\n"
        "@set \"&Mindesthöhe der Sonne (°):\" \"11\"\n"
        "@set \"&Tabelle (.txt, .csv, .json oder .pdf):\" \"" +
        table.string() + "\"\n@click \"&Prüfen\"\n" + "Qent_Solbil_Besonnung\n" + select +
        "@set \"&Tabelle (.txt, .csv, .json oder .pdf):\" \"" + json.string() +
        "\"\n@click \"&Prüfen\"\n" + "Qent_Solbil_Besonnung\n" + select +
        "@set \"&Tabelle (.txt, .csv, .json oder .pdf):\" \"" + pdf.string() +
        "\"\n@click \"&Prüfen\"\n";
    const Outcome o = run(script, drawing);
    ASSERT_EQ(o.exitCode, 0) << o.transcript;
    EXPECT_NE(o.transcript.find("Besonnungsnachweis geschrieben: " + table.string()),
              std::string::npos)
        << o.transcript;

    // Windows-1252 with CR LF, in the protocol's form.
    const std::string text = read(table);
    EXPECT_NE(text.find("   Heliaris - Besonnungsnachweis\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Regelwerk: EN 17037\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Stichtag: 21.03. (w\xE4hlbar 01.02.-21.03.)"), std::string::npos) << text;
    EXPECT_NE(text.find("Berlin (L\xE4nge =  13.4050 \xF6.L."), std::string::npos) << text;
    auto lineOf = [&](const std::string& start) {
        const std::size_t at = text.find("\r\n" + start);
        return at == std::string::npos ? std::string()
                                       : text.substr(at + 2, text.find("\r\n", at + 2) - at - 2);
    };
    const std::string whg1 = lineOf("Whg 1  ");
    const std::string whg2 = lineOf("Whg 2  ");
    EXPECT_NE(whg1.find("Hoch"), std::string::npos) << text;
    EXPECT_NE(whg1.find("erf\xFCllt"), std::string::npos) << text;
    EXPECT_EQ(whg1.find("nicht"), std::string::npos) << text;
    EXPECT_NE(whg2.find("nicht erf\xFCllt"), std::string::npos) << text;
    EXPECT_NE(text.find("1 von 2 Wohnung(en) erf\xFCllen"), std::string::npos) << text;
    EXPECT_EQ(text.find('\n', 0), text.find("\r\n") + 1);

    // The same proof as JSON, read back by Python.
    const std::string check =
        "python3 -c \"import json,sys; d=json.load(open(sys.argv[1])); "
        "w={x['kennung']:x for x in d['fenster']}; "
        "assert d['regelwerk']['name']=='EN 17037', d; "
        "assert w['" +
        south1 +
        "']['tage'][0]['bezugspunkt_h']>=4, w; "
        "assert w['" +
        north1 +
        "']['tage'][0]['bezugspunkt_h']==0, w; "
        "assert w['" +
        south2 + "']['tage'][0]['bezugspunkt_h']<w['" + south1 +
        "']['tage'][0]['moeglich_h'], w; "
        "assert [x['erfuellt'] for x in d['wohnungen']]==[True, False], d\" " +
        json.string();
    EXPECT_EQ(std::system(check.c_str()), 0) << read(json);

    // The PDF report: the view with the windows in their colours, the legend of the levels, the
    // table; read back by pdftotext.
    const fs::path pdfText = dir_ / "nachweis.pdf.txt";
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "pdftotext (poppler-utils) fehlt";
    ASSERT_EQ(
        std::system(
            ("pdftotext -enc UTF-8 -layout " + pdf.string() + " " + pdfText.string()).c_str()),
        0);
    const std::string report = read(pdfText);
    for (const char* expected :
         {"Heliaris: Besonnungsnachweis", "Zeichnung: fenster.dxf", "Regelwerk: EN 17037",
          "nicht erreicht", "Mindestens", "Hoch", "Seite 1 von 2", "Wohnungen:", "nicht erfüllt"})
        EXPECT_NE(report.find(expected), std::string::npos) << expected << "\n" << report;
}

// A table that cannot be written fails the scripted run with its reason; the proof is still
// shown on the command line.
TEST_F(VerificationRun, TableThatCannotBeWrittenFailsTheScript) {
    AcDbDatabase db;
    layer(db, "Whg 1");
    const std::string w = face(db, "Whg 1", {0, 0, 1}, {1, 0, 1}, {1, 0, 2}, {0, 0, 2});
    const fs::path drawing = dir_ / "fenster.dxf";
    ASSERT_TRUE(cad::dxf::saveDrawing(db, drawing).ok);
    for (const std::string& target :
         {(dir_ / "fehlt" / "nachweis.txt").string(), (dir_ / "nachweis.doc").string()}) {
        const Outcome o = run("Qent_Solbil_Besonnung\n@click \"Fenster &wählen\"\n#" + w +
                                  "\n\n@set \"&Tabelle (.txt, .csv, .json oder .pdf):\" \"" +
                                  target + "\"\n@click \"&Prüfen\"\n",
                              drawing);
        EXPECT_NE(o.exitCode, 0) << o.transcript;
        EXPECT_NE(o.transcript.find("Besonnungsnachweis nicht geschrieben"), std::string::npos)
            << o.transcript;
        EXPECT_NE(o.transcript.find("Whg 1"), std::string::npos) << o.transcript;
        EXPECT_FALSE(fs::exists(target));
    }
}

// Windows as block references whose attribute names the dwelling (tag matched in any case):
// a drawing written as DXF text, three references of one window block.
TEST_F(VerificationRun, DwellingsByBlockAttribute) {
    std::string dxf;
    auto tag = [&dxf](int code, const std::string& value) {
        dxf += std::to_string(code) + "\n" + value + "\n";
    };
    tag(0, "SECTION"), tag(2, "BLOCKS"), tag(0, "BLOCK"), tag(8, "0"), tag(2, "FENSTER");
    tag(70, "2"), tag(10, "0"), tag(20, "0"), tag(30, "0"), tag(3, "FENSTER");
    tag(0, "ATTDEF"), tag(8, "0"), tag(10, "0"), tag(20, "0"), tag(30, "0"), tag(40, "0.2");
    tag(1, ""), tag(3, "Wohnung"), tag(2, "WOHNUNG"), tag(70, "0");
    tag(0, "3DFACE"), tag(8, "0");
    const char* corners[] = {"0", "0", "1", "1.2", "0", "1", "1.2", "0", "2.5", "0", "0", "2.5"};
    for (int i = 0; i < 12; ++i)
        tag(10 + i / 3 + (i % 3) * 10, corners[i]);
    tag(0, "ENDBLK"), tag(8, "0"), tag(0, "ENDSEC"), tag(0, "SECTION"), tag(2, "ENTITIES");
    const std::pair<const char*, const char*> references[] = {
        {"0", "Whg A"}, {"5", "Whg B"}, {"10", "Whg A"}};
    for (const auto& [x, dwelling] : references) {
        tag(0, "INSERT"), tag(8, "Fenster"), tag(66, "1"), tag(2, "FENSTER"), tag(10, x);
        tag(20, "0"), tag(30, "0");
        tag(0, "ATTRIB"), tag(8, "Fenster"), tag(10, x), tag(20, "0"), tag(30, "0");
        tag(40, "0.2"), tag(1, dwelling), tag(2, "WOHNUNG"), tag(70, "0");
        tag(0, "SEQEND"), tag(8, "Fenster");
    }
    tag(0, "ENDSEC"), tag(0, "EOF");
    const fs::path drawing = dir_ / "bloecke.dxf";
    std::ofstream(drawing) << dxf;
    const fs::path csv = dir_ / "w.csv";
    const Outcome o =
        run("Qent_Solbil_Besonnung\n@click \"Fenster &wählen\"\nALL\n\n"
            "@click \"nach Block&attribut\"\n@set \"Attribut&name:\" \"wohnung\"\n"
            "@set \"&Tabelle (.txt, .csv, .json oder .pdf):\" \"" +
                csv.string() + "\"\n@click \"&Prüfen\"\n",
            drawing);
    ASSERT_EQ(o.exitCode, 0) << o.transcript;
    EXPECT_EQ(read(dir_ / "w_wohnungen.csv"),
              "wohnung,fenster,stufe,erfuellt\nWhg A,2,erfüllt,1\nWhg B,1,erfüllt,1\n");
    const std::string windows = read(csv);
    EXPECT_NE(windows.find("Fenster,Whg B,1.8,0,90,5.6,0,1.75,21.03."), std::string::npos)
        << windows;
}

// The drawing keeps the proof: the balance's tables and report carry it after a balance run, the
// saved drawing still holds it.
TEST_F(VerificationRun, ExportAndReportCarryTheProof) {
    AcDbDatabase db;
    layer(db, "Whg 1");
    const std::string w = face(db, "Whg 1", {0, 0, 1}, {1, 0, 1}, {1, 0, 2}, {0, 0, 2});
    face(db, "0", {-5, -5, 0}, {5, -5, 0}, {5, 5, 0}, {-5, 5, 0});
    const fs::path drawing = dir_ / "fenster.dxf";
    ASSERT_TRUE(cad::dxf::saveDrawing(db, drawing).ok);
    const fs::path json = dir_ / "b.json", csv = dir_ / "b.csv", pdf = dir_ / "b.pdf";
    const fs::path saved = dir_ / "gespeichert.dxf";
    const std::string script =
        "Qent_Solbil\n@click \"Objekte &wählen\"\nALL\n\n@click \"&Berechnen\"\n"
        "@select 1058 \"Darstellung schraffiert\"\n@click \"&Zeigen\"\n"
        "Qent_Solbil_Besonnung\n@click \"Fenster &wählen\"\n#" +
        w + "\n\n@click \"&Prüfen\"\n" + "Qent_Solbil_Export\n" + json.string() +
        "\nQent_Solbil_Export\n" + csv.string() + "\nQent_Solbil_Bericht\n" + pdf.string() +
        "\nSAVEAS\n" + saved.string() + "\n";
    const Outcome o = run(script, drawing);
    ASSERT_EQ(o.exitCode, 0) << o.transcript;
    const std::string check =
        "python3 -c \"import json,sys; d=json.load(open(sys.argv[1])); "
        "assert 'bilanz' in d and len(d['flaechen'])==2, d.keys(); "
        "assert d['besonnung']['regelwerk']['name']=='DIN 5034-1', d['besonnung']; "
        "assert d['besonnung']['wohnungen'][0]['erfuellt'] is True\" " +
        json.string();
    EXPECT_EQ(std::system(check.c_str()), 0) << read(json);
    for (const char* file :
         {"b.csv", "b_regionen.csv", "b_besonnung.csv", "b_besonnung_wohnungen.csv"})
        EXPECT_TRUE(fs::exists(dir_ / file)) << file << "\n" << o.transcript;
    EXPECT_EQ(read(dir_ / "b_besonnung_wohnungen.csv"),
              "wohnung,fenster,stufe,erfuellt\nWhg 1,1,erfüllt,1\n");
    if (std::system("command -v pdftotext >/dev/null 2>&1") == 0) {
        const fs::path text = dir_ / "b.txt";
        ASSERT_EQ(
            std::system(("pdftotext -enc UTF-8 " + pdf.string() + " " + text.string()).c_str()), 0);
        const std::string report = read(text);
        EXPECT_NE(report.find("Bilanzbericht"), std::string::npos) << report;
        EXPECT_NE(report.find("Heliaris: Besonnungsnachweis"), std::string::npos) << report;
        EXPECT_NE(report.find("Seite 5 von 5"), std::string::npos) << report;
    }
    // The saved drawing keeps the proof: its export alone holds it.
    const fs::path again = dir_ / "c.json";
    const Outcome second = run("Qent_Solbil_Export\n" + again.string() + "\n", saved);
    ASSERT_EQ(second.exitCode, 0) << second.transcript;
    EXPECT_NE(read(again).find("\"besonnung\": {"), std::string::npos) << read(again);
}

// What the dialog cannot use it names and stays open: a day outside the rule set's range, an
// attribute without a name, an altitude out of range; then the proof runs on the chosen day.
TEST_F(VerificationRun, DialogRefusesWhatItCannotUse) {
    AcDbDatabase db;
    layer(db, "Whg 1");
    const std::string w = face(db, "Whg 1", {0, 0, 1}, {1, 0, 1}, {1, 0, 2}, {0, 0, 2});
    const fs::path drawing = dir_ / "fenster.dxf";
    ASSERT_TRUE(cad::dxf::saveDrawing(db, drawing).ok);
    const Outcome o = run("Qent_Solbil_Besonnung\n@click \"Fenster &wählen\"\n#" + w +
                              "\n\n@select \"&Regelwerk:\" \"EN 17037\"\n"
                              "@set \"S&tichtag (TT.MM.):\" \"30.03.\"\n@click \"&Prüfen\"\n"
                              "@set \"S&tichtag (TT.MM.):\" \"15.2.\"\n"
                              "@click \"nach Block&attribut\"\n@click \"&Prüfen\"\n"
                              "@click \"nach La&yer der Fenster\"\n"
                              "@set \"&Mindesthöhe der Sonne (°):\" \"95\"\n@click \"&Prüfen\"\n"
                              "@set \"&Mindesthöhe der Sonne (°):\" \"12,5\"\n@click \"&Prüfen\"\n"
                              "@set \"&Mindesthöhe der Sonne (°):\" \"12.5\"\n@click \"&Prüfen\"\n",
                          drawing);
    ASSERT_EQ(o.exitCode, 0) << o.transcript;
    for (const char* expected :
         {"Der Stichtag muss ein Tag von 01.02. bis 21.03. sein.",
          "Bitte den Namen des Attributs angeben, das die Wohnung nennt.",
          "Stichtag: 15.02. (wählbar 01.02.-21.03.)", "Sonne gezählt über 12.5 ° Sonnenhöhe"})
        EXPECT_NE(o.transcript.find(expected), std::string::npos) << expected << o.transcript;
    // The chosen altitude stays with the rule set for the next proof.
    EXPECT_NE(read(dir_ / "home" / "Heliaris.ini").find("Mindesthoehe=12.5"), std::string::npos);
}
