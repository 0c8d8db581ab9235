#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// Whole-file reading and writing for the text formats of the host. Messages are German and name
// the file; they do not carry a prefix, so each format can put its own in front.
namespace text {

struct FileResult {
    bool ok = false;
    std::string message;  // empty when ok
};

// Reads the whole file into `bytes`.
FileResult readWholeFile(const std::filesystem::path& path, std::string& bytes);

// Writes `bytes` to a temporary file in the target's folder, flushes it to disk and renames it over
// `target` only when everything was written; on any failure the target stays as it was and the
// temporary file is removed. An existing target keeps its permission bits.
FileResult writeFileAtomically(const std::filesystem::path& target, std::string_view bytes);

}  // namespace text
