#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/modal_window.h"

// The actions a person can take on an open dialog, in the words both front ends understand:
//
//   click C            a push button, check box or radio button
//   set C TEXT         type TEXT into an edit (in a multi-line edit "\n" starts a new line)
//   check C on|off     tick or clear a check box; "on" chooses a radio button
//   select C ITEM      choose an entry of a combo or list box: "text" or #index (from 0)
//   date C DD.MM       set a date picker        time C HH:MM   set a time picker
//   spin C up|down     one step of a spin button
//   page TITLE         open a page of a property sheet
//   help               F1                       key enter|esc|f1
//   show               draw the dialog
//   answer yes|no|ok|cancel   (a message box)   file PATH | file cancel   (a file dialog)
//
// C is a control id or its caption in double quotes as the template has it (with "&").
namespace ui {

enum class ActionVerb {
    Click,
    Set,
    Check,
    Select,
    Date,
    Time,
    Spin,
    Page,
    Help,
    Key,
    Show,
    Answer,
    File
};

struct Action {
    ActionVerb verb = ActionVerb::Show;
    std::string verbName;
    std::string control;  // id or caption, UTF-8; empty for verbs without a control
    bool controlQuoted = false;
    std::string argument;  // the rest of the line, surrounding quotes removed, UTF-8
    bool argumentQuoted = false;
};

// Parses an action line (with or without its leading "@"); on error returns nothing and sets
// `error` (German).
std::optional<Action> parseAction(std::string_view line, std::string& error);

// Carries out an action on the window as a person's input would, with the notifications it
// causes. Returns an error text (German) when it cannot be done, "" when done. Actions for
// message boxes and file dialogs are errors here. `shown` receives the drawing for "show".
std::string performAction(ModalWindow& window, const Action& action, std::string& shown);

// The control an action names: by id or caption, among the window's controls.
ControlState* findControl(const ModalWindow& window, const Action& action, std::string& error);

// "1068 (\"&Zeigen\")" — how messages name a control.
std::string describeControl(const ControlState& c);

// Type text into an edit the way a keyboard would: filtered, cut to the limit. Returns a note
// about dropped characters, or "".
std::string typeIntoEdit(ControlState& edit, const CString& text);

}  // namespace ui
