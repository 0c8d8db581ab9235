#pragma once

#include "platform/ui/cstring.h"
#include "platform/ui/win_types.h"

namespace ui {
// Shows a message box through the front end; an empty caption shows the program's name.
int showMessageBox(const CString& text, const CString& caption, UINT type);
}  // namespace ui

// A message box with the program's name as caption; answers IDOK, IDCANCEL, IDYES or IDNO.
int AfxMessageBox(const CString& text, UINT type = MB_OK, UINT helpId = 0);
