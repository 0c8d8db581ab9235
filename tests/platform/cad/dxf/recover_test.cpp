// Drawings as other programs write them, and broken ones: each opens (strictly where the form
// is a normal one, else recovered with an audit), and what was opened saves into a file that the
// strict reader and ezdxf read back whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "dxf_text.h"
#include "ezdxf_harness.h"
#include "platform/cad/core/blockref.h"
#include "platform/cad/core/curves.h"
#include "platform/cad/core/hatch.h"
#include "platform/cad/core/region.h"
#include "platform/cad/core/text.h"
#include "platform/cad/dxf/binary_dxf.h"
#include "platform/cad/dxf/drawing_io.h"

namespace {

using Lines = std::vector<std::string>;

// A drawing of the given sections' contents: HEADER (R2000 unless `version` says otherwise),
// TABLES, BLOCKS, ENTITIES and OBJECTS where given (an empty list leaves the section out, except
// ENTITIES when `withEntities`).
struct Parts {
    // Written as the only header variable, $ACADVER. Cases override it with "AC1009", "AC1021" or
    // "AC1032". The test of binary bodies reads back which version the save chose.
    std::string version = "AC1015";
    // Each list alternates group code and value, one element per file line, and is copied
    // verbatim. Handles, owners and counts are therefore exactly what a case writes; nothing here
    // checks or completes them.
    Lines tables, blocks, entities, objects;
    // Matters only when `entities` is empty. True still writes an empty ENTITIES section, false
    // leaves the section out; a non-empty list is written either way.
    bool withEntities = true;
};

// Builds the whole file as lines: a HEADER holding only $ACADVER, then TABLES, BLOCKS, ENTITIES
// and OBJECTS in that fixed order, then EOF. With a default Parts the result is HEADER, an empty
// ENTITIES section and EOF.
std::string drawing(const Parts& p) {
    Lines l = {"0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1", p.version, "0", "ENDSEC"};
    // Skips a section only when its body is empty and `always` is false. Otherwise it wraps the
    // body, even an empty one, in SECTION with its name and ENDSEC.
    auto section = [&](const char* name, const Lines& body, bool always) {
        if (body.empty() && !always)
            return;
        l.insert(l.end(), {"0", "SECTION", "2", name});
        l.insert(l.end(), body.begin(), body.end());
        l.insert(l.end(), {"0", "ENDSEC"});
    };
    section("TABLES", p.tables, false);
    section("BLOCKS", p.blocks, false);
    section("ENTITIES", p.entities, p.withEntities);
    section("OBJECTS", p.objects, false);
    // drawingWithBodies searches from the end for this EOF pair and slips its ACDSDATA section in
    // before it, so EOF must stay the last group.
    l.insert(l.end(), {"0", "EOF"});
    return dxftest::joinLines(l);
}

// A LINE as R12 writes it, without subclass markers: handle A1 on layer 0, from (0,0,0) to
// (1,1,0). Index 5 holds the layer name and index 7 the start X value. controlCharactersInText and
// numbersThatAreNotFinite overwrite exactly those positions.
const Lines kLine = {"0", "LINE", "5", "A1", "8", "0",  "10", "0",  "20",
                     "0", "30",   "0", "11", "1", "21", "1",  "31", "0"};

// Builds the root of OBJECTS: dictionary C (owner 0), whose one entry ACAD_GROUP names dictionary
// D, then D owned by `groupsOwner`, then `more`. C's entries end at index 12, where D's "0"
// begins. danglingDictionaryEntry inserts there to give C a second entry, so reordering these tags
// breaks that case.
Lines objectsWithRoot(const Lines& more, const std::string& groupsOwner = "C") {
    Lines l = {"0",   "DICTIONARY",     "5", "C",          "330", "0",
               "100", "AcDbDictionary", "3", "ACAD_GROUP", "350", "D",
               "0",   "DICTIONARY",     "5", "D",          "330", groupsOwner,
               "100", "AcDbDictionary"};
    l.insert(l.end(), more.begin(), more.end());
    return l;
}

// One drawing form for the parameterised test: how to build it, whether opening it must need
// recovery, and what the audit must mention.
struct Case {
    // Passed to SCOPED_TRACE, so a failure names its case.
    const char* name;
    Parts parts;
    bool recovered;         // false: the strict reader takes it as it is
    // Matched as a plain substring of any audit line. The strict cases give an empty string here,
    // and the test never looks at it for them.
    const char* auditPart;  // part of an audit line when recovered
};

Case insertWithAttributes() {
    // The normal form: the attributes follow their INSERT, are owned by it, end with SEQEND.
    Case c{"attributes owned by their insert", {}, false, ""};
    // Block Fenster has handles 20 to 22, and flag 70 = 2 marks it as carrying attribute
    // definitions. Its ATTDEF has tag TYP, prompt "Typ?" and an empty default.
    c.parts.blocks = {
        "0",  "BLOCK",   "5",   "20",       "8",  "0",  "2",   "Fenster",
        "70", "2",       "10",  "0",        "20", "0",  "30",  "0",
        "3",  "Fenster", "0",   "ATTDEF",   "5",  "21", "100", "AcDbEntity",
        "8",  "0",       "100", "AcDbText", "10", "0",  "20",  "0",
        "30", "0",       "40",  "1",        "1",  "",   "100", "AcDbAttributeDefinition",
        "3",  "Typ?",    "2",   "TYP",      "70", "0",  "0",   "ENDBLK",
        "5",  "22",      "8",   "0"};
    // INSERT 30 has 66 = 1, so the ATTRIB 31 and SEQEND 32 that follow belong to it, and both name
    // 30 as owner through 330. KeptForms.WrittenAsRead reuses these parts and expects the SEQEND
    // back under handle 32.
    c.parts.entities = {"0",   "INSERT",
                        "5",   "30",
                        "100", "AcDbEntity",
                        "8",   "0",
                        "100", "AcDbBlockReference",
                        "66",  "1",
                        "2",   "Fenster",
                        "10",  "5",
                        "20",  "5",
                        "30",  "0",
                        "0",   "ATTRIB",
                        "5",   "31",
                        "330", "30",
                        "100", "AcDbEntity",
                        "8",   "0",
                        "100", "AcDbText",
                        "10",  "5",
                        "20",  "5",
                        "30",  "0",
                        "40",  "1",
                        "1",   "Kipp",
                        "100", "AcDbAttribute",
                        "2",   "TYP",
                        "70",  "0",
                        "0",   "SEQEND",
                        "5",   "32",
                        "330", "30",
                        "100", "AcDbEntity",
                        "8",   "0"};
    return c;
}

Case hatchWithBoundaryObject() {
    // No owner of its own: the 330 inside the hatch's data names its boundary object.
    Case c{"hatch without owner, boundary object named", {}, false, ""};
    // One external path (92 = 1) with one edge, a circular arc (72 = 2) of radius 1 about the
    // origin from 0 to 360 degrees. Then 97 = 1 source object, whose 330 names the CIRCLE 41
    // further on. Pattern type 76 = 1, no seed points (98 = 0). The hatch has no 330 of its own
    // before its subclass data.
    c.parts.entities = {
        "0",          "HATCH", "5",   "40",  "100",        "AcDbEntity", "8",  "0",   "100",
        "AcDbHatch",  "10",    "0",   "20",  "0",          "30",         "0",  "210", "0",
        "220",        "0",     "230", "1",   "2",          "SOLID",      "70", "1",   "71",
        "1",          "91",    "1",   "92",  "1",          "93",         "1",  "72",  "2",
        "10",         "0",     "20",  "0",   "40",         "1",          "50", "0",   "51",
        "360",        "73",    "1",   "97",  "1",          "330",        "41", "75",  "0",
        "76",         "1",     "98",  "0",   "0",          "CIRCLE",     "5",  "41",  "100",
        "AcDbEntity", "8",     "0",   "100", "AcDbCircle", "10",         "0",  "20",  "0",
        "30",         "0",     "40",  "1"};
    return c;
}

Case layoutWithoutOwner() {
    Case c{"layout without owner names its block record", {}, false, ""};
    // LAYOUT 50 has no owner before its subclass data. Its one 330, at the end of AcDbLayout,
    // names block record 1F, which the table below defines as *Paper_Space. The strict reader must
    // take this as it is.
    c.parts.objects =
        objectsWithRoot({"0",  "LAYOUT", "5",   "50",         "100", "AcDbPlotSettings", "1",  "",
                         "70", "0",      "100", "AcDbLayout", "1",   "Layout1",          "70", "1",
                         "71", "1",      "330", "1F"});
    // Block record table 1 holds the single paper-space record 1F, the one the layout names.
    c.parts.tables = {"0",   "TABLE",
                      "2",   "BLOCK_RECORD",
                      "5",   "1",
                      "70",  "1",
                      "0",   "BLOCK_RECORD",
                      "5",   "1F",
                      "330", "1",
                      "100", "AcDbSymbolTableRecord",
                      "100", "AcDbBlockTableRecord",
                      "2",   "*Paper_Space",
                      "0",   "ENDTAB"};
    return c;
}

Case textStyleNameForHandle() {
    Case c{"text style name where a handle belongs", {}, true, "ist kein Handle"};
    c.parts.version = "AC1021";
    // A DIMSTYLE record carries its handle in 105, as that table does, and in code 340 the style
    // name Standard where a handle is expected. The audit must quote that complaint.
    c.parts.tables = {"0",   "TABLE",
                      "2",   "DIMSTYLE",
                      "5",   "A",
                      "70",  "1",
                      "0",   "DIMSTYLE",
                      "105", "B",
                      "330", "A",
                      "100", "AcDbSymbolTableRecord",
                      "100", "AcDbDimStyleTableRecord",
                      "2",   "Standard",
                      "70",  "0",
                      "340", "Standard",
                      "0",   "ENDTAB"};
    c.parts.entities = kLine;
    return c;
}

Case danglingDictionaryEntry() {
    Case c{"dictionary entry naming a missing object", {}, true, "fehlende Objekt 99"};
    c.parts.entities = kLine;
    // Dictionary E, owned by the root, has one entry STANDARD naming object 99, which no group in
    // the file defines.
    c.parts.objects = objectsWithRoot({"0", "DICTIONARY", "5", "E", "330", "C", "100",
                                       "AcDbDictionary", "3", "STANDARD", "350", "99"});
    // Index 12 is where the root's entries end (see objectsWithRoot). This adds ACAD_MLINESTYLE
    // naming E as the root's second entry, which makes E reachable from the root.
    c.parts.objects.insert(c.parts.objects.begin() + 12, {"3", "ACAD_MLINESTYLE", "350", "E"});
    return c;
}

Case shapeStyleWithoutName() {
    // The normal form: the entry of a shape file has no name.
    Case c{"shape-file style without a name", {}, false, ""};
    // STYLE table with two records: 11 is a normal text style Standard, and 12 has an empty name,
    // flag 70 = 1 and font ltypeshp.shx. It opens strictly because it is a shape-file entry.
    // textStyleWithoutName shows that the same empty name with 70 = 0 is audited.
    c.parts.tables = {"0",   "TABLE",
                      "2",   "STYLE",
                      "5",   "3",
                      "70",  "2",
                      "0",   "STYLE",
                      "5",   "11",
                      "330", "3",
                      "100", "AcDbSymbolTableRecord",
                      "100", "AcDbTextStyleTableRecord",
                      "2",   "Standard",
                      "70",  "0",
                      "40",  "0",
                      "41",  "1",
                      "50",  "0",
                      "71",  "0",
                      "42",  "2.5",
                      "3",   "txt",
                      "4",   "",
                      "0",   "STYLE",
                      "5",   "12",
                      "330", "3",
                      "100", "AcDbSymbolTableRecord",
                      "100", "AcDbTextStyleTableRecord",
                      "2",   "",
                      "70",  "1",
                      "40",  "0",
                      "41",  "1",
                      "50",  "0",
                      "71",  "0",
                      "42",  "1",
                      "3",   "ltypeshp.shx",
                      "4",   "",
                      "0",   "ENDTAB"};
    // A complex linetype names the shape file's entry.
    c.parts.tables.insert(c.parts.tables.end(), {"0",   "TABLE",
                                                 "2",   "LTYPE",
                                                 "5",   "5",
                                                 "70",  "1",
                                                 "0",   "LTYPE",
                                                 "5",   "31",
                                                 "330", "5",
                                                 "100", "AcDbSymbolTableRecord",
                                                 "100", "AcDbLinetypeTableRecord",
                                                 "2",   "GRENZE",
                                                 "70",  "0",
                                                 "3",   "",
                                                 "72",  "65",
                                                 "73",  "2",
                                                 "40",  "1.5",
                                                 "49",  "1",
                                                 "74",  "0",
                                                 "49",  "-0.5",
                                                 "74",  "4",
                                                 "75",  "132",
                                                 "340", "12",
                                                 "46",  "0.1",
                                                 "50",  "0",
                                                 "44",  "0",
                                                 "45",  "0",
                                                 "0",   "ENDTAB"});
    // The linetype GRENZE above has two dashes (73 = 2) of 1 and -0.5, so its total length 40 is
    // 1.5 = 1 + 0.5. The second dash has 74 = 4, making it shape 132 of style 12, named by 340.
    // KeptForms.ShapeFileStyleStaysWithItsLinetype checks that both styles and this reference
    // survive a save.
    c.parts.entities = kLine;
    return c;
}

Case textStyleWithoutName() {
    Case c{"a text style without a name", {}, true, "Tabelleneintrag STYLE ohne Namen"};
    // Laid out like the shape-file entry but with 70 = 0, so the empty name is an error and the
    // audit names the STYLE table.
    c.parts.tables = {"0",   "TABLE",
                      "2",   "STYLE",
                      "5",   "3",
                      "70",  "1",
                      "0",   "STYLE",
                      "5",   "12",
                      "330", "3",
                      "100", "AcDbSymbolTableRecord",
                      "100", "AcDbTextStyleTableRecord",
                      "2",   "",
                      "70",  "0",
                      "40",  "0",
                      "41",  "1",
                      "3",   "txt",
                      "0",   "ENDTAB"};
    c.parts.entities = kLine;
    return c;
}

Case entitiesNamingMissingOwner() {
    Case c{"entities-only file naming a missing owner", {}, true, "Besitzer 3706"};
    // An ARC whose 330 names owner 3706, which nothing in the file defines. The file holds only
    // this entity: no tables, blocks or objects.
    c.parts.entities = {"0",          "ARC", "5",  "B484", "330",        "3706", "100",
                        "AcDbEntity", "8",   "0",  "100",  "AcDbCircle", "10",   "1",
                        "20",         "1",   "30", "0",    "40",         "2",    "100",
                        "AcDbArc",    "50",  "0",  "51",   "90"};
    return c;
}

Case noEntitiesSection() {
    // With every list empty and withEntities false, the file is just HEADER and EOF.
    Case c{"no ENTITIES section", {}, true, "Abschnitt ENTITIES fehlt"};
    c.parts.withEntities = false;
    return c;
}

Case viewportNameTwice() {
    // The normal form of tiled viewports: one entry per viewport, all under one name.
    Case c{"tiled viewports: one name twice", {}, false, ""};
    // One VPORT record without a handle. The loop below gives each copy a handle, so the table
    // counts 2 records (70 = 2), both named *Active.
    const Lines vport = {"0",   "VPORT",
                         "330", "8",
                         "100", "AcDbSymbolTableRecord",
                         "100", "AcDbViewportTableRecord",
                         "2",   "*Active",
                         "70",  "0"};
    c.parts.tables = {"0", "TABLE", "2", "VPORT", "5", "8", "70", "2"};
    for (const char* handle : {"29", "2A"}) {
        Lines v = vport;
        // begin() + 2 lands right after "0", "VPORT", so each copy reads 0 VPORT, 5 handle, 330 8,
        // and so on.
        v.insert(v.begin() + 2, {"5", handle});
        c.parts.tables.insert(c.parts.tables.end(), v.begin(), v.end());
    }
    c.parts.tables.insert(c.parts.tables.end(), {"0", "ENDTAB"});
    c.parts.entities = kLine;
    return c;
}

Case linetypeNameTwice() {
    Case c{"a linetype name twice", {}, true, "Name STRICH kommt in Tabelle LTYPE zweimal vor"};
    // Two LTYPE records, handles 31 and 32, both named STRICH and with no dashes (73 = 0, length
    // 0). Unlike the viewport table, a repeated name here is audited.
    c.parts.tables = {"0", "TABLE", "2", "LTYPE", "5", "5", "70", "2"};
    for (const char* handle : {"31", "32"})
        c.parts.tables.insert(c.parts.tables.end(), {"0",   "LTYPE",
                                                     "5",   handle,
                                                     "330", "5",
                                                     "100", "AcDbSymbolTableRecord",
                                                     "100", "AcDbLinetypeTableRecord",
                                                     "2",   "STRICH",
                                                     "70",  "0",
                                                     "3",   "",
                                                     "72",  "65",
                                                     "73",  "0",
                                                     "40",  "0"});
    c.parts.tables.insert(c.parts.tables.end(), {"0", "ENDTAB"});
    c.parts.entities = kLine;
    return c;
}

Case duplicateHandle() {
    Case c{"one handle twice", {}, true, "schon vergeben"};
    c.parts.entities = kLine;
    // kLine is appended a second time, so both lines carry handle A1. The audit must say the
    // handle is already taken, and the drawing must still save and reopen.
    c.parts.entities.insert(c.parts.entities.end(), kLine.begin(), kLine.end());
    return c;
}

// R2000-form splines in a file that says R12, all under one handle (as one vector program
// exports them): each keeps its own degree and control points under a handle of its own.
Lines splineWithHandle43(const char* x) {
    // A planar (70 = 8) cubic (71 = 3) spline with 8 knots, 4 control points and no fit points (74
    // = 0). 8 = 4 + 3 + 1, with knots 0,0,0,0,1,1,1,1. Only the first control point's X, `x`,
    // differs between calls, so the two can be told apart after a save.
    return {"0",  "SPLINE", "5",  "43", "8",  "0",  "100", "AcDbEntity", "100", "AcDbSpline", "70",
            "8",  "71",     "3",  "72", "8",  "73", "4",   "74",         "0",   "40",         "0",
            "40", "0",      "40", "0",  "40", "0",  "40",  "1",          "40",  "1",          "40",
            "1",  "40",     "1",  "10", x,    "20", "0",   "30",         "0",   "10",         "1",
            "20", "2",      "30", "0",  "10", "2",  "20",  "2",          "30",  "0",          "10",
            "3",  "20",     "0",  "30", "0"};
}

Case splinesSharingAHandle() {
    Case c{"splines of an R12 file under one handle", {}, true, "Handle 43 von Objekt SPLINE"};
    // AC1009 declares R12, while the groups carry R2000 subclass markers. The second spline
    // repeats handle 43 and has first X -2. KeptForms.EntitiesSharingAHandleKeepTheirOwnData
    // expects the first to keep 43 and the second to get a new handle.
    c.parts.version = "AC1009";
    c.parts.entities = splineWithHandle43("-1");
    const Lines second = splineWithHandle43("-2");
    c.parts.entities.insert(c.parts.entities.end(), second.begin(), second.end());
    return c;
}

Case insertWithZeroZScale() {
    // 2D programs write a Z scale of 0 for "no Z"; CAD programs read it as 1 and say so.
    Case c{"an insert with a Z scale of 0", {}, true, "Gruppencode 43 erwartet einen Maßstab"};
    // Block Tuer holds one LINE, so the insert references a defined block and only its scale is at
    // fault.
    c.parts.blocks = {"0", "BLOCK", "5",  "20", "8",      "0", "2",    "Tuer", "70",   "0", "10",
                      "0", "20",    "0",  "30", "0",      "3", "Tuer", "0",    "LINE", "5", "21",
                      "8", "0",     "10", "0",  "20",     "0", "30",   "0",    "11",   "1", "21",
                      "2", "31",    "0",  "0",  "ENDBLK", "5", "22",   "8",    "0"};
    // INSERT 60 with X and Y scales of 2 (41, 42) and a Z scale of 0 (43). The audit must name
    // code 43.
    c.parts.entities = {"0",  "INSERT", "5",  "60", "8",  "0", "2",  "Tuer", "10", "1",
                        "20", "2",      "30", "0",  "41", "2", "42", "2",    "43", "0"};
    return c;
}

Case tableEntryAmongObjects() {
    // A block record standing among the objects, owner of a dictionary: nothing writes it there
    // again, so it goes and the dictionary finds another owner.
    Case c{"a table entry among the objects",
           {},
           true,
           "Tabelleneintrag BLOCK_RECORD außerhalb einer Tabelle"};
    // A BLOCK_RECORD E in OBJECTS with owner 0. Passing "E" as groupsOwner makes dictionary D name
    // this record as its owner.
    c.parts.objects =
        objectsWithRoot({"0", "BLOCK_RECORD", "5", "E", "330", "0", "100", "AcDbSymbolTableRecord",
                         "100", "AcDbBlockTableRecord", "2", "*Paper_Space"},
                        "E");
    c.parts.entities = kLine;
    return c;
}

Case subclassOfAnotherProgram() {
    // A subclass the host does not know follows the kind's own data, as newer versions and
    // other programs write them.
    Case c{"a subclass the host does not know", {}, false, ""};
    // A LINE with full markers, then a subclass marker of no known kind followed by its own items
    // 1 and 90. KeptForms.UnknownSubclassKeepsItsItems checks that these three tags come back last
    // and in order.
    c.parts.entities = {"0",  "LINE",  "5",   "A1",       "100", "AcDbEntity",
                        "8",  "0",     "100", "AcDbLine", "10",  "0",
                        "20", "0",     "30",  "0",        "11",  "1",
                        "21", "1",     "31",  "0",        "100", "AcDbMeinProgramm",
                        "1",  "Notiz", "90",  "7"};
    return c;
}

Case dimensionStyleWithoutNameAmongTextStyles() {
    // Only a text style of a shape file goes without a name, whatever table it stands in.
    Case c{"a dimension style without a name among the text styles",
           {},
           true,
           "Tabelleneintrag DIMSTYLE ohne Namen"};
    // The STYLE table holds a DIMSTYLE (handle in 105) with no name group and flag 70 = 1. Since
    // it is no text style, flag 1 does not excuse the missing name, and the audit names DIMSTYLE.
    c.parts.tables = {"0",   "TABLE",
                      "2",   "STYLE",
                      "5",   "3",
                      "70",  "1",
                      "0",   "DIMSTYLE",
                      "105", "31",
                      "330", "3",
                      "100", "AcDbSymbolTableRecord",
                      "100", "AcDbDimStyleTableRecord",
                      "70",  "1",
                      "0",   "ENDTAB"};
    c.parts.entities = kLine;
    return c;
}

Case blockHandleTwice() {
    // The handles of BLOCK and ENDBLK are kept with their block, not as objects: one used twice
    // gets a new one all the same.
    Case c{"one block handle twice", {}, true, "Handle 20 von Objekt BLOCK ist schon vergeben"};
    // Two blocks, Tuer and Tor, each with BLOCK handle 20 and ENDBLK handle 22. The audit must
    // name handle 20 of the BLOCK.
    for (const char* name : {"Tuer", "Tor"})
        c.parts.blocks.insert(
            c.parts.blocks.end(),
            {"0",  "BLOCK", "5",  "20", "8", "0",  "2", name,     "70", "0",  "10", "0",
             "20", "0",     "30", "0",  "3", name, "0", "ENDBLK", "5",  "22", "8",  "0"});
    c.parts.entities = kLine;
    return c;
}

Case insertOfUndefinedBlock() {
    Case c{"insert of an undefined block", {}, true, "Block Tor ist nicht definiert"};
    // INSERT 60 names block Tor, and the file has no BLOCKS section at all.
    c.parts.entities = {"0",   "INSERT", "5", "60", "8", "0",  "2",
                        "Tor", "10",     "1", "20", "2", "30", "0"};
    return c;
}

Case boolOfTwo() {
    Case c{"a Boolean of 2", {}, true, "Wahrheitswert"};
    c.parts.entities = kLine;
    // XRECORD 70, owned by dictionary D, carries code 290 (a Boolean) with the value 2.
    // Audit.RepairsInTheOrderOfTheFile reuses these objects.
    c.parts.objects =
        objectsWithRoot({"0", "XRECORD", "5", "70", "330", "D", "100", "AcDbXrecord", "290", "2"});
    return c;
}

Case circleWithoutRadius() {
    Case c{"a circle of radius 0", {}, true, "Radius"};
    c.parts.entities = kLine;
    // CIRCLE 80 at (1,1,0) with radius 40 = 0, placed after the valid line.
    c.parts.entities.insert(c.parts.entities.end(), {"0", "CIRCLE", "5", "80", "8", "0", "10", "1",
                                                     "20", "1", "30", "0", "40", "0"});
    return c;
}

Case layoutNamingUnwrittenBlockRecord() {
    // Block records written without handles; the layout names the one its writer had in mind.
    Case c{"layout naming a block record without a handle",
           {},
           true,
           "nennt den fehlenden Blockeintrag 1B"};
    c.parts.version = "AC1009";
    // An R12 block record table and record, both without code 5. The record's 340 names layout 1E.
    // Below, layout 1E (owned by root C) names block record 1B through its last 330. No group has
    // that handle, so the audit reports it missing.
    c.parts.tables = {"0", "TABLE",        "2", "BLOCK_RECORD", "70",  "1",
                      "0", "BLOCK_RECORD", "2", "*Paper_Space", "340", "1E",
                      "0", "ENDTAB"};
    c.parts.entities = kLine;
    c.parts.objects =
        objectsWithRoot({"0",  "LAYOUT", "5",  "1E", "330", "C",          "100", "AcDbPlotSettings",
                         "1",  "",       "70", "0",  "100", "AcDbLayout", "1",   "Layout1",
                         "70", "1",      "71", "1",  "330", "1B"});
    return c;
}

Case olderFormsAndObjectCoordinates() {
    // Entities as R12 writes them (no subclass markers), a reference repeated in rows and
    // columns, and entities in object coordinates of a tilted plane: saved twice, the same file.
    Case c{"R12 forms, MINSERT and object coordinates", {}, false, ""};
    // R12 groups: ARC A1 (centre (1,2), radius 3, 10 to 80 degrees), POINT A2, SOLID A3 with four
    // corners, and DIMENSION A4 of type 70 = 1, drawn by block *D1, which the save writes as
    // aligned. Then CIRCLE A5 in object coordinates; its normal (0.3, 0.4, 0.8660254…) has length
    // 1, as 0.09 + 0.16 + 0.75 = 1. Last, MINSERT A6: 3 columns (70) by 2 rows (71), spaced 5 and
    // 4 (44, 45), normal (0, 0.6, 0.8).
    c.parts.entities = {"0",   "ARC",
                        "5",   "A1",
                        "8",   "0",
                        "10",  "1",
                        "20",  "2",
                        "30",  "0",
                        "40",  "3",
                        "50",  "10",
                        "51",  "80",
                        "0",   "POINT",
                        "5",   "A2",
                        "8",   "0",
                        "10",  "4",
                        "20",  "5",
                        "30",  "0",
                        "0",   "SOLID",
                        "5",   "A3",
                        "8",   "0",
                        "10",  "0",
                        "20",  "0",
                        "30",  "0",
                        "11",  "1",
                        "21",  "0",
                        "31",  "0",
                        "12",  "0",
                        "22",  "1",
                        "32",  "0",
                        "13",  "1",
                        "23",  "1",
                        "33",  "0",
                        "0",   "DIMENSION",
                        "5",   "A4",
                        "8",   "0",
                        "2",   "*D1",
                        "10",  "5",
                        "20",  "0",
                        "30",  "0",
                        "11",  "2.5",
                        "21",  "1",
                        "31",  "0",
                        "70",  "1",
                        "13",  "0",
                        "23",  "0",
                        "33",  "0",
                        "14",  "5",
                        "24",  "0",
                        "34",  "0",
                        "0",   "CIRCLE",
                        "5",   "A5",
                        "100", "AcDbEntity",
                        "8",   "0",
                        "100", "AcDbCircle",
                        "10",  "0.1",
                        "20",  "0.7",
                        "30",  "1.3",
                        "40",  "2",
                        "210", "0.3",
                        "220", "0.4",
                        "230", "0.8660254037844386",
                        "0",   "INSERT",
                        "5",   "A6",
                        "100", "AcDbEntity",
                        "8",   "0",
                        "100", "AcDbMInsertBlock",
                        "2",   "*D1",
                        "10",  "1.1",
                        "20",  "2.2",
                        "30",  "3.3",
                        "70",  "3",
                        "71",  "2",
                        "44",  "5",
                        "45",  "4",
                        "210", "0",
                        "220", "0.6",
                        "230", "0.8"};
    // A kind the host does not know, without subclass markers.
    c.parts.entities.insert(c.parts.entities.end(), {"0", "FENSTER", "5", "A7", "8", "0", "10",
                                                     "0.5", "20", "0.5", "30", "0"});
    // *D1 with flag 70 = 1, the block that both the DIMENSION and the MINSERT name. Without it
    // they would name an undefined block, which insertOfUndefinedBlock shows is audited, while
    // this case expects no recovery.
    c.parts.blocks = {"0",  "BLOCK", "5",  "B0", "8", "0",   "2", "*D1",    "70", "1",  "10", "0",
                      "20", "0",     "30", "0",  "3", "*D1", "0", "ENDBLK", "5",  "B1", "8",  "0"};
    return c;
}

Case repeatedCodesInsideAnEntity() {
    // A hatch whose spline edge lists its fit points (count 97, like the loop's source objects),
    // and an MTEXT with column data repeating the codes of its position and height.
    Case c{"spline edge with fit data, MTEXT columns", {}, false, ""};
    c.parts.version = "AC1032";
    // Hatch 40 has one path of two edges (93 = 2). First a cubic spline edge (72 = 4, 94 = 3) with
    // 8 knots and 4 control points, whose trailing 97 = 0 is its fit-point count. Then a line edge
    // from (4,0) back to (0,0). The next 97 = 0 is the loop's source count, and 98 = 1 gives seed
    // point (2,1). MTEXT 41 sits at (3,4,0) with height 1.5. After 101, its column data reuse 10,
    // 11, 40, 41, 46, 71 and 72 with other values.
    c.parts.entities = {
        "0", "HATCH", "5", "40", "100", "AcDbEntity", "8", "0", "100", "AcDbHatch", "10", "0", "20",
        "0", "30", "0", "210", "0", "220", "0", "230", "1", "2", "SOLID", "70", "1", "71", "0",
        "91", "1", "92", "1", "93", "2",
        // the spline edge, fit count 0, then a line edge closing the loop
        "72", "4", "94", "3", "73", "0", "74", "0", "95", "8", "96", "4", "40", "0", "40", "0",
        "40", "0", "40", "0", "40", "1", "40", "1", "40", "1", "40", "1", "10", "0", "20", "0",
        "10", "1", "20", "2", "10", "3", "20", "2", "10", "4", "20", "0", "97", "0", "72", "1",
        "10", "4", "20", "0", "11", "0", "21", "0", "97", "0", "75", "1", "76", "1", "98", "1",
        "10", "2", "20", "1", "0", "MTEXT", "5", "41", "100", "AcDbEntity", "8", "0", "100",
        "AcDbMText", "10", "3", "20", "4", "30", "0", "40", "1.5", "41", "20", "71", "1", "1",
        "Spalten", "101", "Embedded Object", "70", "1", "10", "1", "20", "0", "30", "0", "11", "3",
        "21", "4", "31", "0", "40", "20", "41", "0", "46", "0", "71", "2", "72", "1", "44", "5",
        "45", "0", "73", "0", "74", "0", "46", "8"};
    return c;
}

Case insertWithoutBlockName() {
    Case c{"insert without a block name", {}, true, "erwartet den Namen eines vorhandenen Blocks"};
    c.parts.entities = kLine;
    // INSERT 61 with a position but no code 2, placed after the valid line.
    c.parts.entities.insert(c.parts.entities.end(),
                            {"0", "INSERT", "5", "61", "8", "0", "10", "1", "20", "2", "30", "0"});
    return c;
}

Case xdataWithoutApplication() {
    Case c{"Xdata without an application name", {}, true, "Xdata ohne Anwendungsnamen"};
    c.parts.entities = kLine;
    // Appended to kLine's tags, so the line carries an Xdata group whose 1001 application name is
    // empty, followed by one 1000 string.
    c.parts.entities.insert(c.parts.entities.end(), {"1001", "", "1000", "verwaist"});
    return c;
}

Case recordsInATableOfAnotherName() {
    // A table whose name is no table's, holding text style records.
    Case c{"records in a table of unknown name", {}, true, "Tabelle &STYLE ist unbekannt"};
    // The record inside, Schmal (handle 29, owner 5), is a complete text style. Only the table's
    // name &STYLE is one that no table has, and the audit must say so.
    c.parts.tables = {"0",   "TABLE",
                      "2",   "&STYLE",
                      "5",   "5",
                      "330", "0",
                      "100", "AcDbSymbolTable",
                      "70",  "1",
                      "0",   "STYLE",
                      "5",   "29",
                      "330", "5",
                      "100", "AcDbSymbolTableRecord",
                      "100", "AcDbTextStyleTableRecord",
                      "2",   "Schmal",
                      "70",  "0",
                      "40",  "0",
                      "41",  "1",
                      "50",  "0",
                      "71",  "0",
                      "42",  "2.5",
                      "3",   "txt",
                      "4",   "",
                      "0",   "ENDTAB"};
    c.parts.entities = kLine;
    return c;
}

Case unknownKindWithProxyGraphics() {
    // A kind the host does not know, whose common part carries a preview (its size in 160, the
    // R2010 form, and its bytes in 310) before a subclass of its own.
    Case c{"unknown kind with a preview", {}, false, ""};
    c.parts.entities = kLine;
    c.parts.entities.insert(c.parts.entities.end(),
                            {"0", "TAFEL", "5", "A9", "100", "AcDbEntity", "8", "0", "160", "4",
                             "310", "01020304", "100", "AcDbTafel", "1", "Inhalt"});
    return c;
}

Case tableWithTwoNames() {
    // A table header naming no table first and the layer table second: its records go to the
    // table of their kind.
    Case c{"table with two names", {}, true, "Tabelle LAYELE ist unbekannt"};
    // A table header with 2 LAYELE, then 2 LAYER, holding layer Dach (no handle) with colour 1 and
    // linetype CONTINUOUS.
    c.parts.tables = {"0",  "TABLE", "2",     "LAYELE",     "2",    "LAYER", "70",
                      "1",  "0",     "LAYER", "2",          "Dach", "70",    "0",
                      "62", "1",     "6",     "CONTINUOUS", "0",    "ENDTAB"};
    c.parts.entities = kLine;
    return c;
}

Case controlCharactersInText() {
    // A layer name and an entity kind holding control characters (a carriage return among them)
    // beyond the first bytes of the file: read in the caret form, as CAD programs write them.
    Case c{"control characters in text values", {}, true, "enthält Steuerzeichen; als ^-Folge"};
    // TEXT 64's value is 300 x characters, which puts the control characters well past the start
    // of the file. The list holds 16 items before kLine is appended, so index 16 + 5 is kLine's
    // layer value.
    c.parts.entities = {"0",  "TEXT", "5",  "64", "8",  "0", "10", "0",
                        "20", "0",    "30", "0",  "40", "1", "1",  std::string(300, 'x')};
    c.parts.entities.insert(c.parts.entities.end(), kLine.begin(), kLine.end());
    // The layer name becomes Wand, a carriage return, Dach and a 0x07 character.
    c.parts.entities[16 + 5] = "Wand\rDach\x07";
    // An entity kind with a 0x01 character and a carriage return inside it, handle 62.
    c.parts.entities.insert(c.parts.entities.end(), {"0", "ZEICHEN\x01\rNEU", "5", "62", "8", "0"});
    return c;
}

Case numbersThatAreNotFinite() {
    // Coordinates and a radius no file can hold: the values are dropped, the entities stay.
    Case c{"numbers that are not finite", {}, true, "ist keine endliche Zahl; Tag verworfen"};
    c.parts.entities = kLine;
    // The line's start X becomes nan.
    c.parts.entities[7] = "nan";
    // 1e999 lies beyond the range of a double, and the radius is inf. The audit must say the tag
    // was dropped, while the circle stays.
    c.parts.entities.insert(c.parts.entities.end(), {"0", "CIRCLE", "5", "63", "8", "0", "10",
                                                     "1e999", "20", "2", "30", "0", "40", "inf"});
    return c;
}

// Parameterised on factories rather than Case values, so each test instance builds its Case
// afresh.
class DrawingForms : public ::testing::TestWithParam<Case (*)()> {};

TEST_P(DrawingForms, OpenSaveAndReopenStrictly) {
    // Calls this instance's factory.
    const Case c = GetParam()();
    SCOPED_TRACE(c.name);
    const std::string text = drawing(c.parts);
    // Opening may recover, but it must succeed for every case, and whether it recovered must match
    // the case.
    const cad::dxf::LoadResult opened = cad::dxf::openDrawingFromText(text);
    ASSERT_TRUE(opened.ok()) << dxftest::describe(opened.diagnostics);
    EXPECT_EQ(opened.recovered, c.recovered) << dxftest::describe(opened.diagnostics);
    if (c.recovered) {
        // The audit is formatted under the given file name. The first line is the heading naming
        // that file, and at least three lines are required. Some line must contain auditPart.
        const auto lines = cad::dxf::auditLines(opened, "zeichnung.dxf");
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines.front(),
                  "\nZeichnung „zeichnung.dxf“ ist beschädigt und wurde wiederhergestellt:");
        bool named = false;
        for (const std::string& l : lines) {
            // rfind with start position 0 can only match at index 0, so this checks that every
            // line begins with "\n".
            EXPECT_EQ(l.rfind("\n", 0), 0u) << l;
            // One matching line anywhere is enough; the flag latches once set.
            named = named || l.find(c.auditPart) != std::string::npos;
        }
        EXPECT_TRUE(named) << dxftest::describe(opened.diagnostics);
    }

