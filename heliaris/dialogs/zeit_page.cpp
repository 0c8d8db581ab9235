#include "zeit_page.h"

#include <algorithm>

#include "heliaris/host/problem_box.h"
#include "heliaris/settings/drawing_store.h"
#include "heliaris/settings/settings_ini.h"
#include "heliaris/settings/time_checks.h"
#include "heliaris/solar/calendar.h"
#include "heliaris/solar/sun.h"
#include "heliaris/solar/sun_position.h"
#include "page_controls.h"
#include "page_ids.h"
#include "page_ini.h"
#include "range_notes.h"

namespace heliaris::dialogs {

namespace {

// Every date the pickers hold lies in this year, which has no 29 February.
constexpr int kPickerYear = 1999;

// A date the calendar knows (1 January for one it does not), with a clock time within the day.
CTime pickerTime(int day, int month, int hour, int minute) {
    if (!isValidDate(static_cast<std::int16_t>(day), static_cast<std::int16_t>(month))) {
        day = 1;
        month = 1;
    }
    return CTime(kPickerYear, month, day, std::clamp(hour, 0, 23), std::clamp(minute, 0, 59), 0);
}

const char* const kAutomatic[] = {"Sonnenhöchststand", "Sonnenauf- bis untergang"};
constexpr const char* kFreeTime = "Uhrzeit frei wählen";

}  // namespace

CZeitPage::CZeitPage() : CPropertyPage(IDD_EINSTELLEN_ZEIT) {
    onSelChange(IDC_ZEIT_BERECHNUNG, &CZeitPage::OnSelchangeBerechnung);
    onSelChange(IDC_ZEIT_TAGESZEITRAUM, &CZeitPage::OnSelchangeTageszeitraum);
    onClicked(IDC_ZEIT_GENAU, &CZeitPage::OnGenau);
    onSelChange(IDC_ZEIT_ZONE, &CZeitPage::OnResync);
    onClicked(IDC_ZEIT_SOMMERZEIT, &CZeitPage::OnResync);
    for (const int id :
         {IDC_ZEIT_BEGINN_DATUM, IDC_ZEIT_BEGINN_UHR, IDC_ZEIT_ENDE_DATUM, IDC_ZEIT_ENDE_UHR})
        onDateTimeChange(id, &CZeitPage::OnResync);
}

void CZeitPage::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_ZEIT_SOMMERZEIT, m_Sommerzeit);
    DDX_CBIndex(pDX, IDC_ZEIT_ZONE, m_Zone);
    DDX_CBIndex(pDX, IDC_ZEIT_BERECHNUNG, m_Berechnungszeitraum);
    DDX_Check(pDX, IDC_ZEIT_GENAU, m_BerechnungGenau);
    DDX_Text(pDX, IDC_ZEIT_REST, m_Restzeit);
    DDV_MinMaxInt(pDX, m_Restzeit, 5, 60);
    DDX_Text(pDX, IDC_ZEIT_TAGE, m_TageIntervall);
    DDV_MinMaxInt(pDX, m_TageIntervall, 1, 365);
    DDX_Text(pDX, IDC_ZEIT_INTERVALL, m_Intervall);
    DDV_MinMaxInt(pDX, m_Intervall, 10, 120);
    DDX_Text(pDX, IDC_ZEIT_TOLERANZ, m_Bilanztoleranz);
    DDV_MinMaxDouble(pDX, m_Bilanztoleranz, 0.0, kBilanztoleranzMax);
    if (pDX->m_bSaveAndValidate) {
        const int t = static_cast<CComboBox*>(GetDlgItem(IDC_ZEIT_TAGESZEITRAUM))->GetCurSel();
        if (t >= 0)
            m_Tageszeitraum = t;
    }
}

