#pragma once

#include <string>
#include <string_view>

// The one entry to the functions of the BRAX service module, loaded into the host beside this
// module: the path of the user's INI files and help.
namespace heliaris::services {

enum BraxService : int {
    kBraxUserIniFile = 1,  // qent_GetUserIniFile
    kBraxHelp = 2,         // qent_help
};

// Calls a service function with acedInvoke; true when it answered as expected.
// kBraxUserIniFile: `arg` is the file name; the full path of that file in the user's settings
//   folder goes to `text`, which stays unchanged when the service fails.
// kBraxHelp: `text` is the help file, `arg` the topic file, `arg2` the topic key; `appName` is
//   passed when it is not empty.
// An unknown service number gives the host alert "Ungueltiger Aufruf von GetBrax, Befehl: %d".
bool GetBrax(int service, std::string& text, std::string_view arg = {}, std::string_view arg2 = {},
             std::string_view appName = {});

// The full path of a file in the user's settings folder ("Heliaris.ini", "Ortsdaten.dat"); the
// host alert "GetBrax geht nit!" and the empty text when the service fails.
std::string userIniFile(std::string_view fileName);

// Shows a help topic of "Heliaris.chm"/"Heliaris.top"; the alert "GetBrax geht nit!" when the
// service cannot be reached.
bool showHelp(std::string_view topicKey);

inline constexpr const char* kAppName = "Heliaris";
inline constexpr const char* kHelpFile = "Heliaris.chm";
inline constexpr const char* kTopicFile = "Heliaris.top";
inline constexpr const char* kBraxFailed = "GetBrax geht nit!";

}  // namespace heliaris::services
