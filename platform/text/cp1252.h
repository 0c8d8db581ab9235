#pragma once

#include <optional>
#include <string>
#include <string_view>

// Windows-1252 ("ANSI") <-> UTF-8. The five bytes Windows leaves undefined (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) map to the C1 controls of the same value, so every byte string survives a round trip.
namespace text {

// The Unicode character of one Windows-1252 byte.
char32_t cp1252ToUnicode(unsigned char byte);

// The Windows-1252 byte of `cp`, or std::nullopt when the code page has none.
std::optional<unsigned char> unicodeToCp1252(char32_t cp);

void appendCp1252AsUtf8(std::string& out, std::string_view cp1252);
std::string cp1252ToUtf8(std::string_view cp1252);

// Windows-1252 upper and lower case of one byte (ä <-> Ä; ß and ÿ's capital stay as they are
// where the code page has no partner).
char cp1252Upper(char ch);
char cp1252Lower(char ch);

// Called for a character Windows-1252 cannot hold (malformed UTF-8 arrives as U+FFFD); appends its
// replacement to `out`.
using UnmappableHandler = void (*)(char32_t cp, std::string& out);

// Converts UTF-8 to Windows-1252; without a handler an unmappable character becomes '?'.
void appendUtf8AsCp1252(std::string& out, std::string_view utf8,
                        UnmappableHandler onUnmappable = nullptr);
std::string utf8ToCp1252(std::string_view utf8, UnmappableHandler onUnmappable = nullptr);

}  // namespace text
