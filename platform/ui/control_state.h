#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/ui/cstring.h"
#include "platform/ui/ctime.h"
#include "platform/ui/resource.h"

class CWnd;

namespace ui {

// Where a control reports what happened to it (a click, a change, a selection): its dialog.
class NotifySink {
  public:
    virtual void controlNotify(int id, UINT code) = 0;

  protected:
    ~NotifySink() = default;
};

// One live control of an open dialog: its template plus everything that changes while the
// dialog is open. Dialog code reaches it through handle classes (CEdit, CComboBox, ...), the
// front ends through the user-input operations.
struct ControlState {
    ControlTemplate def;  // as created; def.caption is the caption a script names it by
    CString text;         // window text: caption, edit content, combo edit field
    bool enabled = true;
    bool visible = true;
    bool readOnly = false;
    int limit = 0;
    std::optional<CString> filter;
    CString format;
    int check = BST_UNCHECKED;
    std::vector<CString> items;
    std::vector<std::uintptr_t> itemData;
    int cursel = -1;
    int rangeLow = 0;
    int rangeHigh = 100;
    int pos = 0;
    int buddy = 0;
    CTime time{1999, 1, 1, 0, 0, 0};
    int serial = 0;  // distinct per control of a window; gives its rectangle
    NotifySink* owner = nullptr;
    CWnd* handle = nullptr;  // the dialog's own handle object of the right class

    int id() const { return def.id; }
    ControlKind kind() const { return def.kind; }
    void notify(UINT code) const {
        if (owner)
            owner->controlNotify(def.id, code);
    }
};

// Entries of combo and list boxes. A sorted box inserts in list order (case and accents
// only break ties); the prefix search ignores case and starts after `startAfter` (-1: from the
// top), wrapping around.
int addItem(ControlState& c, const CString& text);
int insertItem(ControlState& c, int index, const CString& text);
int deleteItem(ControlState& c, int index);
void resetItems(ControlState& c);
int findItemPrefix(const ControlState& c, int startAfter, const CString& prefix);
int findItemExact(const ControlState& c, int startAfter, const CString& text);

// The text a date or time picker shows for its value in its format ("dd. MMM", " HH:mm", ...).
CString formatPickerTime(const CTime& time, const CString& format, bool timePicker);

// The caption without the "&" marking the access key ("&&" stays one "&").
CString withoutAccessKey(const CString& caption);

}  // namespace ui