    dxftest::ScratchDir dir;
    const auto saved = dir / "gesichert.dxf";
    // The save starts from the opened drawing, repairs included.
    const cad::dxf::WriteResult w = cad::dxf::saveDrawing(*opened.db, saved);
    ASSERT_TRUE(w.ok) << w.message;
    // The saved file is read back from disk with loadDrawing and must succeed with the same number
    // of model-space entities.
    const cad::dxf::LoadResult again = cad::dxf::loadDrawing(saved);
    ASSERT_TRUE(again.ok()) << again.errorMessage();
    EXPECT_EQ(again.db->modelSpace()->entityIds().size(),
              opened.db->modelSpace()->entityIds().size());
    // A second save gives the same bytes.
    const auto second = dir / "zweimal.dxf";
    // Saving the reread drawing must give the same bytes as the first save, so nothing drifts
    // between save and read.
    ASSERT_TRUE(cad::dxf::saveDrawing(*again.db, second).ok);
    EXPECT_EQ(dxftest::readBytes(saved), dxftest::readBytes(second));

    HELIARIS_REQUIRE_EZDXF();
    // The ezdxf harness's read-audit command runs on the first save; exit code 0 is a pass.
    const dxftest::ToolRun read = dxftest::runTool({"read-audit", saved.string()});
    EXPECT_EQ(read.exitCode, 0) << read.output;
}

