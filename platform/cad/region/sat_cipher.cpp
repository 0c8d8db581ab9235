#include "sat_cipher.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace cad {

namespace {

constexpr std::size_t kMaxGroupLength = 255;

constexpr char flip(char c) {
    return c == ' ' ? ' ' : static_cast<char>(159 - static_cast<unsigned char>(c));
}

constexpr bool printable(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 32 && u <= 126;
}

// The cipher of every byte: printable characters flipped, all others a blank.
constexpr std::array<char, 256> kCipher = [] {
    std::array<char, 256> table{};
    for (int u = 0; u < 256; ++u) {
        const char c = static_cast<char>(u);
        table[static_cast<std::size_t>(u)] = printable(c) ? flip(c) : ' ';
    }
    return table;
}();

constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
// Ciphers sixteen bytes at once when all are printable (blanks included), adding the carets made
// to `carets`; false (v unchanged) when one is not. The compiler's vector extension: one
// instruction for all sixteen where the machine has them.
using Bytes16 = std::uint8_t __attribute__((vector_size(16)));

inline bool cipherSixteen(Bytes16& v, std::size_t& carets) {
    const Bytes16 outside = (v < 32) | (v > 126);
    std::uint64_t any[2];
    std::memcpy(any, &outside, sizeof any);
    if ((any[0] | any[1]) != 0)
        return false;
    const Bytes16 blanks = v == 32;
    const Bytes16 y = ((159 - v) & ~blanks) | (blanks & 32);
    const Bytes16 caretOnes = (y == '^') & 1;
    std::uint64_t ones[2];
    std::memcpy(ones, &caretOnes, sizeof ones);
    carets += static_cast<std::size_t>(((ones[0] + ones[1]) * kOnes) >> 56);
    v = y;
    return true;
}

// Ciphers [p, end) byte by byte, adding the carets made to `carets`.
void cipherBytes(char* p, char* end, std::size_t& carets) {
    for (; p != end; ++p) {
        *p = kCipher[static_cast<unsigned char>(*p)];
        carets += *p == '^' ? 1 : 0;
    }
}

// The values of a line ciphered with the group break "\n" as its groups, appended to `groups`.
void appendDxfGroups(std::string_view values, std::vector<DxfStringGroup>& groups) {
    int code = 1;
    for (std::size_t pos = 0;;) {
        const std::size_t end = values.find('\n', pos);
        groups.push_back({code, std::string(values.substr(pos, end - pos))});
        if (end == std::string_view::npos)
            return;
        pos = end + 1;
        code = 3;
    }
}

}  // namespace

std::string cipherSat(std::string_view plain) {
    std::string out(plain.size(), ' ');
    char* to = out.data();  // a local pointer lets the loop keep it in a register
    for (const char c : plain)
        *to++ = kCipher[static_cast<unsigned char>(c)];
    return out;
}

std::string decipherSat(std::string_view ciphered) {
    return cipherSat(ciphered);  // the cipher is its own inverse
}

void satLineToDxfText(std::string& text, std::size_t from, std::string_view groupBreak) {
    // cipher, counting the carets (the cipher of 'A')
    std::size_t carets = 0;
    char* p = text.data() + from;
    char* const end = text.data() + text.size();
    for (; end - p >= 16; p += 16) {
        Bytes16 v;
        std::memcpy(&v, p, 16);
        if (cipherSixteen(v, carets))
            std::memcpy(p, &v, 16);
        else
            cipherBytes(p, p + 16, carets);
    }
    cipherBytes(p, end, carets);
    // each caret is followed by a blank, as DXF text needs: moved into place from the back
    if (carets > 0) {
        const std::size_t size = text.size();
        text.resize(size + carets);
        const char* begin = text.data() + from;
        const char* at = text.data() + size;
        char* to = text.data() + text.size();
        while (at != begin) {
            const char c = *--at;
            if (c == '^')
                *--to = ' ';
            *--to = c;
        }
    }
    if (text.size() - from <= kMaxGroupLength)
        return;
    const std::string line = text.substr(from);
    text.resize(from);
    std::size_t pos = 0;
    do {
        std::size_t len = std::min(kMaxGroupLength, line.size() - pos);
        // never separate a caret from its blank
        if (len > 1 && pos + len < line.size() && line[pos + len - 1] == '^')
            --len;
        if (pos > 0)
            text.append(groupBreak);
        text.append(line, pos, len);
        pos += len;
    } while (pos < line.size());
}

std::vector<DxfStringGroup> satToDxfGroups(const std::vector<std::string>& satLines) {
    std::vector<DxfStringGroup> groups;
    std::string text;
    for (const std::string& line : satLines) {
        text = line;
        appendSatLineGroups(text, groups);
    }
    return groups;
}

void appendSatLineGroups(std::string& line, std::vector<DxfStringGroup>& groups) {
    satLineToDxfText(line, 0, "\n");
    appendDxfGroups(line, groups);
}

RegionStatus satFromDxfGroups(const std::vector<DxfStringGroup>& groups,
                              std::vector<std::string>& satLines) {
    std::vector<std::string> lines;
    bool afterCaret = false;  // a caret's blank may start the next group of the same line
    for (const DxfStringGroup& group : groups) {
        if (group.code != 1 && group.code != 3)
            return RegionStatus::malformedData;
        if (group.code == 3 && lines.empty())
            return RegionStatus::malformedData;
        if (group.code == 1) {
            lines.emplace_back();
            afterCaret = false;
        }
        std::string& line = lines.back();
        for (char c : group.value) {
            if (!printable(c))
                return RegionStatus::malformedData;
            if (afterCaret) {
                afterCaret = false;
                if (c == ' ')
                    continue;
            }
            line.push_back(flip(c));
            afterCaret = c == '^';
        }
    }
    satLines = std::move(lines);
    return RegionStatus::ok;
}

}  // namespace cad
