#include "heliaris/settings/parameter_file.h"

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
bool transfer(const std::string& fromPath, const std::string& toPath,
              const MessageSink& onProblem) {
    const IniFile from(fromPath);
    IniFile to(toPath, onProblem);
    if (!from.isLoaded() || !to.isLoaded())
        return false;
    copyParameters(from, to);
    return !to.isModified() || to.Save();
}

}  // namespace

bool saveParameterFile(const std::string& userIni, const std::string& parameterFile,
                       const MessageSink& onProblem) {
    if (parameterFile.empty())
        return false;
    return transfer(userIni, parameterFile, onProblem);
}

bool loadParameterFile(const std::string& userIni, const std::string& parameterFile,
                       const MessageSink& onProblem) {
    if (parameterFile.empty())
        return false;
    return transfer(parameterFile, userIni, onProblem);
}

}  // namespace heliaris
