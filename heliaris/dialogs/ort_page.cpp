#include "ort_page.h"

#include <cmath>
#include <optional>
#include <utility>

#include "heliaris/host/problem_box.h"
#include "heliaris/services/get_brax.h"
#include "heliaris/settings/drawing_names.h"
#include "heliaris/settings/drawing_store.h"
#include "heliaris/settings/record_lists.h"
#include "heliaris/settings/settings_ini.h"
#include "page_controls.h"
#include "page_ids.h"
#include "page_ini.h"

namespace heliaris::dialogs {

namespace {

inline constexpr int kMaxOrtName = 40;

bool hasRecord(const char* name) {
    resbuf* list = nullptr;
    const bool found = readXrecord(list, name);
    acutRelRb(list);
    return found;
}

// The drawing's location record, when there is one.
std::optional<OrtEinstellungen> drawingOrt() {
    resbuf* list = nullptr;
    if (!readXrecord(list, kRecOrt))
        return std::nullopt;
    const AcResBufPtr owned(list);
    return ortFromList(list);
}

}  // namespace

CString normaliseCoordinate(const CString& text) {
    const std::string s = text.GetUtf8();
    std::string out;
    bool separator = false;
    for (const char ch : s) {
        if (ch == ',' || ch == '.') {
            if (separator)
                break;
            separator = true;
            out += '.';
        } else {
            out += ch;
        }
    }
    return CString(out);
}

COrtPage::COrtPage() : CPropertyPage(IDD_EINSTELLEN_ORT) {
    onSelChange(IDC_ORT_LISTE, &COrtPage::OnSelchangeListe);
    onClicked(IDC_ORT_NEU, &COrtPage::OnNeu);
    onClicked(IDC_ORT_AENDERN, &COrtPage::OnAendern);
    onClicked(IDC_ORT_VERWERFEN, &COrtPage::OnVerwerfen);
    onClicked(IDC_ORT_SPEICHERN, &COrtPage::OnSpeichern);
    onClicked(IDC_ORT_LOESCHEN, &COrtPage::OnLoeschen);
}

void COrtPage::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_ORT_NAME, m_ortName);
    DDV_MaxChars(pDX, m_ortName, kMaxOrtName);
    DDX_Text(pDX, IDC_ORT_LAENGE, m_laengeShown);
    DDV_MinMaxDouble(pDX, m_laengeShown, 0.0, 180.0);
    DDX_CBIndex(pDX, IDC_ORT_LAENGE_SINN, m_laengeSinn);
    DDX_Text(pDX, IDC_ORT_BREITE, m_breiteShown);
    DDV_MinMaxDouble(pDX, m_breiteShown, 0.0, 90.0);
    DDX_CBIndex(pDX, IDC_ORT_BREITE_SINN, m_breiteSinn);
}

CListBox* COrtPage::list() const {
    return static_cast<CListBox*>(GetDlgItem(IDC_ORT_LISTE));
}

void COrtPage::setSigned(double laenge, double breite) {
    m_laenge = laenge;
    m_breite = breite;
    m_laengeShown = std::fabs(laenge);
    m_laengeSinn = laenge < 0.0 ? 1 : 0;
    m_breiteShown = std::fabs(breite);
    m_breiteSinn = breite < 0.0 ? 1 : 0;
}

void COrtPage::takeSigned() {
    m_laenge = m_laengeSinn == 1 ? -m_laengeShown : m_laengeShown;
    m_breite = m_breiteSinn == 1 ? -m_breiteShown : m_breiteShown;
}

void COrtPage::setEditing(bool editing) {
    enableControls(*this, {IDC_ORT_LISTE, IDC_ORT_NEU, IDC_ORT_AENDERN, IDC_ORT_LOESCHEN},
                   !editing);
    enableControls(*this,
                   {IDC_ORT_NAME, IDC_ORT_LAENGE, IDC_ORT_LAENGE_SINN, IDC_ORT_BREITE,
                    IDC_ORT_BREITE_SINN, IDC_ORT_SPEICHERN, IDC_ORT_VERWERFEN},
                   editing);
}

BOOL COrtPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    lines_ = Ortsliste();
    list()->ResetContent();

    const std::string iniPath = userIni();
    OrtEinstellungen start;
    bool ignoreDwg = false;
    {
        const IniFile ini(iniPath);
        start = readOrt(ini);
        ignoreDwg = readObjektwahl(ini).IgnoreDWG;
    }
    OrtslisteGeladen loaded = loadOrtsliste(
        iniPath,
        []() -> std::optional<std::string> {
            std::string path = services::userIniFile("Ortsdaten.dat");
            if (path.empty())
                return std::nullopt;
            return path;
        },
        host::showProblemBox);
    lines_ = std::move(loaded.list);
    listPath_ = std::move(loaded.path);
    for (const std::string& name : lines_.names())
        list()->AddString(CString(name));
    setEditing(false);

    // A balance in the drawing brings its own place, unless the drawing's settings are ignored.
    if (!ignoreDwg && hasRecord(kRecMaxwerte)) {
        if (std::optional<OrtEinstellungen> inDrawing = drawingOrt())
            start = std::move(*inDrawing);
    }
    // The place as it stands, kept when the list does not know it.
    m_listSelection = CString(start.Ort);
    m_ortName = m_listSelection;
    setSigned(start.Laenge, start.Breite);
    UpdateData(FALSE);
    list()->SelectString(-1, CString(start.Ort));
    OnSelchangeListe();
    return TRUE;
}

