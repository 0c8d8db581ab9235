// The host program run as a user runs it: a script in, a transcript and a drawing out.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/cad/core/block.h"
#include "platform/cad/core/blockref.h"
#include "platform/cad/core/curves.h"
#include "platform/cad/core/polyline.h"
#include "platform/cad/dxf/drawing_io.h"
#include "tests/app/run_program.h"

namespace {

namespace fs = std::filesystem;

using app_test::Outcome;

class HostProgram : public ::testing::Test {
  protected:
    HostProgram() {
        dir_ = fs::temp_directory_path() /
               ("heliaris_app_test_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    ~HostProgram() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    Outcome run(const std::string& script, const std::string& extra = "") {
        const fs::path file = dir_ / "run.scr";
        std::ofstream(file) << script;
        const std::string cmd = "cd " + dir_.string() + " && " + std::string(HOST_PROGRAM) +
                                " --home " + (dir_ / "home").string() + " --script " +
                                file.string() + " " + extra + " 2>&1";
        return app_test::runProgram(cmd);
    }

    fs::path dir_;
};

TEST_F(HostProgram, PlineUcsAndUndoThenSave) {
    const fs::path saved = dir_ / "out.dxf";
    const Outcome o =
        run("_UCS\n_3\n0,0,0\n0,1,0\n0,0,1\n"  // a UCS in the world's YZ plane
            "BKS\nSP\nWand\n"
            "_UCS\n\n"  // back to world (Enter)
            "_pline\n0,0\n10,0\n10,5\n_c\n"
            "PLINIE\n0,0\n1,1\n\n"
            "u\n"  // takes back the second polyline
            "bks\nho\nwand\n"
            "_pline\n0,0\n2,0\n2,2\nS\n"
            "LIST\nL\n\n",
            "--save " + saved.string());
    ASSERT_EQ(o.exitCode, 0) << o.transcript;
    EXPECT_NE(o.transcript.find("PLINIE zurückgenommen"), std::string::npos) << o.transcript;
    EXPECT_NE(o.transcript.find("LWPOLYLINE"), std::string::npos);
    const cad::dxf::LoadResult r = cad::dxf::loadDrawing(saved);
    ASSERT_TRUE(r.ok()) << r.errorMessage();
    std::vector<const AcDbPolyline*> plines;
    for (const AcDbObjectId& id : r.db->modelSpace()->entityIds())
        if (const auto* p = AcDbPolyline::cast(r.db->objectAt(id)))
            plines.push_back(p);
    ASSERT_EQ(plines.size(), 2u);
    EXPECT_TRUE(plines[0]->isClosed());
    EXPECT_TRUE(plines[0]->normal().isEqualTo(AcGeVector3d::kZAxis));
    // The second one lies in the restored UCS: its normal is the world's x axis.
    EXPECT_TRUE(plines[1]->normal().isEqualTo(AcGeVector3d::kXAxis));
    EXPECT_TRUE(r.db->table("UCS")->has("Wand"));
}

TEST_F(HostProgram, ScriptErrorsExitWithoutSaving) {
    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"_pline\n0,0\nkein Punkt\n", "Zeile 3"},
        {"_pline\n0,0\n", "Zeile 2"},  // the script ends inside the command
        {"; Kommentar\nFLIEGEN\n", "Unbekannter Befehl \"FLIEGEN\""},
        {"@klick OK\n", "keinen offenen Dialog"},
    };
    for (const Case& k : cases) {
        const fs::path saved = dir_ / "never.dxf";
        const Outcome o = run(k.script, "--save " + saved.string());
        EXPECT_NE(o.exitCode, 0) << k.script;
        EXPECT_NE(o.transcript.find(k.message), std::string::npos) << o.transcript;
        EXPECT_FALSE(fs::exists(saved)) << k.script;
    }
}

// A save that fails inside a script ends the run with its message and a non-zero status, as a
// failed --save does.
TEST_F(HostProgram, FailedSaveInAScriptExitsNonZero) {
    fs::create_directories(dir_ / "ordner.dxf");
    fs::create_directories(dir_ / "Zeichnung1.dxf");  // where QSAVE puts the new drawing
    const std::string cases[] = {
        "SAVEAS\n" + (dir_ / "fehlt" / "x.dxf").string() + "\n",
        "SAVEAS\n" + (dir_ / "ordner.dxf").string() + "\n",
        "QSAVE\n",
    };
    for (const std::string& script : cases) {
        const Outcome o = run(script + "_pline\n0,0\n1,0\n\n");
        EXPECT_NE(o.exitCode, 0) << o.transcript;
        EXPECT_NE(o.transcript.find("Zeichnung kann nicht gesichert werden"), std::string::npos)
            << o.transcript;
        EXPECT_NE(o.transcript.find("Skriptfehler in Zeile"), std::string::npos) << o.transcript;
        // The run stops there: the polyline after it is never drawn.
        EXPECT_EQ(o.transcript.find("Startpunkt angeben"), std::string::npos) << o.transcript;
    }
}

