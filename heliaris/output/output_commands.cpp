#include "output_commands.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "balance_table.h"
#include "export_files.h"
#include "heliaris/services/get_brax.h"
#include "heliaris/settings/drawing_names.h"
#include "heliaris/settings/ini_file.h"
#include "heliaris/settings/settings_ini.h"
#include "platform/cad/api/arx.h"
#include "platform/cad/core/block.h"
#include "platform/cad/core/blockref.h"
#include "platform/cad/core/database.h"
#include "platform/cad/core/text.h"
#include "platform/cad/view/canvas_file.h"
#include "report_pdf.h"
#include "sun_diagram.h"

namespace heliaris::output {

namespace {

// The file name: the text argument of a function call, else the answer to the prompt; empty
// when the user gives none.
std::string fileName(const char* prompt) {
    if (const resbuf* args = acedGetArgs(); args && args->restype == RTSTR && args->resval.rstring)
        return args->resval.rstring;
    char answer[1024] = {};
    if (acedGetString(1, prompt, answer, sizeof answer) != RTNORM)
        return {};
    return answer;
}

// The current view direction and the drawing's name, as the host keeps them.
AcGeVector3d viewDirection() {
    resbuf rb{};
    if (acedGetVar("VIEWDIR", &rb) == RTNORM && rb.restype == RT3DPOINT) {
        const AcGeVector3d d(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
        if (!d.isZeroLength())
            return d;
    }
    return {0, 0, 1};
}

// The normal of the legend's plane (the view it was made in); zero without a legend.
AcGeVector3d legendNormal(const AcDbDatabase& db) {
    for (const AcDbObjectId& id : db.modelSpace()->entityIds()) {
        const auto* ref = AcDbBlockReference::cast(db.objectAt(id));
        const auto* block =
            ref ? AcDbBlockTableRecord::cast(db.objectAt(ref->blockTableRecord())) : nullptr;
        if (!block || block->getName() != kLegendenBlock)
            continue;
        for (const AcDbObjectId& part : block->entityIds())
            if (const auto* text = AcDbMText::cast(db.objectAt(part)))
                return ref->blockTransform() * text->normal();
    }
    return {};
}

std::string drawingName() {
    resbuf rb{};
    if (acedGetVar("DWGNAME", &rb) != RTNORM || rb.restype != RTSTR || !rb.resval.rstring)
        return {};
    std::string name = rb.resval.rstring;
    std::free(rb.resval.rstring);
    return name;
}

void finish(bool ok) {
    if (ok)
        acedRetT();
    else
        acedRetNil();
}

}  // namespace

void exportBalanceCommand() {
    acutPrintf("\nHeliaris: Bilanz als Tabelle ausgeben\n");
    BalanceTable table;
    if (!readBalanceTable(table)) {
        acutPrintf("\nKeine Bilanz in dieser Zeichnung!");
        return finish(false);
    }
    const std::string name = fileName("\nDateiname für die Tabelle eingeben (.csv oder .json): ");
    if (name.empty()) {
        acutPrintf("\nEs wurde kein Dateiname vergeben!");
        return finish(false);
    }
    std::vector<std::filesystem::path> written;
    const text::FileResult r = writeBalanceExport(table, name, written);
    for (const std::filesystem::path& p : written)
        acutPrintf("\nTabelle geschrieben: %s", p.string().c_str());
    if (!r.ok)
        acutPrintf("\nTabelle nicht geschrieben: %s", r.message.c_str());
    finish(r.ok);
}

void sunPathCommand() {
    acutPrintf("\nHeliaris: Sonnenbahndiagramm\n");
    // The settings of the drawing's balance, or the current ones where the drawing has none.
    const IniFile ini(services::userIniFile("Heliaris.ini"));
    const SunPathData data = sunPathData(loadZeit(ini, false), loadOrt(ini, false));
    const std::string name =
        fileName("\nDateiname für das Sonnenbahndiagramm eingeben (.png, .svg oder .pdf): ");
    if (name.empty()) {
        acutPrintf("\nEs wurde kein Dateiname vergeben!");
        return finish(false);
    }
    const text::FileResult r = writeSunPathDiagram(data, name);
    if (r.ok)
        acutPrintf("\nSonnenbahndiagramm geschrieben: %s", name.c_str());
    else
        acutPrintf("\nSonnenbahndiagramm nicht geschrieben: %s", r.message.c_str());
    finish(r.ok);
}

void reportCommand() {
    acutPrintf("\nHeliaris: Bilanzbericht\n");
    BalanceTable table;
    if (!readBalanceTable(table)) {
        acutPrintf("\nKeine Bilanz in dieser Zeichnung!");
        return finish(false);
    }
    const std::string name = fileName("\nDateiname für den Bericht eingeben (.pdf): ");
    if (name.empty()) {
        acutPrintf("\nEs wurde kein Dateiname vergeben!");
        return finish(false);
    }
    if (cad::view::canvasFormatOf(name) != cad::view::CanvasFormat::Pdf) {
        acutPrintf("\nBericht nicht geschrieben: %s: Dateiendung .pdf erwartet.", name.c_str());
        return finish(false);
    }
    const SunPathData sunPath = sunPathData(table.zeit, table.ort);
    ReportInput in;
    in.zeichnung = drawingName();
    in.table = &table;
    in.sunPath = &sunPath;
    in.db = acdbHostApplicationServices()->workingDatabase();
    // The current view; a drawing just opened is seen from the top, and then the view its
    // legend was made for shows the legend to the reader.
    in.view.direction = viewDirection();
    if (in.db && in.view.direction == AcGeVector3d(0, 0, 1)) {
        const AcGeVector3d legend = legendNormal(*in.db);
        if (!legend.isZeroLength())
            in.view.direction = legend;
    }
    const text::FileResult r = writeBalanceReport(in, name);
    if (r.ok)
        acutPrintf("\nBericht geschrieben: %s", name.c_str());
    else
        acutPrintf("\nBericht nicht geschrieben: %s", r.message.c_str());
    finish(r.ok);
}

}  // namespace heliaris::output