// A factory missing from this list never runs in the parameterised test.
INSTANTIATE_TEST_SUITE_P(
    Classes, DrawingForms,
    ::testing::Values(insertWithAttributes, hatchWithBoundaryObject, layoutWithoutOwner,
                      textStyleNameForHandle, danglingDictionaryEntry, shapeStyleWithoutName,
                      entitiesNamingMissingOwner, noEntitiesSection, viewportNameTwice,
                      linetypeNameTwice, subclassOfAnotherProgram, textStyleWithoutName,
                      blockHandleTwice, dimensionStyleWithoutNameAmongTextStyles, duplicateHandle,
                      insertOfUndefinedBlock, boolOfTwo, circleWithoutRadius,
                      layoutNamingUnwrittenBlockRecord, olderFormsAndObjectCoordinates,
                      repeatedCodesInsideAnEntity, insertWithoutBlockName, xdataWithoutApplication,
                      recordsInATableOfAnotherName, controlCharactersInText, splinesSharingAHandle,
                      insertWithZeroZScale, numbersThatAreNotFinite, unknownKindWithProxyGraphics,
                      tableWithTwoNames, tableEntryAmongObjects));

}  // namespace

namespace {

// The groups of type `type` in `section` of a saved file.
std::vector<std::vector<cad::dxf::Tag>> groupsOf(const std::filesystem::path& file,
                                                 std::string_view section, std::string_view type) {
    // Rereads the whole file on each call. On a read failure or a missing section it returns an
    // empty list, so callers' size assertions fail instead of dereferencing null. Each group comes
    // back with all its tags in file order.
    const cad::dxf::ReadResult r = cad::dxf::readDxfFile(file);
    std::vector<std::vector<cad::dxf::Tag>> out;
    if (!r.ok() || !r.file->find(section))
        return out;
    for (const cad::dxf::TagGroup& g : r.file->find(section)->groups())
        if (g.type() == type)
            out.emplace_back(g.begin(), g.end());
    return out;
}

// The audit lists the repairs in the order of the file, those without a line last.
TEST(Audit, RepairsInTheOrderOfTheFile) {
    // A lineweight that is no number in a layer and a Boolean of 2 in OBJECTS (found while the
    // tags are read), between them a circle of radius 0 in a block (found when the drawing is
    // made of them), and no ENTITIES (found at the end).
    Parts parts = boolOfTwo().parts;
    // The objects of boolOfTwo stay. Its line is removed and ENTITIES is left out, so the last
    // problem has no place in the file.
    parts.entities.clear();
    parts.withEntities = false;
    // Layer Wand, handle 40, whose lineweight 370 is "x".
    parts.tables = {"0", "TABLE",      "2",   "LAYER", "70", "1",     "0",  "LAYER",
                    "5", "40",         "2",   "Wand",  "70", "0",     "62", "1",
                    "6", "Continuous", "370", "x",     "0",  "ENDTAB"};
    // Block Tuer holds CIRCLE 21 with radius 0.
    parts.blocks = {"0",  "BLOCK", "5",  "20",     "8",  "0",  "2",  "Tuer", "70", "0",
                    "10", "0",     "20", "0",      "30", "0",  "3",  "Tuer", "0",  "CIRCLE",
                    "5",  "21",    "8",  "0",      "10", "0",  "20", "0",    "30", "0",
                    "40", "0",     "0",  "ENDBLK", "5",  "22", "8",  "0"};
    const cad::dxf::LoadResult opened = cad::dxf::openDrawingFromText(drawing(parts));
    ASSERT_TRUE(opened.ok()) << dxftest::describe(opened.diagnostics);
    const std::vector<std::string> report = opened.auditReport();
    // Four repairs: the lineweight, the circle, the Boolean and the missing section.
    ASSERT_EQ(report.size(), 4u) << dxftest::describe(opened.diagnostics);
    std::vector<unsigned long> lines;
    // The condition i + 1 < size leaves out the last entry, the one without a line number.
    for (std::size_t i = 0; i + 1 < report.size(); ++i) {
        const std::size_t at = report[i].find("in Zeile ");
        ASSERT_NE(at, std::string::npos) << report[i];
        // "in Zeile " is 9 characters long, so the number starts at at + 9. stoul stops at the
        // first non-digit after it.
        lines.push_back(std::stoul(report[i].substr(at + 9)));
    }
    // Sorted numbers mean file order, although the circle in BLOCKS is found after the Boolean in
    // OBJECTS has been read.
    EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end()))
        << dxftest::describe(opened.diagnostics);
    EXPECT_NE(report.back().find("Abschnitt ENTITIES fehlt"), std::string::npos) << report.back();
}

