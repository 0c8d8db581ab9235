#include "page_ini.h"

#include "heliaris/services/get_brax.h"

namespace heliaris::dialogs {

std::string userIni() {
    return services::userIniFile("Heliaris.ini");
}

}  // namespace heliaris::dialogs
