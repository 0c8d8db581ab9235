#include "platform/cad/dxf/tag_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/cad/dxf/group_codes.h"
#include "platform/cad/dxf/tag_value.h"
#include "platform/text/file_io.h"

namespace cad::dxf {
namespace {

constexpr std::string_view kErrorPrefix = "DXF-Fehler beim Schreiben: ";

WriteResult failure(std::string what) {
    return {false, std::string(kErrorPrefix) + what};
}

}  // namespace

void TagWriter::writeCode(int code) {
    // right-aligned in three columns, then the line end: one append
    char buffer[16];
    char* begin = buffer;
    char* end = buffer + 3;
    if (code >= 0 && code < 1000) {
        buffer[0] = code >= 100 ? static_cast<char>('0' + code / 100) : ' ';
        buffer[1] = code >= 10 ? static_cast<char>('0' + code / 10 % 10) : ' ';
        buffer[2] = static_cast<char>('0' + code % 10);
    } else {
        buffer[0] = buffer[1] = ' ';
        end = std::to_chars(buffer + 2, buffer + 8, code).ptr;
        begin = end - (buffer + 2) >= 3 ? buffer + 2 : end - 3;
    }
    end = std::copy(eol_.begin(), eol_.end(), end);
    out_.append(begin, static_cast<std::size_t>(end - begin));
}

std::string& TagWriter::beginValue(int code) {
    writeCode(code);
    return out_;
}

std::string TagWriter::groupBreak(int nextCode) const {
    std::string text;
    TagWriter writer(text, encoding_, eol_.size() == 2 ? LineEnding::CrLf : LineEnding::Lf);
    text.append(eol_);
    writer.writeCode(nextCode);
    return text;
}

bool TagWriter::write(const Tag& tag) {
    switch (tag.type()) {
        case ValueType::String:
            return write(tag.code(), tag.str());
        case ValueType::Binary:
            writeCode(tag.code());
            out_.append(tag.str());
            break;
        case ValueType::Double: {
            const double value = tag.real();
            if (!std::isfinite(value)) {
                error_ = "Wert zu Gruppencode " + std::to_string(tag.code()) +
                         " ist keine endliche Zahl";
                return false;
            }
            writeCode(tag.code());
            char buffer[40];
            const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
            out_.append(buffer, static_cast<std::size_t>(r.ptr - buffer));
            if (std::memchr(buffer, '.', static_cast<std::size_t>(r.ptr - buffer)) == nullptr &&
                std::memchr(buffer, 'e', static_cast<std::size_t>(r.ptr - buffer)) == nullptr) {
                out_.append(".0");
            }
            break;
        }
        case ValueType::Handle: {
            writeCode(tag.code());
            out_.append(formatHandle(tag.handle()));
            break;
        }
        default: {
            writeCode(tag.code());
            char buffer[24];
            const auto r = std::to_chars(buffer, buffer + sizeof buffer, tag.integer());
            out_.append(buffer, static_cast<std::size_t>(r.ptr - buffer));
            break;
        }
    }
    out_.append(eol_);
    return true;
}

bool TagWriter::write(std::span<const Tag> tags) {
    for (const Tag& tag : tags) {
        if (!write(tag)) {
            return false;
        }
    }
    return true;
}

namespace {

// Text every encoding writes as it stands: printable ASCII and tabs, the bulk of a drawing's
// names and of the modeler's data. Eight bytes at a time, so that megabytes of it cost little.
bool plainAscii(std::string_view s) {
    constexpr std::uint64_t ones = 0x0101010101010101ULL, highs = 0x8080808080808080ULL;
    const auto plain = [](unsigned char u) { return (u >= 0x20 && u < 0x7f) || u == '\t'; };
    std::size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
        std::uint64_t x;
        std::memcpy(&x, s.data() + i, 8);
        // A byte below 0x20, or above 0x7e (0x7f and up reach the high bit when 1 is added).
        const std::uint64_t low = (x - 0x20 * ones) & ~x & highs;
        const std::uint64_t high = ((x + ones) | x) & highs;
        if ((low | high) != 0 && !std::all_of(s.data() + i, s.data() + i + 8, [&](char c) {
                return plain(static_cast<unsigned char>(c));
            }))
            return false;
    }
    return std::all_of(s.data() + i, s.data() + s.size(),
                       [&](char c) { return plain(static_cast<unsigned char>(c)); });
}

}  // namespace

bool TagWriter::write(int code, std::string_view utf8) {
    if (plainAscii(utf8)) {
        writeCode(code);
        out_.append(utf8);
        out_.append(eol_);
        return true;
    }
    if (std::any_of(utf8.begin(), utf8.end(), [](char c) { return c == '\r' || c == '\n'; })) {
        error_ = "Wert zu Gruppencode " + std::to_string(code) + " enthält einen Zeilenumbruch";
        return false;
    }
    writeCode(code);
    if (hasControlCharacter(utf8)) {
        encodeText(caretForm(utf8), encoding_, out_);
    } else {
        encodeText(utf8, encoding_, out_);
    }
    out_.append(eol_);
    return true;
}

