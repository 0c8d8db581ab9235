#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/cad/core/objectid.h"
#include "platform/cad/ge/point3d.h"

class AcDbDatabase;

namespace cad::editor {

// One input to a command: Enter, a text (as typed or sent), a point (UCS), a number, an entity
// or a set of entities.
struct Token {
    using Value = std::variant<std::monostate, std::string, AcGePoint3d, double, long, AcDbObjectId,
                               std::vector<AcDbObjectId>>;
    Value value;

    Token() = default;
    Token(Value v) : value(std::move(v)) {}

    bool isEnter() const;
    const std::string* text() const { return std::get_if<std::string>(&value); }
    // The token as the command line shows it.
    std::string display() const;
};

// "x,y" or "x,y,z", or "@dx,dy[,dz]" relative to `last`.
std::optional<AcGePoint3d> parsePoint(std::string_view text, const AcGePoint3d& last);
std::optional<double> parseReal(std::string_view text);
std::optional<long> parseInt(std::string_view text);

// Upper case, German umlauts included.
std::string upper(std::string_view text);
// The lookup key of a command or option name: without the "_" (global name) and "." (built-in)
// prefixes, upper case.
std::string commandKey(std::string_view name);
// Whether the name carried the "_" prefix of the host's global (English) names.
bool isGlobalName(std::string_view name);

// An entity written as "#1A" (its handle) in a database; null when it is not a live entity.
AcDbObjectId entityByHandleText(AcDbDatabase& db, std::string_view text);

}  // namespace cad::editor
