#pragma once

#include <array>

#include "command_table.h"

namespace heliaris::host {

// The handlers of the nine commands, in the order of the command table.
const std::array<CommandHandler, kCommandCount>& commandHandlers();

}  // namespace heliaris::host
