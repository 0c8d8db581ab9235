/*
 * Maps the $ACADVER and $DWGCODEPAGE header values to one of two text encodings and converts text
 * values between that encoding and UTF-8. decodeText turns raw bytes into UTF-8 and then resolves
 * "\U+XXXX" escapes, joining surrogate pairs. encodeText goes the other way, and for Windows-1252
 * it passes each character the code page cannot hold to escapeUnmappable. Both directions rely on
 * the encoding that encodingFor chose.
 */
#include "platform/cad/dxf/encoding.h"

#include <array>
#include <charconv>
#include <optional>

#include "platform/text/cp1252.h"
#include "platform/text/utf8.h"

namespace cad::dxf {
namespace {

// Pairs each version constant with its release name for releaseName; a version not listed yields
// an empty name.
constexpr std::array<std::pair<std::string_view, std::string_view>, 9> kReleases = {{
    {version::kR12, "R12"},
    {version::kR13, "R13"},
    {version::kR14, "R14"},
    {version::kR2000, "R2000"},
    {version::kR2004, "R2004"},
    {version::kR2007, "R2007"},
    {version::kR2010, "R2010"},
    {version::kR2013, "R2013"},
    {version::kR2018, "R2018"},
}};

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
        if (upper(a[i]) != upper(b[i])) {
            return false;
        }
    }
    return true;
}

std::optional<char32_t> escapeAt(std::string_view s, std::size_t pos) {
    // An escape is exactly seven characters: backslash, 'U', '+' and four digits. The size test
    // comes first so the index reads stay inside the text.
    if (pos + 7 > s.size() || s[pos] != '\\' || s[pos + 1] != 'U' || s[pos + 2] != '+') {
        return std::nullopt;
    }
    unsigned value = 0;
    const char* first = s.data() + pos + 3;
    const auto r = std::from_chars(first, first + 4, value, 16);
    // All four characters must be hex digits in either case; "\U+12G4" stops early and stays plain
    // text.
    if (r.ptr != first + 4) {
        return std::nullopt;
    }
    return static_cast<char32_t>(value);
}

void appendEscape(std::string& out, unsigned value) {
    constexpr char kHex[] = "0123456789ABCDEF";
    out += "\\U+";
    for (int shift = 12; shift >= 0; shift -= 4) {
        out.push_back(kHex[(value >> shift) & 0xF]);
    }
}

void escapeUnmappable(char32_t cp, std::string& out) {
    // Example: U+1F600 gives v = 0xF600, so 0xD800 + 0x3D and 0xDC00 + 0x200 are written as
    // "\U+D83D\U+DE00".
    if (cp > 0xFFFF) {
        const char32_t v = cp - 0x10000;
        appendEscape(out, 0xD800 + (v >> 10));
        appendEscape(out, 0xDC00 + (v & 0x3FF));
    } else {
        appendEscape(out, cp);
    }
}

}  // namespace

int acadVersionNumber(std::string_view acadver) {
    if (acadver.size() != 6 || acadver.substr(0, 2) != "AC") {
        return 0;
    }
    int number = 0;
    const auto r = std::from_chars(acadver.data() + 2, acadver.data() + 6, number);
    return r.ptr == acadver.data() + 6 ? number : 0;
}

std::string_view releaseName(std::string_view acadver) {
    for (const auto& [id, name] : kReleases) {
        if (id == acadver) {
            return name;
        }
    }
    return {};
}

Encoding encodingFor(std::string_view acadver, std::string_view codepage, std::string* warning) {
    const int number = acadVersionNumber(acadver);
    // An empty $ACADVER means a file without a header, which reads as R12 with no note.
    if (!acadver.empty() && number == 0 && warning != nullptr) {
        *warning = "unbekannte DXF-Version „" + std::string(acadver) +
                   "“; als ältere Version mit ANSI_1252 gelesen";
    }
    // Any parsed number from 1021 upward is UTF-8, including numbers not listed in kReleases, and
    // the code page is then ignored.
    if (number >= acadVersionNumber(version::kR2007)) {
        return Encoding::Utf8;
    }
    // The code page note is written only while warning is still empty, so an earlier note about
    // the version is kept.
    if (!codepage.empty() && !equalsIgnoreCase(codepage, "ANSI_1252") && warning != nullptr &&
        warning->empty()) {
        *warning = "Codepage „" + std::string(codepage) +
                   "“ wird nicht unterstützt; als ANSI_1252 gelesen";
    }
    return Encoding::Cp1252;
}

void decodeUnicodeEscapes(std::string& utf8) {
    const std::size_t first = utf8.find("\\U+");
    if (first == std::string::npos) {
        return;
    }
    std::string out(utf8, 0, first);
    std::size_t pos = first;
    while (pos < utf8.size()) {
        const auto cp = escapeAt(utf8, pos);
        // "\U+0000" is left as written rather than putting a NUL into the text.
        if (!cp || *cp == 0) {
            out.push_back(utf8[pos++]);
            continue;
        }
        if (*cp >= 0xD800 && *cp <= 0xDBFF) {
            const auto low = escapeAt(utf8, pos + 7);
            if (low && *low >= 0xDC00 && *low <= 0xDFFF) {
                // Example: "\U+D83D\U+DE00" gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600 and
                // consumes both escapes, 14 characters in all.
                text::appendUtf8(out, 0x10000 + ((*cp - 0xD800) << 10) + (*low - 0xDC00));
                pos += 14;
                continue;
            }
        }
        if (*cp >= 0xD800 && *cp <= 0xDFFF) {
            out.push_back(utf8[pos++]);  // a lone surrogate stays as written
            continue;
        }
        text::appendUtf8(out, *cp);
        pos += 7;
    }
    utf8 = std::move(out);
}

bool decodeText(std::string_view raw, Encoding encoding, std::string& out) {
    bool valid = true;
    if (text::isAscii(raw)) {
        out.assign(raw);
    } else if (encoding == Encoding::Utf8 && text::isValidUtf8(raw)) {
        out.assign(raw);
    } else {
        // Bytes that are neither ASCII nor valid UTF-8 are read as Windows-1252; this counts as a
        // failure only when the file claims to be UTF-8.
        valid = encoding == Encoding::Cp1252;
        out.clear();
        text::appendCp1252AsUtf8(out, raw);
    }
    if (out.find('\\') != std::string::npos) {
        decodeUnicodeEscapes(out);
    }
    return valid;
}

void encodeText(std::string_view utf8, Encoding encoding, std::string& out) {
    if (encoding == Encoding::Utf8 || text::isAscii(utf8)) {
        // Appends without clearing out, unlike decodeText, which replaces its contents.
        out.append(utf8);
    } else {
        text::appendUtf8AsCp1252(out, utf8, &escapeUnmappable);
    }
}

}  // namespace cad::dxf
