#pragma once

#include <string>

// The user INI file the settings pages read and write.
namespace heliaris::dialogs {

// The full path of "Heliaris.ini" in the user's settings folder; the host alert
// "GetBrax geht nit!" and the empty text (every value then reads as 0) when the service fails.
std::string userIni();

}  // namespace heliaris::dialogs
