#include "heliaris/host/problem_box.h"

#include "platform/ui/cstring.h"
#include "platform/ui/message_box.h"

namespace heliaris::host {

void ShowProblemBox::operator()(const std::string& text) const {
    AfxMessageBox(CString(text), MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace heliaris::host
