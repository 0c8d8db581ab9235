#pragma once

#include <string>
#include <vector>

#include "platform/ui/modal_window.h"

namespace ui {

// The controls a person sees (visible ones, in template order); their position + 1 is the
// number the terminal front end shows in front of each.
std::vector<ControlState*> visibleControls(const ModalWindow& window);

// The window drawn as text (UTF-8): title, page tabs, one line per visible control with its
// number, kind, caption, value and state ("gesperrt" for disabled ones), and its id.
std::string renderWindow(const ModalWindow& window);

// One control as the drawing shows it (without number and id).
std::string renderControl(const ControlState& c);

}  // namespace ui
