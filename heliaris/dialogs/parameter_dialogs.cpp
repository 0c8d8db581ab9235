#include "heliaris/dialogs/parameter_dialogs.h"

#include <cstdio>

#include "heliaris/host/problem_box.h"
#include "heliaris/settings/parameter_file.h"
#include "platform/cad/api/aced.h"
#include "platform/ui/cstring.h"
#include "platform/ui/file_dialog.h"

namespace heliaris::dialogs {

namespace {

bool endsWithHxp(const std::string& path) {
    if (path.size() < 4)
        return false;
    CString tail = CString::FromUtf8(path.substr(path.size() - 4));
    tail.MakeUpper();
    return tail == ".HXP";
}

}  // namespace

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
        host::showProblemBox(text.GetUtf8());
        acedReportFailure(text.GetUtf8().c_str());
    }
    saveParameterFile(userIni, path, host::showProblemBox);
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
        loadParameterFile(userIni, path, host::showProblemBox);
    return path;
}

}  // namespace heliaris::dialogs