namespace {

// " (Abschnitt ENTITIES, gelesen aus Zeile 12)": where a tag that cannot be written came from.
std::string where(std::string_view section, const Tag& tag) {
    std::string text = " (Abschnitt " + std::string(section);
    if (tag.line() > 0) {
        text += ", gelesen aus Zeile " + std::to_string(tag.line());
    }
    return text + ")";
}

// The HEADER section; an empty text when it is written, else why not.
std::string writeHeader(TagWriter& writer, const Header& header, Encoding encoding) {
    writer.write(code::kStructure, "SECTION");
    writer.write(code::kName, section::kHeader);
    for (const HeaderVariable& variable : header.variables()) {
        if (!writer.write(code::kVariableName, variable.name)) {
            return writer.error() + " (Kopfvariable)";
        }
        const bool fixCodepage = encoding == Encoding::Cp1252 && variable.name == "$DWGCODEPAGE" &&
                                 variable.values.size() == 1 &&
                                 variable.values.front().type() == ValueType::String;
        if (fixCodepage) {
            writer.write(variable.values.front().code(), "ANSI_1252");
        } else if (!writer.write(variable.values)) {
            return writer.error() + " (Kopfvariable " + variable.name + ")";
        }
    }
    writer.write(code::kStructure, "ENDSEC");
    return {};
}

// The tags of one section; an empty text when they are written, else why not.
std::string writeSectionTags(TagWriter& writer, std::string_view section,
                             std::span<const Tag> tags) {
    for (const Tag& tag : tags) {
        if (!writer.write(tag)) {
            return writer.error() + where(section, tag);
        }
    }
    return {};
}

Encoding encodingOf(const DxfFile& file, const WriteOptions& options) {
    std::string codepage;
    if (file.header) {
        codepage = file.header->dwgCodePage().value_or("");
    }
    return options.encoding.value_or(encodingFor(file.acadVer(), codepage));
}

}  // namespace

WriteResult writeDxf(const DxfFile& file, std::string& out, const WriteOptions& options) {
    const Encoding encoding = encodingOf(file, options);
    TagWriter writer(out, encoding, options.lineEnding);

    std::size_t estimate = 64;
    for (const Section& s : file.sections) {
        estimate += s.tags.size() * 20;
    }
    out.reserve(out.size() + estimate);

    for (const Tag& comment : file.leadingComments) {
        if (!writer.write(comment)) {
            return failure(writer.error());
        }
    }
    if (file.header) {
        if (std::string e = writeHeader(writer, *file.header, encoding); !e.empty()) {
            return failure(e);
        }
    }
    for (const Section& section : file.sections) {
        if (!writer.write(code::kStructure, "SECTION") ||
            !writer.write(code::kName, section.name)) {
            return failure(writer.error() + " (Abschnittsname)");
        }
        if (std::string e = writeSectionTags(writer, section.name, section.tags); !e.empty()) {
            return failure(e);
        }
        writer.write(code::kStructure, "ENDSEC");
    }
    writer.write(code::kStructure, "EOF");
    return {true, {}};
}

WriteResult writeDxfFile(const DxfFile& file, const std::filesystem::path& path,
                         const WriteOptions& options) {
    DxfFileStream stream(path, encodingOf(file, options), options.lineEnding);
    stream.comments(file.leadingComments);
    if (file.header) {
        stream.header(*file.header);
    }
    for (const Section& section : file.sections) {
        stream.beginSection(section.name);
        stream.tags(section.tags);
        stream.endSection();
    }
    return stream.finish();
}

namespace {
// The text goes to the file in pieces as large as the atomic file's own buffer, so that it
// writes them as they are instead of copying them into that buffer first.
constexpr std::size_t kStreamChunk = text::AtomicFile::kBufferSize;
}  // namespace

DxfFileStream::DxfFileStream(const std::filesystem::path& path, Encoding encoding,
                             LineEnding lineEnding)
    : file_(path), encoding_(encoding), writer_(buffer_, encoding, lineEnding) {
    buffer_.reserve(kStreamChunk * 2);
}

void DxfFileStream::drain(bool always) {
    if (always || buffer_.size() >= kStreamChunk) {
        file_.write(buffer_);
        buffer_.clear();
    }
}

void DxfFileStream::comments(std::span<const Tag> tags) {
    if (!ok()) {
        return;
    }
    if (!writer_.write(tags)) {
        error_ = writer_.error();
    }
    drain(false);
}

void DxfFileStream::header(const Header& header) {
    if (!ok()) {
        return;
    }
    error_ = writeHeader(writer_, header, encoding_);
    drain(false);
}

void DxfFileStream::beginSection(std::string_view name) {
    if (!ok()) {
        return;
    }
    section_ = name;
    if (!writer_.write(code::kStructure, "SECTION") || !writer_.write(code::kName, name)) {
        error_ = writer_.error() + " (Abschnittsname)";
    }
}

void DxfFileStream::tags(std::span<const Tag> tags) {
    if (!ok()) {
        return;
    }
    error_ = writeSectionTags(writer_, section_, tags);
    drain(false);
}

void DxfFileStream::endValue() {
    writer_.endValue();
    // after a failure nothing more goes to the file
    if (ok())
        drain(false);
    else
        buffer_.clear();
}

void DxfFileStream::endSection() {
    if (!ok()) {
        return;
    }
    writer_.write(code::kStructure, "ENDSEC");
    drain(false);
}

WriteResult DxfFileStream::finish() {
    if (ok()) {
        writer_.write(code::kStructure, "EOF");
        drain(true);
    }
    if (!error_.empty()) {
        return failure(error_);
    }
    const text::FileResult written = file_.commit();
    if (!written.ok) {
        return failure(written.message);
    }
    return {true, {}};
}

}  // namespace cad::dxf
