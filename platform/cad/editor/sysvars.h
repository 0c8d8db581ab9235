#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/cad/ge/point3d.h"

namespace cad::editor {

// The value of a system variable: an integer, a real, a text or a point.
using VarValue = std::variant<int, double, std::string, AcGePoint3d>;
enum class VarType { Int, Real, Text, Point };

// How a variable may be set.
enum class VarStatus { Ok, Unknown, ReadOnly, BadType, OutOfRange };

struct VarDefinition {
    const char* name;
    VarType type;
    VarValue initial;
    bool readOnly = false;
    int min = 0, max = 0;  // accepted range of integer variables (min == max: any)
};

// The definition of a variable by name (any case); null when the host has none.
const VarDefinition* findVariable(std::string_view name);

// The values of the plain variables of one drawing (the ones not derived from the drawing
// itself). Starts with every variable at its initial value.
class VarStore {
  public:
    VarStore();
    // The stored value; nullopt for an unknown name.
    std::optional<VarValue> get(std::string_view name) const;
    // Sets a value, converting an integer to a real where the variable is real. Read-only
    // variables are refused unless `force` (the host sets those itself).
    VarStatus set(std::string_view name, const VarValue& value, bool force = false);

  private:
    std::map<std::string, VarValue> values_;  // upper-case names
};

// A value as the command line shows it.
std::string formatValue(const VarValue& value);

}  // namespace cad::editor