// A drawing whose block inserts itself opens, and says so.
TEST_F(HostProgram, SelfInsertingBlockIsNamedWhenTheDrawingOpens) {
    AcDbDatabase db;
    auto block = std::make_unique<AcDbBlockTableRecord>();
    block->setName("SCHLEIFE");
    AcDbObjectId blockId;
    ASSERT_EQ(db.table("BLOCK_RECORD")->add(blockId, std::move(block)), Acad::eOk);
    auto* inside = AcDbBlockTableRecord::cast(db.objectAt(blockId));
    inside->appendAcDbEntity(
        std::make_unique<AcDbLine>(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
    inside->appendAcDbEntity(std::make_unique<AcDbBlockReference>(AcGePoint3d(2, 0, 0), blockId));
    db.modelSpace()->appendAcDbEntity(std::make_unique<AcDbBlockReference>(AcGePoint3d(), blockId));
    const fs::path drawing = dir_ / "schleife.dxf";
    ASSERT_TRUE(cad::dxf::saveDrawing(db, drawing).ok);
    const Outcome o = run("", drawing.string());
    EXPECT_EQ(o.exitCode, 0) << o.transcript;
    EXPECT_NE(o.transcript.find("Block \"SCHLEIFE\" fügt sich selbst ein"), std::string::npos)
        << o.transcript;
}

TEST_F(HostProgram, OpensADrawingAndSummarisesIt) {
    const fs::path example = fs::path(HELIARIS_SOURCE_DIR) / "examples" / "siedlung.dxf";
    const Outcome o = run("", example.string());
    ASSERT_EQ(o.exitCode, 0) << o.transcript;
    EXPECT_NE(o.transcript.find("Layer \"Wände\""), std::string::npos) << o.transcript;
    const Outcome missing = run("", (dir_ / "fehlt.dxf").string());
    EXPECT_NE(missing.exitCode, 0);
}

// A file the strict reader refuses is opened by the recovering one, which lists its repairs;
// the drawing then saves into a file that opens without repairs. What is not a drawing at all
// stays refused.
TEST_F(HostProgram, OpensADamagedDrawingWithAnAuditAndSavesItSound) {
    const fs::path damaged = dir_ / "beschaedigt.dxf", saved = dir_ / "gesichert.dxf";
    std::ofstream(damaged) << "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n"
                              "0\nSECTION\n2\nENTITIES\n"
                              "0\nLINE\n5\n1A\n8\nWand\n10\n0\n20\n0\n30\n0\n11\n4\n21\n0\n31\n0\n"
                              "0\nLINE\n5\n1A\n8\nWand\n10\n0\n20\n0\n30\n0\n11\n0\n21\n3\n31\n0\n"
                              "0\nENDSEC\n0\nEOF\n";
    const Outcome o = run("", damaged.string() + " --save " + saved.string());
    ASSERT_EQ(o.exitCode, 0) << o.transcript;
    EXPECT_NE(o.transcript.find("Zeichnung „beschaedigt.dxf“ ist beschädigt und wurde "
                                "wiederhergestellt:\n  DXF-Reparatur in Zeile 33: Handle 1A von "
                                "Objekt LINE ist schon vergeben; neues Handle vergeben\n1 Fehler "
                                "behoben."),
              std::string::npos)
        << o.transcript;
    const cad::dxf::LoadResult r = cad::dxf::loadDrawing(saved);
    ASSERT_TRUE(r.ok()) << r.errorMessage();
    EXPECT_EQ(r.db->modelSpace()->entityIds().size(), 2u);

    const fs::path fragment = dir_ / "bruchstueck.dxf";
    std::ofstream(fragment) << "0\nPOINT\n10\n1\n20\n1\n0\nEOF\n";
    const Outcome refused = run("", fragment.string());
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_NE(refused.transcript.find("DXF-Fehler in Zeile 1"), std::string::npos)
        << refused.transcript;
}

TEST_F(HostProgram, WritesTheViewAsAPictureAfterTheScript) {
    const fs::path example = fs::path(HELIARIS_SOURCE_DIR) / "examples" / "siedlung.dxf";
    const fs::path picture = dir_ / "ansicht.png";
    const Outcome o =
        run("VPOINT\nSWiso\n", "--picture " + picture.string() + " " + example.string());
    ASSERT_EQ(o.exitCode, 0) << o.transcript;
    EXPECT_NE(o.transcript.find("Bild geschrieben: " + picture.string()), std::string::npos);
    std::ifstream in(picture, std::ios::binary);
    std::string magic(8, '\0');
    in.read(magic.data(), 8);
    EXPECT_EQ(magic, "\x89PNG\r\n\x1a\n");

    // A format the host cannot write is refused before anything runs.
    const Outcome bad = run("VPOINT\nSWiso\n", "--picture " + (dir_ / "ansicht.gif").string());
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.transcript.find("Dateiendung .png, .svg oder .pdf erwartet"), std::string::npos)
        << bad.transcript;
    EXPECT_EQ(bad.transcript.find("VPOINT"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir_ / "ansicht.gif"));
}

// Polylines in a saved drawing.
std::size_t polylinesIn(const fs::path& path) {
    const cad::dxf::LoadResult r = cad::dxf::loadDrawing(path);
    if (!r.ok())
        return 0;
    std::size_t n = 0;
    for (const AcDbObjectId& id : r.db->modelSpace()->entityIds())
        n += AcDbPolyline::cast(r.db->objectAt(id)) != nullptr;
    return n;
}

TEST_F(HostProgram, UnsavedChangesAreAskedAboutBeforeTheDrawingIsGivenUp) {
    const fs::path drawing = dir_ / "plan.dxf";
    ASSERT_EQ(run("_pline\n0,0\n1,0\n\n", "--save " + drawing.string()).exitCode, 0);
    ASSERT_EQ(polylinesIn(drawing), 1u);
    const std::string question = "Änderungen an plan.dxf speichern?";
    const std::string pline = "_pline\n0,0\n5,0\n\n";

    // Unchanged: nothing to ask (an unanswered question would fail the run).
    Outcome o = run("LIST\nALL\n\nQUIT\n", drawing.string());
    EXPECT_EQ(o.exitCode, 0) << o.transcript;
    EXPECT_EQ(o.transcript.find(question), std::string::npos) << o.transcript;

    // Abbrechen keeps the session; Nein leaves the file as it was.
    o = run(pline + "QUIT\n@answer cancel\nLIST\nL\n\nQUIT\n@answer no\n", drawing.string());
    EXPECT_EQ(o.exitCode, 0) << o.transcript;
    EXPECT_NE(o.transcript.find("] " + question), std::string::npos) << o.transcript;
    EXPECT_NE(o.transcript.find("LWPOLYLINE"), std::string::npos) << o.transcript;
    EXPECT_EQ(polylinesIn(drawing), 1u);

    // Ja writes the drawing to its file.
    o = run(pline + "BEENDEN\n@answer yes\n", drawing.string());
    EXPECT_EQ(o.exitCode, 0) << o.transcript;
    EXPECT_NE(o.transcript.find("Zeichnung gesichert: " + drawing.string()), std::string::npos)
        << o.transcript;
    EXPECT_EQ(polylinesIn(drawing), 2u);

    // CLOSE, NEW and OPEN ask as well; OPEN replaces the drawing, so QUIT asks nothing more.
    o = run(pline + "CLOSE\n@answer cancel\nNEW\n@answer no\n" + pline + "OPEN\n@answer no\n" +
                drawing.string() + "\nQUIT\n",
            drawing.string());
    EXPECT_EQ(o.exitCode, 0) << o.transcript;
    EXPECT_NE(o.transcript.find("Änderungen an Zeichnung1.dxf speichern?"), std::string::npos)
        << o.transcript;
    EXPECT_EQ(polylinesIn(drawing), 2u);

    // The drawing that --save writes at the end is not asked about.
    const fs::path copy = dir_ / "kopie.dxf";
    o = run(pline + "QUIT\n", "--save " + copy.string() + " " + drawing.string());
    EXPECT_EQ(o.exitCode, 0) << o.transcript;
    EXPECT_EQ(polylinesIn(copy), 3u);
    EXPECT_EQ(polylinesIn(drawing), 2u);
}

TEST_F(HostProgram, HelpOptionCommandListAndHelpKey) {
    Outcome o = run("", "--help");
    EXPECT_EQ(o.exitCode, 0) << o.transcript;
    EXPECT_NE(o.transcript.find("Aufruf: heliaris-cad"), std::string::npos) << o.transcript;
    EXPECT_NE(o.transcript.find("--script DATEI"), std::string::npos) << o.transcript;
    EXPECT_EQ(run("", "-h").exitCode, 0);
    EXPECT_EQ(run("", "--hilfe").exitCode, 2);

    // "?" and HILFE list the host's commands and the modules', one line each; F1 shows the
    // modules' help, that of the command used last when it has its own topic.
    o = run("?\nHILFE\n@key f1\nQent_Solbil_Legende\n@key f1\n");
    ASSERT_EQ(o.exitCode, 0) << o.transcript;
    for (const char* line :
         {"\n  LIST (LISTE)", "\n  QUIT (EXIT, BEENDEN)", "\n  HILFE (HELP, ?)",
          "\n  Qent_Solbil                       Modul Heliaris15.arx",
          "\n  Qent_Solbil_Info                  Modul Heliaris15.arx", "Esc bricht"})
        EXPECT_NE(o.transcript.find(line), std::string::npos) << line << "\n" << o.transcript;
    const std::size_t general =
        o.transcript.find("--- Hilfe: Heliaris – Sonnen- und Strahlungsbilanz");
    const std::size_t display = o.transcript.find("--- Hilfe: Bilanz darstellen");
    EXPECT_NE(general, std::string::npos) << o.transcript;
    EXPECT_NE(display, std::string::npos) << o.transcript;
    EXPECT_LT(general, display);
}

}  // namespace