void COrtPage::OnSelchangeListe() {
    const int selected = list()->GetCurSel();
    if (selected >= 0) {
        list()->GetText(selected, m_listSelection);
        m_ortName = m_listSelection;
        const std::string name = m_listSelection.GetUtf8();
        const std::vector<std::string>& all = lines_.lines();
        std::optional<std::string> line;
        if (static_cast<std::size_t>(selected) < all.size() &&
            ortName(all[static_cast<std::size_t>(selected)]) == name)
            line = all[static_cast<std::size_t>(selected)];
        else
            line = lines_.find(name);
        if (line)
            setSigned(ortLaenge(*line), ortBreite(*line));
    }
    UpdateData(FALSE);
    OnApply();
}

BOOL COrtPage::OnApply() {
    if (!UpdateData(TRUE))
        return FALSE;
    takeSigned();
    const std::string ort = m_listSelection.GetUtf8();
    storeOrt(m_laenge, m_breite, ort, true);
    if (!listPath_.empty())
        saveOrtsliste(listPath_, lines_, host::showProblemBox);
    IniFile ini(userIni(), host::showProblemBox);
    writeOrt(ini, OrtEinstellungen{ort, m_laenge, m_breite});
    return TRUE;
}

void COrtPage::OnNeu() {
    editNew_ = true;
    setEditing(true);
}

void COrtPage::OnAendern() {
    editNew_ = false;
    setEditing(true);
}

void COrtPage::OnVerwerfen() {
    m_ortName = m_listSelection;
    setSigned(m_laenge, m_breite);
    UpdateData(FALSE);
    setEditing(false);
}

void COrtPage::OnSpeichern() {
    for (const int id : {IDC_ORT_LAENGE, IDC_ORT_BREITE}) {
        CString text;
        GetDlgItemText(id, text);
        SetDlgItemText(id, normaliseCoordinate(text));
    }
    CString oldName = m_ortName;
    if (!UpdateData(TRUE))
        return;
    if (m_ortName.IsEmpty()) {
        MessageBox("Bitte einen Ortsnamen angeben!", CString(), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    bool replace = !editNew_;
    if (editNew_) {
        const int existing = list()->FindString(-1, m_ortName);
        if (existing >= 0) {
            CString question;
            question.Format(
                "Für '%s' existiert bereits ein Eintrag.\nSoll dieser überschrieben werden?",
                m_ortName);
            if (MessageBox(question, CString(), MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
                return;
            // The entry found is the one replaced, not the one selected before.
            list()->SetCurSel(existing);
            list()->GetText(existing, oldName);
            replace = true;
        }
    }
    takeSigned();
    const std::string name = m_ortName.GetUtf8();
    const std::string line = formatOrtZeile(name, m_laenge, m_breite);
    const int selected = list()->GetCurSel();
    std::vector<std::string> all = lines_.lines();
    if (replace) {
        if (selected >= 0) {
            list()->DeleteString(static_cast<UINT>(selected));
            list()->InsertString(selected, m_ortName);
        }
        const std::string old = oldName.GetUtf8();
        for (std::string& l : all) {
            if (ortName(l) == old)
                l = line;
        }
    } else {
        list()->InsertString(selected + 1, m_ortName);
        const std::size_t at = std::min(static_cast<std::size_t>(selected + 1), all.size());
        all.insert(all.begin() + static_cast<std::ptrdiff_t>(at), line);
    }
    lines_ = Ortsliste(std::move(all));
    list()->SetCurSel(list()->FindStringExact(-1, m_ortName));
    setEditing(false);
    OnSelchangeListe();
}

void COrtPage::OnLoeschen() {
    if (!UpdateData(TRUE))
        return;
    const int found = list()->FindStringExact(-1, m_ortName);
    if (found < 0)
        return;
    CString question;
    question.Format("Soll der Eintrag für '%s' gelöscht werden?", m_ortName);
    if (MessageBox(question, CString(), MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return;
    list()->DeleteString(static_cast<UINT>(found));
    lines_.remove(m_ortName.GetUtf8());
    if (lines_.lines().empty() || list()->GetCount() == 0)
        return;
    list()->SetCurSel(found > 0 ? found - 1 : 0);
    OnSelchangeListe();
}

}  // namespace heliaris::dialogs
