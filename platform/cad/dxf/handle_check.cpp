/*
 * Checks the object handles of a parsed file from its tags alone. forEachObject visits every tag
 * group with a type in the TABLES, BLOCKS, ENTITIES and OBJECTS sections. checkHandles walks these
 * groups once to record each handle and a second time to match owner handles against that record.
 * It then compares $HANDSEED with largestHandle, and each finding carries a German message and the
 * line of the object concerned.
 */
#include "platform/cad/dxf/handle_check.h"

#include <algorithm>
#include <unordered_map>

namespace cad::dxf {
namespace {

// The first definition of a handle, kept so that a later duplicate can name its line and type.
struct Definition {
    std::uint32_t line;
    std::string_view type;
};

std::string describeGroup(const TagGroup& group) {
    return "Objekt " + std::string(group.type()) + " (Handle " + formatHandle(group.handle()) + ")";
}

template <typename Fn>
void forEachObject(const DxfFile& file, Fn&& fn) {
    for (const Section& section : file.sections) {
        if (section.name == section::kTables || section.name == section::kBlocks ||
            section.name == section::kEntities || section.name == section::kObjects) {
            for (const TagGroup& group : section.groups()) {
                // Groups with an empty type are not counted as objects.
                if (!group.type().empty()) {
                    fn(group);
                }
            }
        }
    }
}

}  // namespace

std::uint64_t largestHandle(const DxfFile& file) {
    std::uint64_t largest = 0;
    forEachObject(file,
                  [&](const TagGroup& group) { largest = std::max(largest, group.handle()); });
    return largest;
}

Diagnostics checkHandles(const DxfFile& file) {
    Diagnostics findings;
    std::unordered_map<std::uint64_t, Definition> defined;
    forEachObject(file, [&](const TagGroup& group) {
        const std::uint64_t handle = group.handle();
        // A zero handle is neither recorded nor reported as a duplicate.
        if (handle == 0) {
            return;
        }
        const auto [it, inserted] = defined.emplace(handle, Definition{group.line(), group.type()});
        // The first definition stays in the map, so a third one is also reported against the
        // first.
        if (!inserted) {
            findings.push_back({Severity::Error,
                                group.line(),
                                "Handle " + formatHandle(handle) + " von Objekt " +
                                    std::string(group.type()) + " ist schon vergeben (Zeile " +
                                    std::to_string(it->second.line) + ", Objekt " +
                                    std::string(it->second.type) + ")",
                                {}});
        }
    });
    // A separate second pass is needed because an owner may be defined further down the file than
    // the objects it owns.
    forEachObject(file, [&](const TagGroup& group) {
        const std::uint64_t owner = group.owner();
        if (owner != 0 && defined.find(owner) == defined.end()) {
            findings.push_back({Severity::Error,
                                group.line(),
                                "Besitzer " + formatHandle(owner) + " von " + describeGroup(group) +
                                    " gibt es nicht",
                                {}});
        }
    });
    if (file.header) {
        const auto seed = file.header->handSeed();
        const std::uint64_t largest = largestHandle(file);
        // Example: a seed of 0x20 with a largest handle of 0x2A is reported, but a seed of 0x2B is
        // not; a file without handles is never reported.
        if (seed && largest > 0 && *seed <= largest) {
            const HeaderVariable* variable = file.header->find("$HANDSEED");
            findings.push_back({Severity::Warning,
                                variable != nullptr ? variable->line : 0,
                                "$HANDSEED " + formatHandle(*seed) +
                                    " liegt nicht über dem größten Handle " + formatHandle(largest),
                                {}});
        }
    }
    return findings;
}

}  // namespace cad::dxf