// A subclass the host does not know is written back with its items.
TEST(KeptForms, UnknownSubclassKeepsItsItems) {
    const cad::dxf::LoadResult opened =
        cad::dxf::openDrawingFromText(drawing(subclassOfAnotherProgram().parts));
    ASSERT_TRUE(opened.ok()) << dxftest::describe(opened.diagnostics);
    dxftest::ScratchDir dir;
    const auto saved = dir / "fremd.dxf";
    ASSERT_TRUE(cad::dxf::saveDrawing(*opened.db, saved).ok);
    // Collects only LINE groups of ENTITIES; the file has exactly one.
    const auto lines = groupsOf(saved, "ENTITIES", "LINE");
    ASSERT_EQ(lines.size(), 1u);
    std::vector<std::string> tail;
    bool inOwn = false;
    for (const cad::dxf::Tag& t : lines.front()) {
        // inOwn latches at the foreign marker, so tail holds the marker and every tag after it.
        // Getting exactly the three expected tags means nothing was added or reordered behind
        // them.
        inOwn = inOwn || (t.code() == 100 && t.valueText() == "AcDbMeinProgramm");
        if (inOwn)
            tail.push_back(std::to_string(t.code()) + " " + t.valueText());
    }
    EXPECT_EQ(tail, (std::vector<std::string>{"100 AcDbMeinProgramm", "1 Notiz", "90 7"}));
}

