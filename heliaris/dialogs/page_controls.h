#pragma once

#include <initializer_list>

#include "platform/ui/afx.h"

namespace heliaris::dialogs {

// Enables or disables the controls of an open page.
inline void enableControls(CWnd& page, std::initializer_list<int> ids, bool enable) {
    for (const int id : ids) {
        if (CWnd* control = page.GetDlgItem(id))
            control->EnableWindow(enable ? TRUE : FALSE);
    }
}

}  // namespace heliaris::dialogs