ZeitEinstellungen CZeitPage::zeit() const {
    auto s16 = [](int v) { return static_cast<std::int16_t>(v); };
    ZeitEinstellungen z;
    z.BeginnTag = s16(m_BeginnTag);
    z.BeginnMonat = s16(m_BeginnMonat);
    z.BeginnStunde = s16(m_BeginnStunde);
    z.BeginnMinute = s16(m_BeginnMinute);
    z.EndeTag = s16(m_EndeTag);
    z.EndeMonat = s16(m_EndeMonat);
    z.EndeStunde = s16(m_EndeStunde);
    z.EndeMinute = s16(m_EndeMinute);
    z.Berechnungszeitraum = m_Berechnungszeitraum;
    z.Tageszeitraum = m_Tageszeitraum;
    z.Intervall = s16(m_Intervall);
    z.TageIntervall = s16(m_TageIntervall);
    z.Zone = s16(m_Zone);
    z.Sommerzeit = m_Sommerzeit == BST_CHECKED;
    z.BerechnungGenau = m_BerechnungGenau == BST_CHECKED;
    z.Restzeit = s16(m_Restzeit);
    z.Bilanztoleranz = m_Bilanztoleranz;
    return z;
}

void CZeitPage::loadLocation() {
    const IniFile ini(userIni());
    const OrtEinstellungen ort = loadOrt(ini, readObjektwahl(ini).IgnoreDWG);
    m_Laenge = ort.Laenge;
    m_Breite = ort.Breite;
}

BOOL CZeitPage::OnInitDialog() {
    RangeNotes ranges;
    {
        const IniFile ini(userIni());
        const ZeitEinstellungen z = loadZeit(ini, readObjektwahl(ini).IgnoreDWG);
        const CTime begin = pickerTime(z.BeginnTag, z.BeginnMonat, z.BeginnStunde, z.BeginnMinute);
        const CTime end = pickerTime(z.EndeTag, z.EndeMonat, z.EndeStunde, z.EndeMinute);
        m_BeginnTag = begin.GetDay();
        m_BeginnMonat = begin.GetMonth();
        m_BeginnStunde = begin.GetHour();
        m_BeginnMinute = begin.GetMinute();
        m_EndeTag = end.GetDay();
        m_EndeMonat = end.GetMonth();
        m_EndeStunde = end.GetHour();
        m_EndeMinute = end.GetMinute();
        // Values the controls would refuse at every reading are shown in their ranges, and
        // named in a message once the page is up.
        m_Berechnungszeitraum = ranges.fit("Berechnung für", z.Berechnungszeitraum, 0, 2);
        m_Tageszeitraum = ranges.fit("Tageszeitraum", z.Tageszeitraum, 0, 1);
        m_Intervall = ranges.fit("Berechnungsintervall", z.Intervall, 10, 120);
        m_TageIntervall = ranges.fit("Tagesintervall", z.TageIntervall, 1, 365);
        m_Restzeit = ranges.fit("Restzeit", z.Restzeit, 5, 60);
        m_Bilanztoleranz = z.Bilanztoleranz;
        m_Zone = ranges.fit("Zeitzone", z.Zone, 0, kZoneCount - 1);
        m_Sommerzeit = z.Sommerzeit ? BST_CHECKED : BST_UNCHECKED;
        m_BerechnungGenau = z.BerechnungGenau ? BST_CHECKED : BST_UNCHECKED;
    }
    loadLocation();
    CPropertyPage::OnInitDialog();

    struct Picker {
        CDateTimeCtrl& control;
        int placeholder;
        int id;
        bool time;
    };
    const Picker pickers[] = {
        {beginDate_, IDC_ZEIT_BEGINN_DATUM_PLATZ, IDC_ZEIT_BEGINN_DATUM, false},
        {beginTime_, IDC_ZEIT_BEGINN_UHR_PLATZ, IDC_ZEIT_BEGINN_UHR, true},
        {endDate_, IDC_ZEIT_ENDE_DATUM_PLATZ, IDC_ZEIT_ENDE_DATUM, false},
        {endTime_, IDC_ZEIT_ENDE_UHR_PLATZ, IDC_ZEIT_ENDE_UHR, true},
    };
    for (const Picker& p : pickers) {
        CRect place;
        GetDlgItem(p.placeholder)->GetWindowRect(place);
        ScreenToClient(place);
        const DWORD style =
            WS_CHILD | WS_VISIBLE | WS_TABSTOP | (p.time ? DTS_TIMEFORMAT : DTS_SHORTDATEFORMAT);
        p.control.Create(style, place, this, static_cast<UINT>(p.id));
        p.control.SetFormat(p.time ? " HH:mm" : "dd. MMM");
    }
    writePickers();
    if (!ranges.empty())
        MessageBox(CString(ranges.message()), CString(), MB_OK | MB_ICONEXCLAMATION);
    return TRUE;
}