// The entry of a shape file stays, and the complex linetype that names it still does.
TEST(KeptForms, ShapeFileStyleStaysWithItsLinetype) {
    const cad::dxf::LoadResult opened =
        cad::dxf::openDrawingFromText(drawing(shapeStyleWithoutName().parts));
    ASSERT_TRUE(opened.ok()) << dxftest::describe(opened.diagnostics);
    dxftest::ScratchDir dir;
    const auto saved = dir / "linientyp.dxf";
    ASSERT_TRUE(cad::dxf::saveDrawing(*opened.db, saved).ok);
    std::vector<std::string> styles;
    // Collects code 5 across STYLE records. Getting 11 and 12 in that order means the nameless
    // shape entry survived with its handle.
    for (const auto& tags : groupsOf(saved, "TABLES", "STYLE"))
        for (const cad::dxf::Tag& t : tags)
            if (t.code() == 5)
                styles.push_back(t.valueText());
    EXPECT_EQ(styles, (std::vector<std::string>{"11", "12"}));
    std::vector<std::string> named;
    // In an LTYPE record, 340 is the shape's style reference, and it must still be 12.
    for (const auto& tags : groupsOf(saved, "TABLES", "LTYPE"))
        for (const cad::dxf::Tag& t : tags)
            if (t.code() == 340)
                named.push_back(t.valueText());
    EXPECT_EQ(named, (std::vector<std::string>{"12"}));
}

