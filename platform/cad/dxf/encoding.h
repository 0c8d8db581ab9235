#pragma once

#include <string>
#include <string_view>

// Versions and text encodings of DXF files. Inside the program all text is UTF-8; files of
// AutoCAD 2007 (AC1021) and later are UTF-8 too, older ones use the code page named in
// $DWGCODEPAGE and spell other characters as "\U+XXXX".
namespace cad::dxf {

enum class Encoding { Cp1252, Utf8 };

namespace version {
inline constexpr std::string_view kR12 = "AC1009";
inline constexpr std::string_view kR13 = "AC1012";
inline constexpr std::string_view kR14 = "AC1014";
inline constexpr std::string_view kR2000 = "AC1015";
inline constexpr std::string_view kR2004 = "AC1018";
inline constexpr std::string_view kR2007 = "AC1021";
inline constexpr std::string_view kR2010 = "AC1024";
inline constexpr std::string_view kR2013 = "AC1027";
inline constexpr std::string_view kR2018 = "AC1032";
}  // namespace version

// 1015 for "AC1015"; 0 when the text is not of that form.
int acadVersionNumber(std::string_view acadver);

// "R2000" for "AC1015" and so on; empty for other text.
std::string_view releaseName(std::string_view acadver);

// The encoding of a file with these header values ($ACADVER may be empty for files without a
// header: those are read as R12). An unknown code page of an older file reads as Windows-1252;
// `warning` then receives a German note, as it does for an unrecognised $ACADVER.
Encoding encodingFor(std::string_view acadver, std::string_view codepage,
                     std::string* warning = nullptr);

// Converts the bytes of a text value to UTF-8 and resolves "\U+XXXX" escapes (pairs of
// surrogates combine; other escapes stay as they are). Returns false when a UTF-8 file holds
// invalid bytes; `out` then holds the value read as Windows-1252.
bool decodeText(std::string_view raw, Encoding encoding, std::string& out);

// Replaces "\U+XXXX" escapes in UTF-8 text by their characters.
void decodeUnicodeEscapes(std::string& utf8);

// Appends UTF-8 text in the file's encoding; for Windows-1252 every other character is written
// as "\U+XXXX" (characters beyond U+FFFF as a pair of surrogates).
void encodeText(std::string_view utf8, Encoding encoding, std::string& out);

}  // namespace cad::dxf
