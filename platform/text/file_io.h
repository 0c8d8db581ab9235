#pragma once

#include <cstddef>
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
// temporary file is removed. An existing target keeps its permission bits. Temporary files of
// this naming ("<name>.tmp-XXXXXX") that writers killed before they finished left in the folder
// are removed first (a living writer keeps its own locked).
FileResult writeFileAtomically(const std::filesystem::path& target, std::string_view bytes);

// The same for a file made piece by piece: write() appends to the temporary file (through a buffer
// of a few hundred kilobytes, so that memory stays small whatever the size of the file), commit()
// flushes it to disk and renames it over the target. Destroyed without a successful commit(), it
// removes the temporary file and leaves the target as it was. After the first failure write() does
// nothing and commit() returns that failure.
class AtomicFile {
  public:
    // The size of the buffer; a piece at least this large is written as it is, without copying.
    static constexpr std::size_t kBufferSize = std::size_t{1} << 18;

    explicit AtomicFile(std::filesystem::path target);
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    ~AtomicFile();

    bool ok() const { return message_.empty(); }
    const std::string& message() const { return message_; }

    void write(std::string_view bytes);
    FileResult commit();

  private:
    bool flush();
    bool writeOut(std::string_view bytes);
    void fail(std::string message);

    std::filesystem::path target_;
    std::string tempPath_;
    int fd_ = -1;
    bool committed_ = false;
    std::string buffer_;
    std::string message_;
};

}  // namespace text