// Every viewport of a tiled configuration is kept.
TEST(KeptForms, TiledViewportsKeepEveryEntry) {
    const cad::dxf::LoadResult opened =
        cad::dxf::openDrawingFromText(drawing(viewportNameTwice().parts));
    ASSERT_TRUE(opened.ok()) << dxftest::describe(opened.diagnostics);
    dxftest::ScratchDir dir;
    const auto saved = dir / "ansichtsfenster.dxf";
    ASSERT_TRUE(cad::dxf::saveDrawing(*opened.db, saved).ok);
    // Both *Active records come back; neither is dropped as a duplicate name.
    EXPECT_EQ(groupsOf(saved, "TABLES", "VPORT").size(), 2u);
}

// Entities that shared a handle keep their own data, in their order, under handles of their own.
TEST(KeptForms, EntitiesSharingAHandleKeepTheirOwnData) {
    const cad::dxf::LoadResult opened =
        cad::dxf::openDrawingFromText(drawing(splinesSharingAHandle().parts));
    ASSERT_TRUE(opened.ok()) << dxftest::describe(opened.diagnostics);
    dxftest::ScratchDir dir;
    const auto saved = dir / "splines.dxf";
    ASSERT_TRUE(cad::dxf::saveDrawing(*opened.db, saved).ok);
    const auto splines = groupsOf(saved, "ENTITIES", "SPLINE");
    ASSERT_EQ(splines.size(), 2u);
    std::vector<std::string> handles, firstX, degrees;
    // In each group the handle tag comes before the control points. When a spline's 5 is seen,
    // handles grows by one, and only that spline's first 10 is taken. Trace: after the first 5,
    // handles = 1 and firstX = 0, so -1.0 is taken, and later 10s find the sizes equal.
    for (const auto& tags : splines)
        for (const cad::dxf::Tag& t : tags) {
            if (t.code() == 5)
                handles.push_back(t.valueText());
            if (t.code() == 71)
                degrees.push_back(t.valueText());
            if (t.code() == 10 && firstX.size() < handles.size())
                firstX.push_back(t.valueText());
        }
    ASSERT_EQ(handles.size(), 2u);
    // The first spline keeps 43; the second must get another handle.
    EXPECT_EQ(handles.front(), "43");
    EXPECT_NE(handles.back(), "43");
    // The writer formats the values read as -1 and -2 as reals, -1.0 and -2.0.
    EXPECT_EQ(firstX, (std::vector<std::string>{"-1.0", "-2.0"}));
    EXPECT_EQ(degrees, (std::vector<std::string>{"3", "3"}));
}

// Bodies kept as binary modeler data in ACDSDATA (AutoCAD 2013 on): one record per body names
// its entity (320) and holds the bytes (94, 310).
Lines modelerDataSection(const Lines& records) {
    // Each drawingWithBodies file gets this same ACDSDATA header (70 = 2, 71 = 2) and one
    // ACDSSCHEMA group before its records.
    Lines l = {
        "0",        "SECTION",    "2",          "ACDSDATA", "70", "2", "71",
        "2",        "0",          "ACDSSCHEMA", "90",       "0",  "1", "AcDb3DSolid_ASM_Data",
        "2",        "AcDbDs::ID", "280",        "10",       "91", "8", "2",
        "ASM_Data", "280",        "15",         "91",       "0"};
    l.insert(l.end(), records.begin(), records.end());
    l.insert(l.end(), {"0", "ENDSEC"});
    return l;
}

Lines bodyRecord(const char* handle, const char* bytes) {
    // Code 94 is derived from the hex text at two digits per byte: "0102030405" gives 5, and the
    // 36-digit first body gives 18. These are the counts the test expects back.
    return {"0",   "ACDSRECORD", "90",  "1",
            "2",   "AcDbDs::ID", "280", "10",
            "320", handle,       "2",   "ASM_Data",
            "280", "15",         "94",  std::to_string(std::string_view(bytes).size() / 2),
            "310", bytes};
}

Lines solid(const char* handle) {
    // A 3DSOLID with its modeler subclasses but no body of its own. Its body comes only from an
    // ACDSDATA record whose 320 names this handle.
    return {"0",   "3DSOLID",
            "5",   handle,
            "100", "AcDbEntity",
            "8",   "0",
            "100", "AcDbModelerGeometry",
            "290", "1",
            "2",   "{0abfdbc8-4fc4-44af-abaa-db494e3f3389}",
            "100", "AcDb3dSolid"};
}

std::string drawingWithBodies(const Lines& records) {
    Parts parts;
    parts.version = "AC1032";
    // Two solids, A2 and A3, in an AC1032 file.
    parts.entities = solid("A2");
    const Lines second = solid("A3");
    parts.entities.insert(parts.entities.end(), second.begin(), second.end());
    std::string text = drawing(parts);
    // rfind finds the last EOF pair, and the section goes in front of it, so the file still ends
    // with EOF.
    const std::size_t eof = text.rfind("0\nEOF");
    text.insert(eof, dxftest::joinLines(modelerDataSection(records)));
    return text;
}

// The values of `code` in the ACDSRECORD groups of a saved file, record by record.
std::vector<std::vector<std::string>> recordValues(const std::filesystem::path& file, int code) {
    // One inner list per ACDSRECORD, empty when the record lacks `code`, so record count and order
    // show in the result.
    std::vector<std::vector<std::string>> out;
    for (const auto& record : groupsOf(file, "ACDSDATA", "ACDSRECORD")) {
        out.emplace_back();
        for (const cad::dxf::Tag& t : record)
            if (t.code() == code)
                out.back().push_back(t.valueText());
    }
    return out;
}

