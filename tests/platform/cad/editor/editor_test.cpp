// Pieces of the editor used by every command: input parsing, names, wildcard filters, the
// script front end.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/cad/core/curves.h"
#include "platform/cad/editor/script_frontend.h"
#include "platform/cad/editor/selection.h"
#include "platform/cad/editor/token.h"
#include "platform/cad/editor/undo.h"

namespace {

using namespace cad::editor;

TEST(EditorInput, PointsAndNumbers) {
    const AcGePoint3d last(1, 1, 1);
    struct Case {
        const char* text;
        bool ok;
        AcGePoint3d p;
    };
    const Case cases[] = {
        {"1,2", true, {1, 2, 0}},
        {"1.5,-2,3", true, {1.5, -2, 3}},
        {" 4 , 5 ", true, {4, 5, 0}},
        {"@1,2", true, {2, 3, 1}},
        {"1", false, {}},
        {"1,2,3,4", false, {}},
        {"a,b", false, {}},
        {"", false, {}},
    };
    for (const Case& k : cases) {
        const auto p = parsePoint(k.text, last);
        ASSERT_EQ(p.has_value(), k.ok) << k.text;
        if (k.ok) {
            EXPECT_TRUE(p->isEqualTo(k.p)) << k.text;
        }
    }
    EXPECT_FALSE(parseInt("1.5"));
    EXPECT_EQ(parseReal("2.5e1").value_or(0), 25.0);
}

TEST(EditorInput, CommandNames) {
    EXPECT_EQ(commandKey("_.undo"), "UNDO");
    EXPECT_EQ(commandKey("zurück"), "ZURÜCK");
    EXPECT_EQ(commandKey("._pline"), "PLINE");
    EXPECT_TRUE(isGlobalName("_.UNDO"));
    EXPECT_TRUE(isGlobalName("._V"));
    EXPECT_FALSE(isGlobalName("V"));
}

TEST(EditorSelection, Wildcards) {
    struct Case {
        const char* pattern;
        const char* text;
        bool match;
    };
    const Case cases[] = {
        {"Bilanzen", "BILANZEN", true},
        {"QENT*", "QENT_Heliaris_Referenz", true},
        {"LINE,CIRCLE", "CIRCLE", true},
        {"~Bilanzen", "Bilanzen", false},
        {"~Bilanzen", "0", true},
        {"Wand?", "Wände", false},
        {"#", "7", true},
        {"*", "", true},
        {"A`*", "A*", true},
        {"A`*", "AB", false},
        {"Dachflächen", "DACHFLÄCHEN", true},
        {"DACHFLÄCHEN", "dachflächen", true},
        {"Dachflächen", "Dachflachen", false},
        {"Wände", "Wände ", false},
        {"", "", true},
    };
    for (const Case& k : cases)
        EXPECT_EQ(wildcardMatch(k.pattern, k.text), k.match) << k.pattern << " / " << k.text;
}

TEST(EditorScript, AnswersBreaksAndFailures) {
    cad::script::Run run(cad::script::Script::fromText("eins\n\n@break\n; Kommentar\n@klick OK\n"));
    std::ostringstream out;
    ScriptFrontEnd fe(run, out);
    EXPECT_EQ(fe.read("\nBefehl: ", true).text, "eins");
    const Reply enter = fe.read("\nFrage: ", false);
    EXPECT_EQ(enter.kind, Reply::Kind::Text);
    EXPECT_EQ(enter.text, "");
    EXPECT_TRUE(fe.userBreak());
    EXPECT_FALSE(fe.userBreak());
    // An action line reaches the command line only when no dialog took it: the run fails.
    EXPECT_EQ(fe.read("\nBefehl: ", true).kind, Reply::Kind::End);
    ASSERT_TRUE(run.failed());
    EXPECT_NE(run.failure().find("Zeile 5"), std::string::npos);
    EXPECT_NE(out.str().find("Befehl: eins"), std::string::npos);
}

TEST(EditorScript, EndOfScriptIsNormalOnlyAtTheCommandPrompt) {
    {
        cad::script::Run run(cad::script::Script::fromText(""));
        std::ostringstream out;
        ScriptFrontEnd fe(run, out);
        EXPECT_EQ(fe.read("\nBefehl: ", true).kind, Reply::Kind::End);
        EXPECT_FALSE(run.failed());
    }
    cad::script::Run run(cad::script::Script::fromText("x\n"));
    std::ostringstream out;
    ScriptFrontEnd fe(run, out);
    fe.read("\nBefehl: ", true);
    EXPECT_EQ(fe.read("\nObjekt wählen: ", false).kind, Reply::Kind::Cancel);
    ASSERT_TRUE(run.failed());
    EXPECT_NE(run.failure().find("Objekt wählen"), std::string::npos);
}

}  // namespace

namespace {

// Each undo step holds a copy of the drawing; a long session must not hold them without bound.
TEST(EditorUndo, OldestStepsGoWhenTheCopiesGrowTooLarge) {
    AcDbDatabase db;
    for (int i = 0; i < 1000; ++i)
        db.modelSpace()->appendAcDbEntity(
            std::make_unique<AcDbLine>(AcGePoint3d(i, 0, 0), AcGePoint3d(i, 1, 0)));
    const std::size_t perStep = db.snapshot()->objects.size();
    cad::editor::UndoHistory history;
    const std::size_t steps = cad::editor::UndoHistory::kMaxKeptObjects / perStep + 5;
    for (std::size_t i = 0; i < steps; ++i)
        history.push(*history.capture(db, {}, "LINIE"));
    EXPECT_LT(history.size(), steps);
    EXPECT_LE(history.size() * perStep, cad::editor::UndoHistory::kMaxKeptObjects);
    // What is kept can still be undone, one step after the other.
    const std::size_t kept = history.size();
    ASSERT_TRUE(history.popLast().has_value());
    EXPECT_EQ(history.size(), kept - 1);
}

}  // namespace
