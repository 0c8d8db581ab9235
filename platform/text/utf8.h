#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// UTF-8 helpers shared by every file format that converts text at its boundary.
namespace text {

inline constexpr char32_t kReplacementChar = 0xFFFD;

// True when every byte is below 0x80.
bool isAscii(std::string_view s);

// True when `s` is well-formed UTF-8 (no overlong forms, no surrogates, at most U+10FFFF).
bool isValidUtf8(std::string_view s);

// Appends the UTF-8 form of `cp`; invalid code points (surrogates, > U+10FFFF) become U+FFFD.
void appendUtf8(std::string& out, char32_t cp);

// Decodes the code point starting at `pos` and advances `pos` past it. On a malformed sequence
// returns std::nullopt and advances `pos` by one byte, so a caller can resynchronise.
std::optional<char32_t> nextUtf8(std::string_view s, std::size_t& pos);

}  // namespace text
