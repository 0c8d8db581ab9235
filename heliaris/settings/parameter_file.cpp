#include "heliaris/settings/parameter_file.h"

#include <cstdio>

#include "platform/cad/api/aced.h"
#include "platform/ui/cstring.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"

namespace heliaris {

const std::array<ParameterKey, kParameterKeyCount>& parameterKeys() {
    static constexpr std::array<ParameterKey, kParameterKeyCount> keys = {{
        {"Wetterdialog", "Wolken"},
        {"Wetterdialog", "Truebungsfaktor"},
        {"Wetterdialog", "PosTF"},
        {"Wetterdialog", "WolkenBeiSonne"},
        {"BerechnungsBeginn", "Tag"},
        {"BerechnungsBeginn", "Monat"},
        {"BerechnungsBeginn", "Stunde"},
        {"BerechnungsBeginn", "Minute"},
        {"BerechnungsEnde", "Tag"},
        {"BerechnungsEnde", "Monat"},
        {"BerechnungsEnde", "Stunde"},
        {"BerechnungsEnde", "Minute"},
        {"Zeit", "Zone"},
        {"Zeit", "Sommerzeit"},
        {"Zeit", "BerechnungGenau"},
        {"Zeit", "Restzeit"},
        {"Zeit", "Berechnungszeitraum"},
        {"Zeit", "Tageszeitraum"},
        {"Intervalle", "Berechnung"},
        {"Intervalle", "Tage"},
        {"Intervalle", "Bilanztoleranz"},
        {"Ortsdaten", "Ort"},
        {"Ortsdaten", "Laenge"},
        {"Ortsdaten", "Breite"},
    }};
    return keys;
}

void copyParameters(const IniFile& from, IniFile& to) {
    std::string value;
    for (const ParameterKey& k : parameterKeys()) {
        from.Read(k.section, k.key, value);
        to.Write(k.section, k.key, value);
    }
}

namespace {

// Copies between two files and saves the target; false when a file is missing or the save fails.
bool transfer(const std::string& fromPath, const std::string& toPath) {
    const IniFile from(fromPath);
    IniFile to(toPath);
    if (!from.isLoaded() || !to.isLoaded())
        return false;
    copyParameters(from, to);
    return !to.isModified() || to.Save();
}

bool endsWithHxp(const std::string& path) {
    if (path.size() < 4)
        return false;
    CString tail = CString::FromUtf8(path.substr(path.size() - 4));
    tail.MakeUpper();
    return tail == ".HXP";
}

}  // namespace

bool saveParameterFile(const std::string& userIni, const std::string& parameterFile) {
    if (parameterFile.empty())
        return false;
    return transfer(userIni, parameterFile);
}

std::optional<std::string> saveParameterFileAs(const std::string& userIni) {
    CFileDialog dlg(FALSE, "*.*", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                    kParameterFilter);
    if (dlg.DoModal() != IDOK)
        return std::nullopt;
    const std::string path = dlg.GetPathName().GetUtf8();
    if (path.empty())
        return std::nullopt;
    if (std::FILE* f = std::fopen(path.c_str(), "w")) {
        std::fclose(f);
    } else {
        CString text;
        text.Format("Die Datei '%s' konnte nicht angelegt werden!", path);
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        acedReportFailure(text.GetUtf8().c_str());
    }
    saveParameterFile(userIni, path);
    return path;
}

std::optional<std::string> openParameterFile(const std::string& userIni,
                                             const std::string& currentParameterFile) {
    const CString initial = CString::FromUtf8(currentParameterFile);
    CFileDialog dlg(TRUE, "*.*", initial, OFN_FILEMUSTEXIST, kParameterFilter);
    if (dlg.DoModal() != IDOK)
        return std::nullopt;
    const std::string path = dlg.GetPathName().GetUtf8();
    if (path.empty())
        return std::nullopt;
    if (endsWithHxp(path))
        loadParameterFile(userIni, path);
    return path;
}

bool loadParameterFile(const std::string& userIni, const std::string& parameterFile) {
    if (parameterFile.empty())
        return false;
    return transfer(parameterFile, userIni);
}

}  // namespace heliaris
