#include "besonnung_dlg.h"

#include "heliaris/host/problem_box.h"
#include "heliaris/services/get_brax.h"
#include "heliaris/settings/ini_file.h"
#include "platform/text/printf_text.h"
#include "tables.h"
#include "verification.h"

namespace heliaris::verification {

namespace {

constexpr const char* kSection = "Besonnung";

std::string programIniFile() {
    return services::userIniFile("Heliaris.ini");
}

}  // namespace

CBesonnungDlg::CBesonnungDlg() : CDialog(IDD_BESONNUNG) {
    onClicked(IDC_BES_WAEHLEN, &CBesonnungDlg::OnWaehlen);
    onClicked(IDC_BES_PRUEFEN, &CBesonnungDlg::OnPruefen);
    onClicked(IDC_BES_NACH_LAYER, &CBesonnungDlg::OnNachLayer);
    onClicked(IDC_BES_NACH_LAYERNAME, &CBesonnungDlg::OnGruppierung);
    onClicked(IDC_BES_NACH_ATTRIBUT, &CBesonnungDlg::OnGruppierung);
    onSelChange(IDC_BES_REGELWERK, &CBesonnungDlg::OnRegelwerk);
    onClicked(IDC_BES_HILFE, &CBesonnungDlg::OnHelp);
}

void CBesonnungDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_BES_NACH_LAYER, m_nachLayer);
    DDX_CBStringExact(pDX, IDC_BES_LAYER, m_layer);
    DDX_Radio(pDX, IDC_BES_NACH_LAYERNAME, m_gruppierung);
    DDX_Text(pDX, IDC_BES_ATTRIBUT, m_attribut);
    DDX_CBIndex(pDX, IDC_BES_REGELWERK, m_regelwerk);
    DDX_Text(pDX, IDC_BES_STICHTAG, m_stichtag);
    DDX_Text(pDX, IDC_BES_MINDESTHOEHE, m_mindesthoehe);
    DDV_MinMaxDouble(pDX, m_mindesthoehe, 0.0, 89.0);
    DDX_Text(pDX, IDC_BES_TABELLE, m_tabelle);
}

BOOL CBesonnungDlg::OnInitDialog() {
    {
        const IniFile ini(programIniFile());
        messages_.clear();
        sets_ = loadRuleSets(ini, messages_);
        m_nachLayer = ini.ReadInt(kSection, "NachLayer") ? BST_CHECKED : BST_UNCHECKED;
        m_layer = CString::FromUtf8(ini.ReadString(kSection, "Layer"));
        m_gruppierung = ini.ReadInt(kSection, "Gruppierung") == 1 ? 1 : 0;
        m_attribut = CString::FromUtf8(ini.ReadString(kSection, "Attribut"));
        const std::string name = ini.ReadString(kSection, "Regelwerk");
        m_regelwerk = 0;
        for (std::size_t i = 0; i < sets_.size(); ++i)
            if (sets_[i].name == name)
                m_regelwerk = static_cast<int>(i);
        m_stichtag = CString::FromUtf8(ini.ReadString(kSection, "Stichtag"));
        m_tabelle = CString::FromUtf8(ini.ReadString(kSection, "Tabelle"));
    }
    auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_BES_REGELWERK));
    combo->ResetContent();
    for (const RuleSet& s : sets_)
        combo->AddString(CString::FromUtf8(s.name));
    fillLayers();
    m_mindesthoehe = sets_[static_cast<std::size_t>(m_regelwerk)].minAltitude;
    CDialog::OnInitDialog();
    showRules(false);
    SetDlgItemText(IDC_BES_ANZAHL, selection.length() == 0
                                       ? CString("Keine Fenster gewählt.")
                                       : CString::FromUtf8(text::printfText("%d Objekt(e) gewählt.",
                                                                            selection.length())));
    enable();
    return TRUE;
}

void CBesonnungDlg::fillLayers() {
    auto* layers = static_cast<CComboBox*>(GetDlgItem(IDC_BES_LAYER));
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    if (!layers || !db)
        return;
    layers->ResetContent();
    const AcDbObjectPointer<AcDbSymbolTable> table(db->layerTableId(), AcDb::kForRead);
    if (!table)
        return;
    for (const AcDbObjectId id : table->recordIds()) {
        const AcDbObjectPointer<AcDbLayerTableRecord> layer(id, AcDb::kForRead);
        if (layer)
            layers->AddString(CString::FromUtf8(layer->getName()));
    }
}

