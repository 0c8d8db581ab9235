#include <iostream>

#include "platform/ui/frontend.h"

namespace ui {

namespace {

// Without a front end nobody can answer: dialogs do not open, message boxes go to stderr.
class NoFrontEnd : public FrontEnd {
  public:
    bool acceptsInput() const override { return true; }
    void runModal(ModalWindow& window) override {
        std::cerr << "Kein Dialog möglich (keine Bedienoberfläche): "
                  << window.modalTitle().GetUtf8() << "\n";
        window.modalAbort();
    }
    int messageBox(const MessageBoxRequest& r) override {
        std::cerr << r.caption.GetUtf8() << ": " << r.text.GetUtf8() << "\n";
        const UINT buttons = r.type & MB_TYPEMASK;
        return buttons == MB_YESNO || buttons == MB_YESNOCANCEL ? IDYES : IDOK;
    }
    std::optional<std::string> askFileName(const FileDialogRequest&) override { return {}; }
    void note(const std::string& line) override { std::cerr << line << "\n"; }
};

// The state of the dialog framework for the whole program, like the module state of its model:
// the front end, the resource module dialogs are looked up in, the program name.
struct Framework {
    std::unique_ptr<FrontEnd> frontEnd = std::make_unique<NoFrontEnd>();
    HINSTANCE resources = nullptr;
    CString applicationName = "Heliaris";
};

Framework& framework() {
    static Framework state;
    return state;
}

}  // namespace

void useFrontEnd(std::unique_ptr<FrontEnd> frontEnd) {
    framework().frontEnd = frontEnd ? std::move(frontEnd) : std::make_unique<NoFrontEnd>();
}

FrontEnd& frontEnd() {
    return *framework().frontEnd;
}

void setApplicationName(const CString& name) {
    framework().applicationName = name;
}
const CString& applicationName() {
    return framework().applicationName;
}

std::vector<FileFilter> parseFileFilter(const CString& filter) {
    std::vector<FileFilter> out;
    const std::string& s = filter.GetAnsi();
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start < s.size()) {
        const std::size_t bar = s.find('|', start);
        const std::string part = s.substr(start, bar == std::string::npos ? bar : bar - start);
        if (part.empty())
            break;  // "||" ends the list
        parts.push_back(part);
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2)
        out.push_back({CString::FromAnsi(parts[i]), CString::FromAnsi(parts[i + 1])});
    return out;
}

}  // namespace ui

void AfxSetResourceHandle(HINSTANCE module) {
    ui::framework().resources = module;
}
HINSTANCE AfxGetResourceHandle() {
    return ui::framework().resources;
}
