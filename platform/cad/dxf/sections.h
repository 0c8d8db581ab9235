#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cad/dxf/tag.h"

// The section structure of a DXF file, independent of what the tags mean.
namespace cad::dxf {

namespace section {
inline constexpr std::string_view kHeader = "HEADER";
inline constexpr std::string_view kClasses = "CLASSES";
inline constexpr std::string_view kTables = "TABLES";
inline constexpr std::string_view kBlocks = "BLOCKS";
inline constexpr std::string_view kEntities = "ENTITIES";
inline constexpr std::string_view kObjects = "OBJECTS";
inline constexpr std::string_view kThumbnailImage = "THUMBNAILIMAGE";
inline constexpr std::string_view kAcDsData = "ACDSDATA";
}  // namespace section

// The tags of one entity, object, table record, class ... : a code-0 tag and everything up to the
// next code-0 tag. A section's leading tags before its first code-0 tag (the THUMBNAILIMAGE section
// has only those) form a group whose type() is empty.
class TagGroup {
  public:
    TagGroup() = default;
    explicit TagGroup(std::span<const Tag> tags) : tags_(tags) {}

    std::span<const Tag> tags() const { return tags_; }
    std::size_t size() const { return tags_.size(); }
    auto begin() const { return tags_.begin(); }
    auto end() const { return tags_.end(); }

    // "LINE", "LAYER", "DICTIONARY" ...; empty for leading tags.
    std::string_view type() const;
    // Line of the first tag.
    std::uint32_t line() const { return tags_.empty() ? 0 : tags_.front().line(); }

    // The first tag with `code`, or nullptr.
    const Tag* find(int code) const;
    // Handle of the group (code 5; code 105 for DIMSTYLE records); 0 when it has none.
    std::uint64_t handle() const;
    // Owner handle: the first code 330 outside "{APP ... }" blocks and before the object's own
    // subclasses (a 330 after them is a reference of its data); 0 when there is none.
    std::uint64_t owner() const;
    // The point whose x code is `xCode` (y = x + 10, z = x + 20; a missing z reads as 0);
    // std::nullopt when x or y are missing.
    std::optional<std::array<double, 3>> point(int xCode) const;

    // Tags before the first code 1001 (the entity's own data) and from there on (its Xdata).
    std::span<const Tag> ownData() const;
    std::span<const Tag> xdata() const;

  private:
    std::span<const Tag> tags_;
};

// The tags of one section between "0 SECTION / 2 NAME" and "0 ENDSEC".
struct Section {
    std::string name;
    std::uint32_t line = 0;  // line of "0 SECTION"; 0 when built in memory
    std::vector<Tag> tags;

    // The groups of the section; views into `tags`, valid while `tags` is unchanged.
    std::vector<TagGroup> groups() const;
};

// One header variable: "9 $NAME" and the tags of its value (a point has three).
struct HeaderVariable {
    std::string name;
    std::vector<Tag> values;
    std::uint32_t line = 0;
};

// The HEADER section as variables in file order. Names compare without regard to case.
class Header {
  public:
    const std::vector<HeaderVariable>& variables() const { return variables_; }
    const HeaderVariable* find(std::string_view name) const;
    // Replaces the values of `name`, or appends the variable.
    void set(std::string_view name, std::vector<Tag> values, std::uint32_t line = 0);
    bool remove(std::string_view name);

    // The first value of `name` as text, number or handle; nullopt when missing or of another type.
    std::optional<std::string> text(std::string_view name) const;
    std::optional<std::int64_t> integer(std::string_view name) const;

    std::optional<std::string> acadVer() const { return text("$ACADVER"); }
    std::optional<std::string> dwgCodePage() const { return text("$DWGCODEPAGE"); }
    std::optional<std::uint64_t> handSeed() const;
    std::optional<int> insUnits() const;

    void setAcadVer(std::string_view acadver);
    void setDwgCodePage(std::string_view codepage);
    void setHandSeed(std::uint64_t seed);
    void setInsUnits(int units);

    // The tags of the section: "9 $NAME" followed by the values, for each variable.
    std::vector<Tag> toTags() const;

  private:
    std::vector<HeaderVariable> variables_;
};

// A whole DXF file: its header and its other sections in file order, kept verbatim.
struct DxfFile {
    std::optional<Header> header;      // absent in files without a HEADER section
    std::vector<Section> sections;     // every other section, known or not
    std::vector<Tag> leadingComments;  // code 999 tags outside any section

    Section* find(std::string_view name);
    const Section* find(std::string_view name) const;

    // $ACADVER, or "AC1009" (R12) when the file has none.
    std::string acadVer() const;
};

}  // namespace cad::dxf
