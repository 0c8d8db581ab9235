#include "options.h"

namespace app {

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::filesystem::path* target = a == "--home"     ? &o.home
                                        : a == "--script" ? &o.script
                                        : a == "--save"   ? &o.save
                                                          : nullptr;
        if (target) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                error = "Option " + a + " braucht einen Wert.";
                return std::nullopt;
            }
            *target = args[++i];
        } else if (a.size() > 1 && a[0] == '-') {
            error = "Unbekannte Option " + a + ".";
            return std::nullopt;
        } else if (o.drawing.empty()) {
            o.drawing = a;
        } else {
            error = "Nur eine Zeichnung kann angegeben werden.";
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace app