BOOL CZeitPage::OnSetActive() {
    loadLocation();
    const int mode = m_Berechnungszeitraum;
    const int t = m_Tageszeitraum;
    UpdateData(TRUE);
    m_Berechnungszeitraum = mode;
    m_Tageszeitraum = t;
    UpdateData(FALSE);
    applyCalculationMode(mode);
    return TRUE;
}

std::int16_t CZeitPage::zoneHours() const {
    return static_cast<std::int16_t>(
        zoneOffsetHours(m_Zone, m_Sommerzeit == BST_CHECKED).value_or(0));
}

void CZeitPage::readPickers() {
    CTime t;
    beginDate_.GetTime(t);
    m_BeginnTag = t.GetDay();
    m_BeginnMonat = t.GetMonth();
    beginTime_.GetTime(t);
    m_BeginnStunde = t.GetHour();
    m_BeginnMinute = t.GetMinute();
    endDate_.GetTime(t);
    m_EndeTag = t.GetDay();
    m_EndeMonat = t.GetMonth();
    endTime_.GetTime(t);
    m_EndeStunde = t.GetHour();
    m_EndeMinute = t.GetMinute();
}

void CZeitPage::writePickers() {
    beginDate_.SetTime(pickerTime(m_BeginnTag, m_BeginnMonat, 0, 0));
    beginTime_.SetTime(pickerTime(m_BeginnTag, m_BeginnMonat, m_BeginnStunde, m_BeginnMinute));
    endDate_.SetTime(pickerTime(m_EndeTag, m_EndeMonat, 0, 0));
    endTime_.SetTime(pickerTime(m_EndeTag, m_EndeMonat, m_EndeStunde, m_EndeMinute));
}

void CZeitPage::updateLabel() {
    CString text;
    text.Format("Berechnungszeitraum: %i Tage", periodDays(zeit()));
    SetDlgItemText(IDC_ZEIT_ZEITRAUM_TEXT, text);
}

void CZeitPage::applyCalculationMode(int mode) {
    m_Berechnungszeitraum = mode;
    auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_ZEIT_TAGESZEITRAUM));
    list->ResetContent();
    list->AddString(kAutomatic[mode == 0 ? 0 : 1]);
    list->AddString(kFreeTime);
    list->SetCurSel(m_Tageszeitraum);

    const bool many = mode == 2;
    const bool oneOrMany = mode != 0;
    enableControls(*this, {IDC_ZEIT_BEGINN_DATUM}, true);
    enableControls(*this, {IDC_ZEIT_ENDE_DATUM}, many);
    enableControls(*this,
                   {IDC_ZEIT_INTERVALL_TEXT, IDC_ZEIT_INTERVALL, IDC_ZEIT_INTERVALL_SPIN,
                    IDC_ZEIT_INTERVALL_EINHEIT, IDC_ZEIT_GENAU},
                   oneOrMany);
    enableControls(*this,
                   {IDC_ZEIT_TAGE_TEXT, IDC_ZEIT_TAGE, IDC_ZEIT_TAGE_SPIN, IDC_ZEIT_TAGE_EINHEIT},
                   many);
    if (mode == 0) {
        enableControls(*this, {IDC_ZEIT_BEGINN_UHR}, true);
        m_TageIntervall = 1;
        SetDlgItemText(IDC_ZEIT_TAGE, "1");
    }
    restTimeRule();
    applyDayPeriod(m_Tageszeitraum);
    readPickers();
    updateLabel();
}

void CZeitPage::applyDayPeriod(int t) {
    const bool automatic = t == 0;
    readPickers();
    switch (m_Berechnungszeitraum) {
        case 0:
            enableControls(*this, {IDC_ZEIT_ENDE_UHR}, false);
            enableControls(*this, {IDC_ZEIT_BEGINN_UHR}, !automatic);
            if (automatic)
                setSolarNoon();
            endFromBegin();
            break;
        case 1:
            enableControls(*this, {IDC_ZEIT_BEGINN_UHR, IDC_ZEIT_ENDE_UHR}, !automatic);
            // The end date first: the sunset is that of the end date.
            endDateFromBegin();
            if (automatic)
                fillSunriseSunset();
            break;
        default:
            enableControls(*this, {IDC_ZEIT_BEGINN_UHR, IDC_ZEIT_ENDE_UHR}, !automatic);
            if (automatic)
                fillSunriseSunset();
            break;
    }
    writePickers();
}

