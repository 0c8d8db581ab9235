#include "protocol_file.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/cad/api/arx.h"
#include "platform/text/cp1252.h"
#include "platform/text/file_io.h"
#include "platform/ui/afx.h"
#include "protocol_text.h"

namespace heliaris::balance {

namespace {

std::string textVar(const char* name) {
    resbuf rb{};
    if (acedGetVar(name, &rb) != RTNORM || rb.restype != RTSTR || !rb.resval.rstring)
        return {};
    std::string value = rb.resval.rstring;
    std::free(rb.resval.rstring);
    return value;
}

void notice(const std::string& text, UINT type = MB_OK | MB_ICONEXCLAMATION) {
    AfxMessageBox(CString(text.c_str()), type);
}

// A protocol that was asked for and cannot be written: the message, and a scripted run fails.
void failure(const std::string& text) {
    notice(text);
    acedReportFailure(text.c_str());
}

// Whether a file can be made at the path (an existing one is left as it is, a new one is not
// left behind).
bool canCreate(const std::string& path) {
    std::error_code ec;
    const bool existed = std::filesystem::exists(path, ec);
    std::FILE* probe = std::fopen(path.c_str(), "ab");
    if (!probe)
        return false;
    std::fclose(probe);
    if (!existed)
        std::filesystem::remove(path, ec);
    return true;
}

}  // namespace

std::string defaultProtocolPath(const std::tm& now) {
    std::string name = textVar("DWGNAME");
    name = name.size() > 4 ? name.substr(0, name.size() - 4) : std::string();
    return textVar("DWGPREFIX") + name + timeStamp(now) + ".hxj";
}

ProtocolFile::~ProtocolFile() = default;

void ProtocolFile::settle(ProtokollEinstellungen& options, const std::tm& now) {
    path_ = defaultProtocolPath(now);
    if (!options.Fragen)
        return;
    constexpr DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST |
                            OFN_CREATEPROMPT | OFN_EXTENSIONDIFFERENT | OFN_NODEREFERENCELINKS;
    CFileDialog dialog(FALSE, "*.*", path_.c_str(), flags, "Heliaris-Protokoll (*.hxj)|*.hxj||",
                       nullptr);
    std::string chosen;
    if (dialog.DoModal() == IDOK)
        chosen = dialog.GetPathName().GetUtf8();
    if (!chosen.empty()) {
        if (canCreate(chosen)) {
            path_ = chosen;
        } else {
            notice("Die Datei '" + chosen + "' konnte nicht angelegt werden!");
        }
        return;
    }
    const std::string question =
        "Es wurde kein Name für das Protokoll angegeben!\n"
        "Mit [   Ja   ] wird das Protokoll unter \n'" +
        path_ + "'\ngespeichert.\n[ Nein ] erstellt kein Protokoll!";
    if (AfxMessageBox(CString(question.c_str()), MB_YESNO | MB_ICONEXCLAMATION) == IDNO)
        options.Schreiben = false;
}

bool ProtocolFile::open() {
    if (open_)
        return true;
    if (path_.empty() || !canCreate(path_)) {
        failure("Erstellen von '" + path_ + "' schlug fehl!");
        return false;
    }
    open_ = true;
    return true;
}

void ProtocolFile::write(const std::string& text) {
    if (!open_)
        return;
    for (char c : text::utf8ToCp1252(text)) {
        if (c == '\n')
            bytes_ += '\r';
        bytes_ += c;
    }
}

bool ProtocolFile::close() {
    if (!open_)
        return true;
    open_ = false;
    const text::FileResult written = text::writeFileAtomically(path_, bytes_);
    bytes_.clear();
    if (!written.ok) {
        failure("Schreiben von '" + path_ + "' schlug fehl!\n" + written.message);
        return false;
    }
    return true;
}

void ProtocolFile::discard() {
    open_ = false;
    bytes_.clear();
}

}  // namespace heliaris::balance
