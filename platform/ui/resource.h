#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/cstring.h"

// Dialog templates: what a dialog looks like before its code runs — title, controls with ids,
// captions, kinds and initial state. A resource module is the set of templates of one program
// part; the current module is chosen with AfxSetResourceHandle, as dialogs are looked up there.
//
// Text format (UTF-8, one control a line, '#' starts a comment line):
//
//   dialog 144 "Heliaris: Bilanzen darstellen"
//     combo    1056 "Darzustellende &Bilanz:" items "Sonnenbilanz" "Strahlungsbilanz"
//     edit     1105 "" right limit=9
//     button   1068 "&Zeigen" default
//   end
//
// Control kinds: static, edit, check, radio, button, group, combo, list, spin, date, time.
// Flags: disabled, hidden, readonly, multiline, right, sorted, default, groupstart (first control
// of a radio group), dropdown (a combo with an edit field instead of a drop-down list).
// Settings: limit=N (characters of an edit), filter="chars" (what may be typed into an edit),
// format="dd. MMM" (of a date or time picker), buddy=ID (the edit a spin drives),
// range=LOW,HIGH (of a spin). `items` takes the remaining quoted texts as the entries of a combo
// or list box. Quoted texts know the escapes \n, \" and \\.
namespace ui {

enum class ControlKind { Static, Edit, Check, Radio, Button, Group, Combo, List, Spin, Date, Time };

const char* controlKindName(ControlKind kind);

struct ControlTemplate {
    ControlKind kind = ControlKind::Static;
    int id = -1;
    CString caption;  // the text of a static, button or group; the label of an edit or list
    bool disabled = false;
    bool hidden = false;
    bool readOnly = false;
    bool multiLine = false;
    bool rightAligned = false;
    bool sorted = false;
    bool defaultButton = false;
    bool groupStart = false;
    bool dropDown = false;
    int limit = 0;  // 0: no limit
    std::optional<CString> filter;
    CString format;
    int buddy = 0;
    int rangeLow = 0;
    int rangeHigh = 100;
    std::vector<CString> items;
};

struct DialogTemplate {
    int id = 0;
    CString title;
    std::vector<ControlTemplate> controls;
};

class ResourceModule {
  public:
    ResourceModule() = default;
    explicit ResourceModule(std::string name) : name_(std::move(name)) {}

    // Reads templates from text; on an error returns false and `error` names the source and line.
    bool addText(const std::string& text, const std::string& sourceName, std::string& error);
    bool addFile(const std::filesystem::path& path, std::string& error);
    // Adds or replaces a template.
    void add(DialogTemplate dialog);

    const DialogTemplate* find(int id) const;
    const std::string& name() const { return name_; }

  private:
    std::string name_;
    std::map<int, DialogTemplate> dialogs_;
};

}  // namespace ui

// The handle of a resource module, as the program's parts pass it around.
using HINSTANCE = const ui::ResourceModule*;

// The module dialogs are looked up in from now on; returns nothing, like its model.
void AfxSetResourceHandle(HINSTANCE module);
HINSTANCE AfxGetResourceHandle();