void CBesonnungDlg::showRules(bool takeAltitude) {
    const int index = static_cast<CComboBox*>(GetDlgItem(IDC_BES_REGELWERK))->GetCurSel();
    if (index < 0 || index >= static_cast<int>(sets_.size()))
        return;
    const RuleSet& set = sets_[static_cast<std::size_t>(index)];
    auto* list = static_cast<CListBox*>(GetDlgItem(IDC_BES_ANFORDERUNGEN));
    list->ResetContent();
    const RuleDay* range = nullptr;
    for (const RuleDay& d : set.days) {
        std::string line = dayText(d) + ":";
        for (std::size_t l = 0; l < set.levels.size() && l < d.hours.size(); ++l)
            line += (l ? ", " : " ") + set.levels[l] + " " + hoursText(d.hours[l]) + " h";
        list->AddString(CString::FromUtf8(line));
        if (d.isRange() && !range)
            range = &d;
    }
    list->AddString(CString::FromUtf8(
        set.placement == ReferencePlacement::sill
            ? text::printfText("Bezugspunkt: Mitte der Breite, %.2f m über der Brüstung",
                               set.aboveSill)
            : std::string("Bezugspunkt: Flächenmitte")));
    list->AddString(set.dwelling == DwellingRule::oneRoom ? "Wohnung: ein Raum genügt"
                                                          : "Wohnung: alle Räume");
    if (takeAltitude)
        SetDlgItemText(IDC_BES_MINDESTHOEHE,
                       CString::FromUtf8(text::printfText("%g", set.minAltitude)));
    // The day: a range lets the user choose, fixed days are shown as they are.
    CString day;
    GetDlgItemText(IDC_BES_STICHTAG, day);
    if (range) {
        const int chosen = parseDay(day.GetUtf8());
        if (chosen < range->first || chosen > range->last)
            SetDlgItemText(IDC_BES_STICHTAG, CString::FromUtf8(dayText(range->last)));
    } else {
        std::string fixed;
        for (const RuleDay& d : set.days)
            fixed += (fixed.empty() ? "" : ", ") + dayText(d);
        SetDlgItemText(IDC_BES_STICHTAG, CString::FromUtf8(fixed));
    }
    GetDlgItem(IDC_BES_STICHTAG)->EnableWindow(range != nullptr);
}

void CBesonnungDlg::enable() {
    GetDlgItem(IDC_BES_LAYER)->EnableWindow(IsDlgButtonChecked(IDC_BES_NACH_LAYER) == BST_CHECKED);
    GetDlgItem(IDC_BES_ATTRIBUT)
        ->EnableWindow(IsDlgButtonChecked(IDC_BES_NACH_ATTRIBUT) == BST_CHECKED);
    GetDlgItem(IDC_BES_PRUEFEN)->EnableWindow(selection.length() > 0);
}

void CBesonnungDlg::OnNachLayer() {
    enable();
}

void CBesonnungDlg::OnGruppierung() {
    enable();
}

void CBesonnungDlg::OnRegelwerk() {
    showRules(true);
}

WindowChoice CBesonnungDlg::choice() const {
    WindowChoice c;
    if (m_nachLayer == BST_CHECKED)
        c.layer = m_layer.GetUtf8();
    c.grouping = m_gruppierung == 1 ? Grouping::attribute : Grouping::layer;
    c.tag = m_attribut.GetUtf8();
    return c;
}

RuleSet CBesonnungDlg::rules() const {
    RuleSet r = sets_.at(static_cast<std::size_t>(m_regelwerk));
    r.minAltitude = m_mindesthoehe;
    return r;
}

int CBesonnungDlg::chosenDay() const {
    const RuleSet& r = sets_.at(static_cast<std::size_t>(m_regelwerk));
    const int day = parseDay(m_stichtag.GetUtf8());
    for (const RuleDay& d : r.days)
        if (d.isRange() && day >= d.first && day <= d.last)
            return day;
    return 0;
}

std::vector<int> CBesonnungDlg::days() const {
    return ruleDays(rules(), chosenDay());
}

void CBesonnungDlg::store() const {
    IniFile ini(programIniFile(), host::showProblemBox);
    ini.WriteInt(kSection, "NachLayer", m_nachLayer == BST_CHECKED ? 1 : 0);
    ini.Write(kSection, "Layer", m_layer.GetUtf8());
    ini.WriteInt(kSection, "Gruppierung", m_gruppierung);
    ini.Write(kSection, "Attribut", m_attribut.GetUtf8());
    const RuleSet& r = sets_.at(static_cast<std::size_t>(m_regelwerk));
    ini.Write(kSection, "Regelwerk", r.name);
    ini.Write(kSection, "Stichtag", m_stichtag.GetUtf8());
    ini.Write(kSection, "Tabelle", m_tabelle.GetUtf8());
    // The user's minimum altitude belongs to the rule set: the next proof by it starts there.
    if (m_mindesthoehe != r.minAltitude)
        ini.WriteDouble(ruleSection(r.name), "Mindesthoehe", m_mindesthoehe);
}

void CBesonnungDlg::OnWaehlen() {
    if (!UpdateData(TRUE))
        return;
    store();
    EndDialog(kFensterWaehlen);
}

void CBesonnungDlg::OnPruefen() {
    if (!UpdateData(TRUE))
        return;
    const RuleSet& r = sets_.at(static_cast<std::size_t>(m_regelwerk));
    for (const RuleDay& d : r.days)
        if (d.isRange() && chosenDay() == 0) {
            AfxMessageBox(CString::FromUtf8("Der Stichtag muss ein Tag von " + dayText(d.first) +
                                            " bis " + dayText(d.last) + " sein."),
                          MB_ICONEXCLAMATION);
            return;
        }
    if (m_gruppierung == 1 && m_attribut.IsEmpty()) {
        AfxMessageBox("Bitte den Namen des Attributs angeben, das die Wohnung nennt.",
                      MB_ICONEXCLAMATION);
        return;
    }
    store();
    EndDialog(kPruefen);
}

void CBesonnungDlg::OnHelp() {
    services::showHelp("Besonnung");
}

}  // namespace heliaris::verification
