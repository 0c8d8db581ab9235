#include "platform/ui/message_box.h"

#include "platform/ui/frontend.h"

namespace ui {

int showMessageBox(const CString& text, const CString& caption, UINT type) {
    FrontEnd& fe = frontEnd();
    if (!fe.acceptsInput())
        return IDCANCEL;
    return fe.messageBox({text, caption.IsEmpty() ? applicationName() : caption, type});
}

}  // namespace ui

int AfxMessageBox(const CString& text, UINT type, UINT) {
    return ui::showMessageBox(text, CString(), type);
}