// Such a drawing is written back with its bodies, in the first version whose files carry them;
// bodies of erased entities go, and without bodies the drawing is written as usual.
TEST(ModelerData, BinaryBodiesAreWrittenBackInAVersionThatCarriesThem) {
    const std::string text = drawingWithBodies([] {
        Lines l = bodyRecord("A2", "414349532042696E61727946696C6500FF10");
        const Lines b = bodyRecord("A3", "0102030405");
        const Lines gone = bodyRecord("FF", "0A0B");  // names no entity of the file
        l.insert(l.end(), b.begin(), b.end());
        l.insert(l.end(), gone.begin(), gone.end());
        return l;
    }());
    const cad::dxf::LoadResult opened = cad::dxf::openDrawingFromText(text);
    ASSERT_TRUE(opened.ok()) << dxftest::describe(opened.diagnostics);
    // No recovery. There is exactly one line, a warning from the ACDSDATA section, naming the
    // version the drawing will be saved as.
    EXPECT_FALSE(opened.recovered) << dxftest::describe(opened.diagnostics);
    const auto lines = cad::dxf::auditLines(opened, "koerper.dxf");
    ASSERT_EQ(lines.size(), 1u) << dxftest::describe(opened.diagnostics);
    EXPECT_EQ(lines.front().rfind("\nDXF-Warnung in Zeile ", 0), 0u) << lines.front();
    EXPECT_NE(lines.front().find("im Abschnitt ACDSDATA"), std::string::npos) << lines.front();
    EXPECT_NE(lines.front().find("als AutoCAD 2013 gesichert"), std::string::npos) << lines.front();

    dxftest::ScratchDir dir;
    const auto saved = dir / "koerper.dxf";
    ASSERT_TRUE(cad::dxf::saveDrawing(*opened.db, saved).ok);
    const cad::dxf::LoadResult again = cad::dxf::loadDrawing(saved);
    ASSERT_TRUE(again.ok()) << again.errorMessage();
    // AC1027 is written back, although the file read said AC1032.
    EXPECT_EQ(again.db->headerVariable("$ACADVER")->front(), cad::TypedValue::text(1, "AC1027"));
    using Values = std::vector<std::vector<std::string>>;
    // The record of FF is gone; A2 and A3 keep their bytes and their counts 18 and 5.
    EXPECT_EQ(recordValues(saved, 320), (Values{{"A2"}, {"A3"}}));
    EXPECT_EQ(recordValues(saved, 310),
              (Values{{"414349532042696E61727946696C6500FF10"}, {"0102030405"}}));
    EXPECT_EQ(recordValues(saved, 94), (Values{{"18"}, {"5"}}));
    const auto second = dir / "zweimal.dxf";
    ASSERT_TRUE(cad::dxf::saveDrawing(*again.db, second).ok);
    // A second save of the reread drawing gives the same bytes.
    EXPECT_EQ(dxftest::readBytes(saved), dxftest::readBytes(second));

    // An erased solid takes its body along; with the last one the section goes.
    AcDbDatabase& db = *again.db;
    // Erases by numeric handle: 0xA3 is the handle the file writes as "A3". Each call opens for
    // write, erases and closes. A failing ASSERT inside only leaves the lambda, and the test goes
    // on.
    const auto erase = [&](std::uint64_t handle) {
        AcDbObject* o = nullptr;
        ASSERT_EQ(db.openObject(o, db.getObjectId(AcDbHandle(handle)), AcDb::kForWrite), Acad::eOk);
        EXPECT_EQ(o->erase(), Acad::eOk);
        o->close();
    };
    erase(0xA3);
    const auto one = dir / "einer.dxf";
    ASSERT_TRUE(cad::dxf::saveDrawing(db, one).ok);
    EXPECT_EQ(recordValues(one, 320), (Values{{"A2"}}));
    erase(0xA2);
    const auto none = dir / "keiner.dxf";
    ASSERT_TRUE(cad::dxf::saveDrawing(db, none).ok);
    const cad::dxf::ReadResult plain = cad::dxf::readDxfFile(none);
    ASSERT_TRUE(plain.ok());
    // With no bodies left, the save falls back to AC1015 and writes no ACDSDATA.
    EXPECT_EQ(plain.file->acadVer(), "AC1015");
    EXPECT_EQ(plain.file->find("ACDSDATA"), nullptr);

    // A section with schemas only, or only with records of entities not in the file, says
    // nothing and is not written.
    const cad::dxf::LoadResult empty =
        cad::dxf::openDrawingFromText(drawingWithBodies(bodyRecord("FF", "0A0B")));
    ASSERT_TRUE(empty.ok()) << dxftest::describe(empty.diagnostics);
    EXPECT_TRUE(cad::dxf::auditLines(empty, "leer.dxf").empty());
    const auto without = dir / "ohne.dxf";
    ASSERT_TRUE(cad::dxf::saveDrawing(*empty.db, without).ok);
    EXPECT_EQ(cad::dxf::readDxfFile(without).file->acadVer(), "AC1015");

    HELIARIS_REQUIRE_EZDXF();
    // ezdxf audits the first save, the one that holds bodies.
    const dxftest::ToolRun read = dxftest::runTool({"read-audit", saved.string()});
    EXPECT_EQ(read.exitCode, 0) << read.output;
}

// A region beside binary bodies keeps its body as text in the AutoCAD 2013 file: written as it
// is made, the bytes are those of its entity list, and it reads back with its body.
TEST(ModelerData, RegionBodyTextInAnAutoCad2013File) {
    const cad::dxf::LoadResult opened =
        cad::dxf::openDrawingFromText(drawingWithBodies(bodyRecord("A2", "0102030405")));
    ASSERT_TRUE(opened.ok()) << dxftest::describe(opened.diagnostics);
    // A plane through (1,2,3) with normal (0.2, -0.3, 0.9), holding a 4 by 3 outline and one 1 by
    // 1 inner loop from (1,1) to (2,2).
    const cad::PlanarRegion body(
        AcGePlane(AcGePoint3d(1, 2, 3), AcGeVector3d(0.2, -0.3, 0.9)),
        {cad::Polygon2d{{{0, 0}, {4, 0}, {4, 3}, {0, 3}}, {{{1, 1}, {1, 2}, {2, 2}, {2, 1}}}}});
    // The region joins the two solids read from the file, so the drawing holds binary bodies and a
    // region's body together.
    opened.db->modelSpace()->appendAcDbEntity(std::make_unique<AcDbRegion>(body));

    dxftest::ScratchDir dir;
    const auto saved = dir / "mit_region.dxf";
    ASSERT_TRUE(cad::dxf::saveDrawing(*opened.db, saved).ok);
    std::string whole;
    // Converting the same drawing with drawingToFile and writing it to a string must give the
    // saved bytes, so saveDrawing adds nothing of its own.
    ASSERT_TRUE(cad::dxf::writeDxf(cad::dxf::drawingToFile(*opened.db), whole).ok);
    EXPECT_EQ(dxftest::readBytes(saved), whole);

    const cad::dxf::LoadResult again = cad::dxf::loadDrawing(saved);
    ASSERT_TRUE(again.ok()) << again.errorMessage();
    EXPECT_EQ(again.db->headerVariable("$ACADVER")->front(), cad::TypedValue::text(1, "AC1027"));
    const AcDbRegion* region = nullptr;
    // If several regions were present, the last one in model space would be the one checked.
    for (const AcDbObjectId& id : again.db->modelSpace()->entityIds())
        if (const auto* r = AcDbRegion::cast(again.db->objectAt(id)))
            region = r;
    ASSERT_TRUE(region && region->body());
    EXPECT_EQ(region->body()->polygons().size(), 1u);
    // The area must agree to a relative tolerance of 1e-9.
    EXPECT_NEAR(region->body()->area(), body.area(), 1e-9 * body.area());
}

// ezdxf finds in our file the bodies it wrote.
TEST(ModelerData, EzdxfReadsTheBodiesBack) {
    HELIARIS_REQUIRE_EZDXF();
    dxftest::ScratchDir dir;
    const auto in = dir / "ezdxf.dxf", out = dir / "ours.dxf";
    // The harness writes an R2018 sample with solids, which is opened and saved again.
    const dxftest::ToolRun made =
        dxftest::runTool({"make-sample", "solids", in.string(), "--version", "R2018"});
    ASSERT_EQ(made.exitCode, 0) << made.output;
    const cad::dxf::LoadResult opened = cad::dxf::openDrawing(in);
    ASSERT_TRUE(opened.ok()) << opened.errorMessage();
    ASSERT_TRUE(cad::dxf::saveDrawing(*opened.db, out).ok);
    // The harness's bodies command prints each file's bodies. The search for a known byte run only
    // guards that the sample holds a body at all; the two outputs must then match exactly.
    const dxftest::ToolRun before = dxftest::runTool({"bodies", in.string()});
    const dxftest::ToolRun after = dxftest::runTool({"bodies", out.string()});
    ASSERT_EQ(before.exitCode, 0) << before.output;
    ASSERT_NE(before.output.find("414349532042696e61727946696c65"), std::string::npos)
        << before.output;
    EXPECT_EQ(after.output, before.output);
    const dxftest::ToolRun read = dxftest::runTool({"read-audit", out.string()});
    EXPECT_EQ(read.exitCode, 0) << read.output;
}

