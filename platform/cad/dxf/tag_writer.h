#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "platform/cad/dxf/encoding.h"
#include "platform/cad/dxf/sections.h"
#include "platform/cad/dxf/tag.h"
#include "platform/text/file_io.h"

// Writing tags and whole files as ASCII DXF.
namespace cad::dxf {

enum class LineEnding { CrLf, Lf };

struct WriteOptions {
    // CR LF, as AutoCAD writes on its home platform; every reader takes both.
    LineEnding lineEnding = LineEnding::CrLf;
    // The text encoding; by default the one the file's $ACADVER calls for (UTF-8 from AC1021 on,
    // Windows-1252 with "\U+XXXX" for other characters before).
    std::optional<Encoding> encoding;
};

// Appends tags to a buffer: the group code right-aligned in three columns, then the value on its
// own line; doubles in the shortest form that reads back to the same value.
class TagWriter {
  public:
    TagWriter(std::string& out, Encoding encoding, LineEnding lineEnding)
        : out_(out), encoding_(encoding), eol_(lineEnding == LineEnding::CrLf ? "\r\n" : "\n") {}

    // Appends `tag`. A value no file can hold (text with a line break, an infinite or NaN number)
    // is not written: returns false and error() says why.
    bool write(const Tag& tag);
    bool write(std::span<const Tag> tags);
    // A String tag straight from text (for SECTION, ENDSEC, names ...).
    bool write(int code, std::string_view utf8);

    // A String tag whose value is made in place: beginValue() writes the group code and hands
    // out the buffer to append the value to, endValue() ends its line. The value goes to the
    // file as it stands: printable ASCII only, neither checked nor encoded.
    std::string& beginValue(int code);
    void endValue() { out_.append(eol_); }
    // The end of a value's line and the code of the next group (for values that continue in a
    // group of another code).
    std::string groupBreak(int nextCode) const;

    const std::string& error() const { return error_; }

  private:
    void writeCode(int code);

    std::string& out_;
    Encoding encoding_;
    std::string_view eol_;
    std::string error_;
};

struct WriteResult {
    bool ok = false;
    std::string message;  // "DXF-Fehler beim Schreiben: ..." when not ok
};

// The whole file as text: leading comments, the header, the sections in order, EOF.
// For a Windows-1252 file, $DWGCODEPAGE is written as ANSI_1252 whatever the header says.
WriteResult writeDxf(const DxfFile& file, std::string& out, const WriteOptions& options = {});

// Writes to a temporary file beside `path` and renames it over `path` only when complete.
WriteResult writeDxfFile(const DxfFile& file, const std::filesystem::path& path,
                         const WriteOptions& options = {});

// A DXF file written while its tags are made: the header, then each section's tags in pieces of
// any size, then finish(). The text goes to a temporary file beside the target through a small
// buffer, so a file of any size costs little memory; finish() puts EOF and replaces the target
// only when everything was written. After the first failure every call does nothing and
// finish() reports that failure; a stream dropped before finish() leaves the target as it was.
class DxfFileStream {
  public:
    DxfFileStream(const std::filesystem::path& path, Encoding encoding,
                  LineEnding lineEnding = LineEnding::CrLf);

    bool ok() const { return error_.empty() && file_.ok(); }

    void comments(std::span<const Tag> tags);
    // The HEADER section; for a Windows-1252 file $DWGCODEPAGE is written as ANSI_1252.
    void header(const Header& header);
    void beginSection(std::string_view name);
    void tags(std::span<const Tag> tags);
    // A String tag whose value is made in place, as TagWriter's.
    std::string& beginValue(int code) { return writer_.beginValue(code); }
    void endValue();
    std::string groupBreak(int nextCode) const { return writer_.groupBreak(nextCode); }
    void endSection();
    WriteResult finish();

  private:
    void drain(bool always);

    text::AtomicFile file_;
    std::string buffer_;
    Encoding encoding_;
    TagWriter writer_;
    std::string section_;
    std::string error_;
};

}  // namespace cad::dxf
