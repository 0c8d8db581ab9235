#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cad/core/database.h"

namespace cad::editor {

// The selection sets handed out to callers, by number, until freed.
class SelectionSets {
  public:
    std::int64_t create(std::vector<AcDbObjectId> ids);
    const std::vector<AcDbObjectId>* find(std::int64_t number) const;
    bool free(std::int64_t number);
    std::size_t count() const { return sets_.size(); }

  private:
    std::map<std::int64_t, std::vector<AcDbObjectId>> sets_;
    std::int64_t next_ = 1;
};

// A selection filter: group-code items an entity must match, as the host's filter lists give
// them. Supported: 0 type, 8 layer, 2 block name, 6 linetype, 62 colour, 60 visibility, -3 with
// the 1001 applications whose Xdata the entity must carry, 1000 a text of its Xdata; texts may
// be wildcard patterns ("*", "?", "~" first to negate, "," between alternatives). -4 groups
// "<OR" "OR>", "<AND" "AND>", "<NOT" "NOT>" combine the items between them.
class SelectionFilter {
  public:
    SelectionFilter() = default;
    explicit SelectionFilter(cad::TypedValueList items) : items_(std::move(items)) {}
    // A filter the host cannot evaluate (an unknown -4 operator, unbalanced groups): message.
    bool valid(std::string* message = nullptr) const;
    bool matches(const AcDbEntity& entity) const;
    bool empty() const { return items_.empty(); }

  private:
    cad::TypedValueList items_;
};

// Case-insensitive wildcard match of the host ("*", "?", "#" digit, "@" letter, "," alternatives,
// a leading "~" negates).
bool wildcardMatch(std::string_view pattern, std::string_view text);

// Every entity of model space (and paper space) that is not erased and matches the filter.
std::vector<AcDbObjectId> selectAll(const AcDbDatabase& db, const SelectionFilter& filter);

}  // namespace cad::editor
