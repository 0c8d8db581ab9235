#include "platform/cad/dxf/binary_dxf.h"

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>

#include "platform/cad/dxf/group_codes.h"
#include "platform/cad/dxf/tag.h"

namespace cad::dxf {
namespace {

// "AutoCAD Binary DXF", CR LF, SUB, NUL.
constexpr std::string_view kSentinel{"AutoCAD Binary DXF\r\n\x1a\0", 22};

class ByteReader {
  public:
    explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}

    std::size_t offset() const { return pos_; }
    bool atEnd() const { return pos_ >= bytes_.size(); }

    template <typename T>
    bool little(T& value) {
        if (bytes_.size() - pos_ < sizeof(T))
            return false;
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i)
            v |= std::uint64_t{static_cast<unsigned char>(bytes_[pos_ + i])} << (8 * i);
        pos_ += sizeof(T);
        if constexpr (std::is_same_v<T, double>)
            value = std::bit_cast<double>(v);
        else
            value = static_cast<T>(v);
        return true;
    }
    bool text(std::string_view& value) {
        const std::size_t end = bytes_.find('\0', pos_);
        if (end == std::string_view::npos)
            return false;
        value = bytes_.substr(pos_, end - pos_);
        pos_ = end + 1;
        return true;
    }
    bool bytes(std::size_t n, std::string_view& value) {
        if (bytes_.size() - pos_ < n)
            return false;
        value = bytes_.substr(pos_, n);
        pos_ += n;
        return true;
    }

  private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
};

template <typename T>
void appendNumber(std::string& out, T value) {
    char buffer[40];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, r.ptr);
}

}  // namespace

bool isBinaryDxf(std::string_view bytes) {
    return bytes.substr(0, kSentinel.size() - 2) == kSentinel.substr(0, kSentinel.size() - 2);
}

bool binaryDxfToText(std::string_view bytes, std::string& text, std::string& error) {
    text.clear();
    const std::size_t start = std::min(bytes.size(), kSentinel.size());
    ByteReader in(bytes.substr(start));
    // R12 files give the group code in one byte: the first tag, 0 SECTION, then starts "\0S".
    const bool shortCodes =
        bytes.size() > start + 1 && bytes[start] == '\0' && bytes[start + 1] == 'S';
    const auto fail = [&](std::string what) {
        error = "binäres DXF: " + what + " (Byte " + std::to_string(start + in.offset()) + ")";
        return false;
    };
    text.reserve(bytes.size() * 2);
    while (!in.atEnd()) {
        int code = 0;
        if (shortCodes) {
            std::uint8_t c = 0;
            in.little(c);
            code = c;
            if (c == 255) {
                std::uint16_t wide = 0;
                if (!in.little(wide))
                    return fail("die Datei endet in einem Gruppencode");
                code = wide;
            }
        } else {
            std::uint16_t c = 0;
            if (!in.little(c))
                return fail("die Datei endet in einem Gruppencode");
            code = c;
        }
        if (!isValidGroupCode(code))
            return fail("Gruppencode " + std::to_string(code) + " ist unbekannt");
        appendNumber(text, code);
        text += '\n';
        bool complete = true;
        switch (valueTypeOf(code)) {
            case ValueType::Double: {
                double v = 0;
                complete = in.little(v);
                if (complete)
                    text += formatReal(v);
                break;
            }
            case ValueType::Int16: {
                std::int16_t v = 0;
                complete = in.little(v);
                appendNumber(text, v);
                break;
            }
            case ValueType::Int32: {
                std::int32_t v = 0;
                complete = in.little(v);
                appendNumber(text, v);
                break;
            }
            case ValueType::Int64: {
                std::int64_t v = 0;
                complete = in.little(v);
                appendNumber(text, v);
                break;
            }
            case ValueType::Bool: {
                std::uint8_t v = 0;
                complete = in.little(v);
                appendNumber(text, static_cast<int>(v));
                break;
            }
            case ValueType::Binary: {
                std::uint8_t n = 0;
                std::string_view data;
                complete = in.little(n) && in.bytes(n, data);
                static constexpr char kHex[] = "0123456789ABCDEF";
                for (const char c : data) {
                    text += kHex[static_cast<unsigned char>(c) >> 4];
                    text += kHex[static_cast<unsigned char>(c) & 15];
                }
                break;
            }
            case ValueType::String:
            case ValueType::Handle: {
                std::string_view s;
                complete = in.text(s);
                // A line break inside a value would split the tag in the text form.
                if (complete && s.find_first_of("\r\n") != std::string_view::npos)
                    return fail("Wert zu Gruppencode " + std::to_string(code) +
                                " enthält einen Zeilenumbruch");
                text.append(s);
                if (code == 0 && s == "EOF") {
                    text += '\n';
                    return true;  // what follows EOF is not read
                }
                break;
            }
        }
        if (!complete)
            return fail("die Datei endet im Wert zu Gruppencode " + std::to_string(code));
        text += '\n';
    }
    return true;
}

}  // namespace cad::dxf
