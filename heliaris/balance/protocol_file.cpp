#include "protocol_file.h"

#include <cstdio>
#include <cstdlib>

#include "platform/cad/api/arx.h"
#include "platform/text/cp1252.h"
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
        if (std::FILE* test = std::fopen(chosen.c_str(), "wb")) {
            std::fclose(test);
            path_ = chosen;
            created_ = true;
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
    if (file_)
        return true;
    file_.reset(std::fopen(path_.c_str(), "wb"));
    if (!file_) {
        notice("Erstellen von '" + path_ + "' schlug fehl!");
        return false;
    }
    created_ = true;
    return true;
}

void ProtocolFile::write(const std::string& text) {
    if (!file_)
        return;
    std::string bytes;
    bytes.reserve(text.size() + 64);
    for (char c : text::utf8ToCp1252(text)) {
        if (c == '\n')
            bytes += '\r';
        bytes += c;
    }
    std::fwrite(bytes.data(), 1, bytes.size(), file_.get());
}

void ProtocolFile::close() {
    file_.reset();
}

void ProtocolFile::discard() {
    file_.reset();
    if (created_ && !path_.empty())
        std::remove(path_.c_str());
}

}  // namespace heliaris::balance
