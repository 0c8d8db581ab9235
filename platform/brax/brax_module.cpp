// The service module brax.arx: functions the host's other modules call by name through
// acedInvoke.
//   (qent_GetUserIniFile command file) -> the full path of the file in the user's settings
//       folder; the folder is made and given a default Heliaris.ini when it is new.
//   (qent_help helpFile topicFile topic [application]) -> shows the topic on the command line.
#include <cctype>
#include <string>
#include <vector>

#include "help_topics.h"
#include "platform/cad/api/arx.h"
#include "settings_folder.h"

namespace ui::embedded {
extern const char* const braxDefaultIni;
extern const char* const braxHelpTopics;
}  // namespace ui::embedded

namespace {

constexpr const char* kFunctions[] = {"qent_GetUserIniFile", "qent_help"};
constexpr int kFunctionCount = 2;
constexpr const char* kTopicFile = "Heliaris.top";

void defineAll() {
    for (int i = 0; i < kFunctionCount; ++i)
        if (acedDefun(kFunctions[i], i) != RTNORM)
            return;
}

void undefineAll() {
    for (int i = 0; i < kFunctionCount; ++i)
        acedUndef(kFunctions[i], i);
}

// The text arguments of the invoked function; stops at the first item of another type.
std::vector<std::string> textArguments() {
    std::vector<std::string> texts;
    for (const resbuf* rb = acedGetArgs(); rb && rb->restype == RTSTR; rb = rb->rbnext)
        texts.emplace_back(rb->resval.rstring ? rb->resval.rstring : "");
    return texts;
}

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

AcRx::AppRetCode userIniFile() {
    const std::vector<std::string> args = textArguments();
    if (args.size() < 2 || !brax::isPlainFileName(args[1])) {
        acutPrintf(
            "\nqent_GetUserIniFile: ein Befehlsname und ein Dateiname ohne Ordner werden "
            "erwartet.");
        return AcRx::kRetError;
    }
    const std::filesystem::path folder = brax::settingsFolder();
    if (folder.empty()) {
        acutPrintf(
            "\nKein Ordner für die Benutzereinstellungen: weder HELIARIS_HOME noch "
            "XDG_CONFIG_HOME noch HOME ist gesetzt.");
        return AcRx::kRetError;
    }
    const brax::SeedFile seeds[] = {{"Heliaris.ini", ui::embedded::braxDefaultIni}};
    std::string error;
    if (!brax::prepareFolder(folder, seeds, error)) {
        acutPrintf("\n%s", error.c_str());
        return AcRx::kRetError;
    }
    const std::string path = (folder / args[1]).string();
    acedRetStr(path.c_str());
    return AcRx::kRetOK;
}

AcRx::AppRetCode help() {
    const std::vector<std::string> args = textArguments();
    if (args.size() < 3) {
        acutPrintf("\nqent_help: Hilfedatei, Themendatei und Thema werden erwartet.");
        return AcRx::kRetError;
    }
    if (!sameName(args[1], kTopicFile)) {
        acutPrintf("\nHilfe: Themendatei %s nicht gefunden.", args[1].c_str());
        return AcRx::kRetError;
    }
    const std::vector<brax::HelpTopic> topics = brax::parseTopics(ui::embedded::braxHelpTopics);
    const std::optional<brax::HelpTopic> topic = brax::findTopic(topics, args[2]);
    if (!topic) {
        acutPrintf("\nHilfe: kein Thema \"%s\" in %s.", args[2].c_str(), args[1].c_str());
        return AcRx::kRetError;
    }
    const std::string text = brax::formatTopic(*topic, args.size() > 3 ? args[3] : "");
    acutPrintf("%s", text.c_str());
    return AcRx::kRetOK;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) AcRx::AppRetCode acrxEntryPoint(
    AcRx::AppMsgCode msg, void* appId) {
    switch (msg) {
        case AcRx::kInitAppMsg:
            acrxDynamicLinker->unlockApplication(appId);
            acrxDynamicLinker->registerAppMDIAware(appId);
            break;
        case AcRx::kLoadDwgMsg:
            defineAll();
            break;
        case AcRx::kUnloadDwgMsg:
        case AcRx::kUnloadAppMsg:
            undefineAll();
            break;
        case AcRx::kInvkSubrMsg:
            switch (acedGetFunCode()) {
                case 0:
                    return userIniFile();
                case 1:
                    return help();
                default:
                    return AcRx::kRetError;
            }
        default:
            break;
    }
    return AcRx::kRetOK;
}
