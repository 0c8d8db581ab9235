#include "verification_command.h"

#include <cstdlib>
#include <memory>
#include <sstream>

#include "besonnung_dlg.h"
#include "heliaris/geometry/progress.h"
#include "heliaris/services/drawing_helpers.h"
#include "heliaris/services/get_brax.h"
#include "heliaris/settings/ini_file.h"
#include "heliaris/settings/settings_ini.h"
#include "platform/ui/frontend.h"
#include "proof_store.h"
#include "tables.h"
#include "verification.h"
#include "verification_pdf.h"

namespace ui::embedded {
extern const char* const besonnungTemplates;
}

namespace heliaris::verification {

namespace {

bool addTemplates(ui::ResourceModule& resources) {
    if (resources.find(IDD_BESONNUNG))
        return true;
    std::string error;
    if (!resources.addText(ui::embedded::besonnungTemplates, "besonnung.dlg", error)) {
        ui::frontEnd().note(error);
        return false;
    }
    return true;
}

void selectWindows(CBesonnungDlg& dialog) {
    dialog.selection = services::selectedObjects(nullptr, nullptr);
}

// The drawing as the report shows it: the current view, or from the south-west where the view
// looks down onto the plan (windows would be seen edge-on).
ProofView proofView() {
    ProofView view;
    view.db = acdbHostApplicationServices()->workingDatabase();
    resbuf rb{};
    if (acedGetVar("VIEWDIR", &rb) == RTNORM && rb.restype == RT3DPOINT) {
        const AcGeVector3d d(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
        if (!d.isZeroLength() && !d.isParallelTo(AcGeVector3d(0, 0, 1)))
            view.direction = d;
    }
    if (acedGetVar("DWGNAME", &rb) == RTNORM && rb.restype == RTSTR && rb.resval.rstring) {
        view.zeichnung = rb.resval.rstring;
        std::free(rb.resval.rstring);
    }
    return view;
}

// Prints a text on the command line line by line.
void printLines(const std::string& text) {
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        acutPrintf("\n%s", line.c_str());
}

void runProof(const CBesonnungDlg& dialog) {
    for (const std::string& m : dialog.ruleMessages())
        acutPrintf("\n%s", m.c_str());
    Place place;
    std::string ort;
    {
        const IniFile ini(services::userIniFile("Heliaris.ini"));
        const bool ignoreDwg = ini.ReadInt("Initialisierung", "IgnoreDWG") != 0;
        const OrtEinstellungen o = loadOrt(ini, ignoreDwg);
        const ZeitEinstellungen z = loadZeit(ini, ignoreDwg);
        const std::string fault = settingsFault(o, loadWetter(ini, ignoreDwg));
        if (!fault.empty()) {
            AfxMessageBox((fault + "\nDer Besonnungsnachweis wird nicht ausgeführt.").c_str(),
                          MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        place = {o.Laenge, o.Breite, zoneOffsetHours(z.Zone, z.Sommerzeit).value_or(0)};
        ort = o.Ort;
    }
    int passedOver = 0;
    const std::vector<WindowInput> windows =
        collectWindows(dialog.selection, dialog.choice(), passedOver);
    if (passedOver > 0)
        acutPrintf("\n%d gewählte(s) Objekt(e) sind keine Fenster und werden übergangen.",
                   passedOver);
    if (windows.empty()) {
        AfxMessageBox(
            "Unter den gewählten Objekten ist kein Fenster (3D-Fläche oder "
            "geschlossene Polylinie).",
            MB_ICONEXCLAMATION);
        return;
    }
    const geometry::ShadingPieces shading = drawingShading();
    bool broken = false;
    VerificationContext context;
    context.stop = [&broken] {
        if (!broken && acedUsrBrk())
            broken = true;
        return broken;
    };
    Verification v;
    {
        geometry::ProgressMeter meter("Prüfe Besonnung der Fenster...",
                                      static_cast<int>(windows.size()));
        context.progress = [&meter](int done, int) { meter.done(done - 1); };
        v = verify(windows, dialog.rules(), dialog.days(), place, ort, shading, context);
    }
    printLines(verificationText(v));
    if (v.cancelled) {
        AfxMessageBox("Abbruch durch Bediener! Der Besonnungsnachweis ist unvollständig.",
                      MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The drawing keeps the proof for its tables and its report.
    if (!storeProof(v))
        acutPrintf("\nDer Besonnungsnachweis konnte nicht in der Zeichnung gespeichert werden.");
    const std::string file = dialog.tableFile();
    if (file.empty())
        return;
    std::vector<std::filesystem::path> written;
    const ProofView view = proofView();
    const text::FileResult r = writeVerification(v, file, written, &view);
    for (const std::filesystem::path& p : written)
        acutPrintf("\nBesonnungsnachweis geschrieben: %s", p.string().c_str());
    if (!r.ok) {
        acutPrintf("\nBesonnungsnachweis nicht geschrieben: %s", r.message.c_str());
        acedReportFailure(("Besonnungsnachweis nicht geschrieben: " + r.message).c_str());
    }
}

}  // namespace

void verificationCommand(ui::ResourceModule& moduleResources) {
    acutPrintf("\nHeliaris: Besonnungsnachweis\n");
    if (!addTemplates(moduleResources))
        return;
    static CBesonnungDlg dialog;  // the module's one dialog: its selection lives between uses
    for (;;) {
        const INT_PTR code = dialog.DoModal();
        if (code == kFensterWaehlen) {
            selectWindows(dialog);
            continue;
        }
        if (code == kPruefen)
            runProof(dialog);
        break;
    }
    dialog.selection.setLogicalLength(0);
}

}  // namespace heliaris::verification