// What the host does not model is written back in the form it was read: attributes with their
// SEQEND, the entities of layouts other than the current one, subclasses without data of their
// own, 2D points.
TEST(KeptForms, WrittenAsRead) {
    Parts p = insertWithAttributes().parts;
    // Takes the block record table of layoutWithoutOwner, with paper-space record 1F.
    p.tables = layoutWithoutOwner().parts.tables;
    // end() - 2 is the ENDTAB pair, so record 1E, *Paper_Space0, goes in as the table's last
    // record.
    p.tables.insert(p.tables.end() - 2,
                    {"0", "BLOCK_RECORD", "5", "1E", "330", "1", "100", "AcDbSymbolTableRecord",
                     "100", "AcDbBlockTableRecord", "2", "*Paper_Space0"});
    // Block *Paper_Space0, owned by 1E, holds a VIEWPORT marked as paper space (67 = 1).
    p.blocks.insert(p.blocks.end(), {"0",   "BLOCK",
                                     "5",   "90",
                                     "330", "1E",
                                     "100", "AcDbEntity",
                                     "8",   "0",
                                     "100", "AcDbBlockBegin",
                                     "2",   "*Paper_Space0",
                                     "70",  "0",
                                     "10",  "0",
                                     "20",  "0",
                                     "30",  "0",
                                     "3",   "*Paper_Space0",
                                     "0",   "VIEWPORT",
                                     "5",   "91",
                                     "330", "1E",
                                     "100", "AcDbEntity",
                                     "67",  "1",
                                     "8",   "0",
                                     "100", "AcDbViewport",
                                     "10",  "5",
                                     "20",  "5",
                                     "30",  "0",
                                     "40",  "10",
                                     "41",  "8",
                                     "68",  "1",
                                     "69",  "1",
                                     "0",   "ENDBLK",
                                     "5",   "92",
                                     "330", "1E",
                                     "100", "AcDbEntity",
                                     "8",   "0",
                                     "100", "AcDbBlockEnd"});
    // FIELDLIST B1 ends in a subclass marker with no data after it. GEODATA B2 ends in the 2D
    // point 12/22, with no Z.
    p.objects = objectsWithRoot({"0",   "FIELDLIST",   "5",  "B1", "330", "C",
                                 "100", "AcDbIdSet",   "90", "0",  "100", "AcDbFieldList",
                                 "0",   "GEODATA",     "5",  "B2", "330", "C",
                                 "100", "AcDbGeoData", "90", "2",  "70",  "1",
                                 "12",  "0",           "22", "1"});
    const cad::dxf::LoadResult opened = cad::dxf::loadDrawingFromText(drawing(p));
    ASSERT_TRUE(opened.ok()) << dxftest::describe(opened.diagnostics);
    dxftest::ScratchDir dir;
    const auto saved = dir / "gesichert.dxf";
    ASSERT_TRUE(cad::dxf::saveDrawing(*opened.db, saved).ok);

    const cad::dxf::LoadResult back = cad::dxf::loadDrawing(saved);
    ASSERT_TRUE(back.ok()) << back.errorMessage();
    const auto ms = back.db->modelSpace()->entityIds();
    // Only the INSERT lies in model space; the VIEWPORT belongs to the paper-space block.
    ASSERT_EQ(ms.size(), 1u);
    const auto* ref = AcDbBlockReference::cast(back.db->objectAt(ms[0]));
    ASSERT_NE(ref, nullptr);
    ASSERT_EQ(ref->attributeIds().size(), 1u);
    // The attribute's owner is still the INSERT.
    EXPECT_EQ(back.db->objectAt(ref->attributeIds()[0])->ownerId(), ref->objectId());
    ASSERT_EQ(groupsOf(saved, "ENTITIES", "SEQEND").size(), 1u);
    // The SEQEND comes back with handle 32 as its group's second tag.
    EXPECT_EQ(groupsOf(saved, "ENTITIES", "SEQEND")[0][1], cad::dxf::Tag::handle(5, 0x32));

    EXPECT_EQ(groupsOf(saved, "BLOCKS", "VIEWPORT").size(), 1u);

    const auto fieldlist = groupsOf(saved, "OBJECTS", "FIELDLIST");
    ASSERT_EQ(fieldlist.size(), 1u);
    // The bare subclass marker is still the last tag.
    EXPECT_EQ(fieldlist[0].back(), cad::dxf::Tag::text(100, "AcDbFieldList"));
    const auto geodata = groupsOf(saved, "OBJECTS", "GEODATA");
    ASSERT_EQ(geodata.size(), 1u);
    // The last tag is still the 22 written as a real, so no Z was added after it.
    EXPECT_EQ(geodata[0].back(), cad::dxf::Tag::real(22, 1.0));

    HELIARIS_REQUIRE_EZDXF();
    const dxftest::ToolRun read = dxftest::runTool({"read-audit", saved.string()});
    EXPECT_EQ(read.exitCode, 0) << read.output;
}

// Entities of older files are written with the subclass markers of their kind, a MINSERT keeps
// its rows and columns.
TEST(KeptForms, OlderFormsGetTheirSubclassMarkers) {
    const cad::dxf::LoadResult opened =
        cad::dxf::loadDrawingFromText(drawing(olderFormsAndObjectCoordinates().parts));
    ASSERT_TRUE(opened.ok()) << dxftest::describe(opened.diagnostics);
    dxftest::ScratchDir dir;
    const auto saved = dir / "gesichert.dxf";
    ASSERT_TRUE(cad::dxf::saveDrawing(*opened.db, saved).ok);
    // Gathers the 100 tags of every group of the given type, in order. Each type here has one
    // group.
    auto markers = [&](std::string_view type) {
        std::vector<std::string> m;
        for (const auto& g : groupsOf(saved, "ENTITIES", type))
            for (const cad::dxf::Tag& t : g)
                if (t.code() == 100)
                    m.push_back(t.str());
        return m;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(markers("ARC"), (V{"AcDbEntity", "AcDbCircle", "AcDbArc"}));
    EXPECT_EQ(markers("POINT"), (V{"AcDbEntity", "AcDbPoint"}));
    // SOLID is written with AcDbTrace as its subclass marker.
    EXPECT_EQ(markers("SOLID"), (V{"AcDbEntity", "AcDbTrace"}));
    EXPECT_EQ(markers("DIMENSION"), (V{"AcDbEntity", "AcDbDimension", "AcDbAlignedDimension"}));
    EXPECT_EQ(markers("INSERT"), (V{"AcDbEntity", "AcDbMInsertBlock"}));
    const auto insert = groupsOf(saved, "ENTITIES", "INSERT");
    ASSERT_EQ(insert.size(), 1u);
    // The MINSERT keeps 3 columns (70) and 2 rows (71) as integer tags.
    for (const auto& [code, value] : {std::pair{70, 3}, std::pair{71, 2}})
        EXPECT_NE(
            std::find(insert[0].begin(), insert[0].end(), cad::dxf::Tag::integer(code, value)),
            insert[0].end())
            << code;
}

// Codes that an entity's own data uses again further on (a spline edge's fit-point count, an
// MTEXT's column data) do not overwrite what came before.
TEST(KeptForms, RepeatedCodesDoNotOverwriteTheEntitysData) {
    const cad::dxf::LoadResult opened =
        cad::dxf::loadDrawingFromText(drawing(repeatedCodesInsideAnEntity().parts));
    ASSERT_TRUE(opened.ok()) << dxftest::describe(opened.diagnostics);
    const auto ids = opened.db->modelSpace()->entityIds();
    ASSERT_EQ(ids.size(), 2u);
    // Model space holds the hatch first and the MTEXT second, in file order.
    const auto* hatch = AcDbHatch::cast(opened.db->objectAt(ids[0]));
    ASSERT_NE(hatch, nullptr);
    // Elevation comes from the hatch's own 30 = 0, not from any later code 30.
    EXPECT_EQ(hatch->elevation(), 0.0);
    ASSERT_EQ(hatch->loops().size(), 1u);
    // No sources: the spline's fit count 97 must not be taken as the loop's source count.
    EXPECT_TRUE(hatch->loops()[0].sources.empty());
    const auto& edges = hatch->loops()[0].edgeData;
    // Two edges, so two 72 codes in the loop's edge data.
    EXPECT_EQ(std::count_if(edges.begin(), edges.end(),
                            [](const cad::TypedValue& v) { return v.code == 72; }),
              2);
    ASSERT_EQ(hatch->seedPoints().size(), 1u);
    const auto* text = AcDbMText::cast(opened.db->objectAt(ids[1]));
    ASSERT_NE(text, nullptr);
    // The column data's 10 = 1 and 40 = 20 must not replace location (3,4,0) and height 1.5.
    EXPECT_TRUE(text->location().isEqualTo(AcGePoint3d(3, 4, 0)));
    EXPECT_EQ(text->textHeight(), 1.5);
}

// Binary DXF holds the same tags as ASCII DXF: a drawing read from either form saves the same
// entities.
TEST(BinaryDxf, ReadsAsTheSameDrawingAsItsAsciiForm) {
    HELIARIS_REQUIRE_EZDXF();
    dxftest::ScratchDir dir;
    // One R12 and one R2010 sample, each written by the harness in ASCII and in binary form.
    for (const char* version : {"R12", "R2010"}) {
        SCOPED_TRACE(version);
        const auto ascii = dir / "ascii.dxf", binary = dir / "binary.dxf";
        ASSERT_EQ(dxftest::runTool({"make-sample", "mixed", ascii.string(), "--version", version})
                      .exitCode,
                  0);
        ASSERT_EQ(dxftest::runTool(
                      {"make-sample", "mixed", binary.string(), "--version", version, "--binary"})
                      .exitCode,
                  0);
        // Guards that the tool really wrote binary.
        ASSERT_TRUE(cad::dxf::isBinaryDxf(dxftest::readBytes(binary)));
        const cad::dxf::LoadResult a = cad::dxf::loadDrawing(ascii);
        const cad::dxf::LoadResult b = cad::dxf::loadDrawing(binary);
        ASSERT_TRUE(a.ok()) << a.errorMessage();
        ASSERT_TRUE(b.ok()) << b.errorMessage();
        // A floor on the entity count, so an empty read cannot pass the comparison.
        EXPECT_GT(b.db->modelSpace()->entityIds().size(), 10u);
        const auto savedA = dir / "a.dxf", savedB = dir / "b.dxf";
        ASSERT_TRUE(cad::dxf::saveDrawing(*a.db, savedA).ok);
        ASSERT_TRUE(cad::dxf::saveDrawing(*b.db, savedB).ok);
        for (const char* section : {"ENTITIES", "BLOCKS"}) {
            // Compares the tags of the two saves, not of the inputs, section by section.
            const auto ra = cad::dxf::readDxfFile(savedA), rb = cad::dxf::readDxfFile(savedB);
            ASSERT_TRUE(ra.ok() && rb.ok());
            EXPECT_EQ(ra.file->find(section)->tags, rb.file->find(section)->tags) << section;
        }
    }
    // Cut short inside a value: refused with the place, never half read.
    std::string cut = dxftest::readBytes(dir / "binary.dxf");
    // Halving the length cuts the file off in its middle.
    cut.resize(cut.size() / 2);
    const cad::dxf::LoadResult r = cad::dxf::openDrawingFromText(cut);
    EXPECT_FALSE(r.ok());
    // The error must name binary DXF.
    EXPECT_NE(r.errorMessage().find("binäres DXF"), std::string::npos) << r.errorMessage();
}

}  // namespace