void CZeitPage::setSolarNoon() {
    std::int16_t hour = 0;
    std::int16_t minute = 0;
    solarNoon(hour, minute, static_cast<std::int16_t>(m_BeginnTag),
              static_cast<std::int16_t>(m_BeginnMonat), m_Laenge, m_Breite, zoneHours());
    m_BeginnStunde = hour;
    m_BeginnMinute = minute;
    writePickers();
}

void CZeitPage::endDateFromBegin() {
    m_EndeTag = m_BeginnTag;
    m_EndeMonat = m_BeginnMonat;
    writePickers();
}

void CZeitPage::endFromBegin() {
    endDateFromBegin();
    m_EndeStunde = m_BeginnStunde;
    m_EndeMinute = m_BeginnMinute;
    writePickers();
}

void CZeitPage::fillSunriseSunset() {
    const DayArc b = dayArc(m_BeginnTag, m_BeginnMonat, m_Laenge, m_Breite, zoneHours());
    const DayArc e = dayArc(m_EndeTag, m_EndeMonat, m_Laenge, m_Breite, zoneHours());
    m_BeginnStunde = b.riseHour;
    m_BeginnMinute = b.riseMinute;
    m_EndeStunde = e.setHour;
    m_EndeMinute = e.setMinute;
    writePickers();
    if (e.state == DayArcState::NoSunrise)
        MessageBox(CString(kSolsticeWinter) + "Bitte ändern Sie die Angaben.", CString(),
                   MB_OK | MB_ICONEXCLAMATION);
    else if (e.state == DayArcState::NoSunset)
        MessageBox(CString(kSolsticeSummer) + "Bitte ändern Sie die Angaben.", CString(),
                   MB_OK | MB_ICONEXCLAMATION);
    updateLabel();
}

void CZeitPage::OnSelchangeBerechnung() {
    const int mode = static_cast<CComboBox*>(GetDlgItem(IDC_ZEIT_BERECHNUNG))->GetCurSel();
    if (mode < 0)
        return;
    applyCalculationMode(mode);
    SetModified();
}

void CZeitPage::OnSelchangeTageszeitraum() {
    const int t = static_cast<CComboBox*>(GetDlgItem(IDC_ZEIT_TAGESZEITRAUM))->GetCurSel();
    if (t < 0)
        return;
    m_Tageszeitraum = t;
    applyDayPeriod(t);
    updateLabel();
    SetModified();
}

void CZeitPage::restTimeRule() {
    const bool on = m_Berechnungszeitraum != 0 && IsDlgButtonChecked(IDC_ZEIT_GENAU) == BST_CHECKED;
    enableControls(
        *this, {IDC_ZEIT_REST_TEXT, IDC_ZEIT_REST, IDC_ZEIT_REST_SPIN, IDC_ZEIT_REST_EINHEIT}, on);
}

void CZeitPage::OnGenau() {
    restTimeRule();
    SetModified();
}

void CZeitPage::OnResync() {
    readPickers();
    m_Zone = std::max(0, static_cast<CComboBox*>(GetDlgItem(IDC_ZEIT_ZONE))->GetCurSel());
    m_Sommerzeit = static_cast<int>(IsDlgButtonChecked(IDC_ZEIT_SOMMERZEIT));
    const bool automatic = m_Tageszeitraum == 0;
    switch (m_Berechnungszeitraum) {
        case 0:
            if (automatic)
                setSolarNoon();
            endFromBegin();
            break;
        case 1:
            endDateFromBegin();
            if (automatic)
                fillSunriseSunset();
            break;
        default:
            if (automatic)
                fillSunriseSunset();
            break;
    }
    updateLabel();
    SetModified();
}

BOOL CZeitPage::OnApply() {
    if (!UpdateData(TRUE))
        return FALSE;
    readPickers();
    const ZeitEinstellungen z = zeit();
    const std::string refusal = checkZeit(z, m_Laenge, m_Breite);
    if (!refusal.empty())
        MessageBox(CString(refusal), kZeitFehlerCaption, MB_OK | MB_ICONSTOP);
    else
        storeZeit(z, true);
    IniFile ini(userIni(), host::showProblemBox);
    writeZeit(ini, z);
    return TRUE;
}

}  // namespace heliaris::dialogs
