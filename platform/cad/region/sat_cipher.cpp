#include "sat_cipher.h"

#include <algorithm>
#include <array>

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

void satLineToDxfGroups(std::string_view line, const std::function<void(int, std::string)>& group) {
    // cipher, escaping the caret as DXF text needs
    std::string text = cipherSat(line);
    if (const auto carets = static_cast<std::size_t>(std::count(text.begin(), text.end(), '^'))) {
        std::string escaped;
        escaped.reserve(text.size() + carets);
        for (const char e : text) {
            escaped += e;
            if (e == '^')
                escaped += ' ';
        }
        text = std::move(escaped);
    }
    if (text.size() <= kMaxGroupLength) {
        group(1, std::move(text));
        return;
    }
    std::size_t pos = 0;
    int code = 1;
    do {
        std::size_t len = std::min(kMaxGroupLength, text.size() - pos);
        // never separate a caret from its blank
        if (len > 1 && pos + len < text.size() && text[pos + len - 1] == '^')
            --len;
        group(code, text.substr(pos, len));
        pos += len;
        code = 3;
    } while (pos < text.size());
}

std::vector<DxfStringGroup> satToDxfGroups(const std::vector<std::string>& satLines) {
    std::vector<DxfStringGroup> groups;
    for (const std::string& line : satLines)
        satLineToDxfGroups(line, [&](int code, std::string text) {
            groups.push_back({code, std::move(text)});
        });
    return groups;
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
