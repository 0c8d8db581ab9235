#pragma once

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/cstring.h"
#include "platform/ui/modal_window.h"
#include "platform/ui/resource.h"

namespace cad::script {
class Run;
}

// The front end every dialog, message box and file dialog talks to. The host program chooses
// one at start-up; the dialogs never know which.
namespace ui {

// Scripted: "@" lines of the run act on the open dialog; openings, message boxes and file
// dialogs are written to `transcript`. A line that is not an action while a dialog waits, the
// end of the script, or an action that cannot be done fails the run; after that every dialog
// and message box ends as cancelled at once.
void useScriptedFrontEnd(cad::script::Run& run, std::ostream& transcript);
// A person at a terminal: dialogs drawn as text, acted on with short commands.
void useTerminalFrontEnd(std::istream& in, std::ostream& out);

struct MessageBoxRequest {
    CString text;
    CString caption;
    UINT type = MB_OK;
};

struct FileFilter {
    CString description;  // "Textdateien (*.txt)"
    CString patterns;     // "*.txt;*.erg"
};

struct FileDialogRequest {
    bool open = true;
    CString title;
    CString defaultExt;
    CString initialName;
    std::vector<FileFilter> filters;
    DWORD flags = 0;
};

class FrontEnd {
  public:
    virtual ~FrontEnd() = default;
    // False once input has run out or the run has failed: every dialog ends as cancelled.
    virtual bool acceptsInput() const = 0;
    // Lets the person act on the window until it ends (or ends it as cancelled).
    virtual void runModal(ModalWindow& window) = 0;
    // IDOK, IDCANCEL, IDYES or IDNO.
    virtual int messageBox(const MessageBoxRequest& request) = 0;
    // The path the person chose (UTF-8), or nothing when the dialog was cancelled. The file
    // dialog checks the path against its options and may ask again.
    virtual std::optional<std::string> askFileName(const FileDialogRequest& request) = 0;
    // A line for the person (or the transcript): programming errors of dialogs, notes.
    virtual void note(const std::string& utf8Line) = 0;
};

void useFrontEnd(std::unique_ptr<FrontEnd> frontEnd);
// The current front end; without one chosen, dialogs fail (-1), message boxes are written to
// standard error and answered with their first button.
FrontEnd& frontEnd();

// The program name a message box without a caption of its own shows.
void setApplicationName(const CString& name);
const CString& applicationName();

// Parses a filter in the form "Text (*.txt)|*.txt|Alle Dateien (*.*)|*.*||".
std::vector<FileFilter> parseFileFilter(const CString& filter);

}  // namespace ui
