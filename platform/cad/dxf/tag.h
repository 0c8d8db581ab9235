#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/cad/dxf/group_codes.h"

namespace cad::dxf {

// One DXF tag: a group code and its value, with the file line of the group code (0 for a tag that
// was built in memory). A tag is always well-formed for its code: numbers are held as numbers,
// handles as numbers, text as UTF-8. Only the factories and the reader create tags.
class Tag {
  public:
    // Factories. Each throws std::invalid_argument when the code's value type does not fit
    // (a programming error, never a matter of file contents).
    static Tag text(int code, std::string utf8);       // String codes
    static Tag real(int code, double value);           // Double codes
    static Tag integer(int code, std::int64_t value);  // Int16/32/64 and Bool codes, range-checked
    static Tag handle(int code, std::uint64_t value);  // Handle codes, and code 5 (entity handle)
    static Tag binary(int code, std::string hexDigits);  // Binary codes, validated

    int code() const { return code_; }
    ValueType type() const { return type_; }
    std::uint32_t line() const { return line_; }
    void setLine(std::uint32_t line) { line_ = line; }

    // Text of a String or Binary tag (empty for numbers and handles).
    const std::string& str() const { return text_; }
    // Value of a Double tag; integers convert; 0 for text.
    double real() const;
    // Value of an integer or Bool tag; 0 otherwise.
    std::int64_t integer() const;
    bool flag() const { return integer() != 0; }
    // Value of a Handle tag, or the hexadecimal text of a String tag (code 5); 0 when there is
    // none.
    std::uint64_t handle() const;

    // The value as the writer puts it into a file, before text encoding.
    std::string valueText() const;

    // Same code and same value; the line does not count.
    friend bool operator==(const Tag& a, const Tag& b);

  private:
    friend class TagParser;
    Tag(int code, ValueType type) : code_(static_cast<std::int16_t>(code)), type_(type) {}

    std::string text_;
    std::uint64_t bits_ = 0;  // double (bit pattern), signed integer or handle
    std::uint32_t line_ = 0;
    std::int16_t code_ = 0;
    ValueType type_ = ValueType::String;
};

// Formats a double the way the writer does: the shortest text that reads back to the same value,
// with ".0" added to whole numbers ("0.0", "12.5", "0.1", "1e+20").
std::string formatReal(double value);

// Hexadecimal handle text, upper case without leading zeros ("0" for 0).
std::string formatHandle(std::uint64_t value);

}  // namespace cad::dxf
