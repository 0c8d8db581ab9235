#include "heliaris/settings/ini_file.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/cad/api/aced.h"
#include "platform/text/cp1252.h"
#include "platform/text/file_io.h"

namespace heliaris {

namespace fs = std::filesystem;

namespace {

std::string_view trim(std::string_view s) {
    std::size_t b = 0;
    std::size_t e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])))
        --e;
    return s.substr(b, e - b);
}

// A trimmed line in brackets starts a section.
bool looksLikeHeader(std::string_view line) {
    return line.size() >= 2 && line.front() == '[' && line.back() == ']';
}

bool equalNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (text::cp1252Lower(a[i]) != text::cp1252Lower(b[i]))
            return false;
    return true;
}

std::string toFile(std::string_view utf8) {
    return text::utf8ToCp1252(utf8);
}

// The file itself, or where the host's search path finds it; empty when neither exists.
std::string locate(const std::string& path) {
    if (path.empty())
        return {};
    std::error_code ec;
    if (fs::is_regular_file(path, ec))
        return path;
    char found[1024] = {};
    if (acedFindFile(path.c_str(), found, sizeof found) == RTNORM && fs::is_regular_file(found, ec))
        return found;
    return {};
}

}  // namespace

IniFile::IniFile(std::string path, bool createIfMissing, bool keepBackup)
    : IniFile(std::move(path), MessageSink(), createIfMissing, keepBackup) {}

IniFile::IniFile(std::string path, MessageSink onProblem, bool createIfMissing, bool keepBackup)
    : path_(std::move(path)), onProblem_(std::move(onProblem)), keepBackup_(keepBackup) {
    std::error_code ec;
    if (createIfMissing && !path_.empty() && !fs::exists(path_, ec)) {
        if (std::FILE* f = std::fopen(path_.c_str(), "w"))
            std::fclose(f);
    }
    const std::string found = locate(path_);
    if (found.empty())
        return;
    std::string bytes;
    if (!text::readWholeFile(found, bytes).ok)
        return;
    path_ = found;
    loaded_ = true;
    load(bytes);
}

IniFile::~IniFile() {
    if (modified_)
        Save();
}

void IniFile::load(const std::string& bytes) {
    sections_.push_back(Section{{}, false, {}});
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t end = bytes.find('\n', pos);
        if (end == std::string::npos)
            end = bytes.size();
        const std::string_view line = trim(std::string_view(bytes).substr(pos, end - pos));
        pos = end + 1;
        if (looksLikeHeader(line)) {
            sections_.push_back(Section{std::string(line.substr(1, line.size() - 2)), true, {}});
            continue;
        }
        const std::size_t eq = line.find('=');
        Entry entry;
        if (eq == std::string_view::npos) {
            entry.key = std::string(line);
        } else {
            entry.key = std::string(trim(line.substr(0, eq)));
            entry.value = std::string(trim(line.substr(eq + 1)));
        }
        sections_.back().entries.push_back(std::move(entry));
    }
}

const IniFile::Section* IniFile::findSection(std::string_view name) const {
    for (const Section& s : sections_)
        if (s.header ? equalNoCase(s.name, name) : name.empty())
            return &s;
    return nullptr;
}

IniFile::Section* IniFile::findSection(std::string_view name) {
    return const_cast<Section*>(std::as_const(*this).findSection(name));
}

bool IniFile::Read(std::string_view section, std::string_view key, std::string& value) const {
    value.clear();
    const Section* s = findSection(toFile(section));
    if (!s)
        return false;
    const std::string k = toFile(key);
    for (const Entry& e : s->entries) {
        if (equalNoCase(e.key, k)) {
            value = text::cp1252ToUtf8(e.value);
            return true;
        }
    }
    return false;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key) const {
    std::string value;
    Read(section, key, value);
    return value;
}

int IniFile::ReadInt(std::string_view section, std::string_view key) const {
    const std::string value = ReadString(section, key);
    const long long v = std::strtoll(value.c_str(), nullptr, 10);
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return static_cast<int>(v);
}

double IniFile::ReadDouble(std::string_view section, std::string_view key) const {
    const std::string value = ReadString(section, key);
    return std::strtod(value.c_str(), nullptr);
}

void IniFile::writeRaw(const std::string& section, const std::string& key,
                       const std::string& value) {
    if (Section* s = findSection(section)) {
        for (Entry& e : s->entries) {
            if (equalNoCase(e.key, key)) {
                if (e.value != value) {
                    e.value = value;
                    modified_ = true;
                }
                return;
            }
        }
        // After the last entry that is not an empty line, so that blank lines between sections
        // stay where they are.
        auto at = s->entries.end();
        while (at != s->entries.begin() && std::prev(at)->key.empty() &&
               std::prev(at)->value.empty())
            --at;
        s->entries.insert(at, Entry{key, value});
    } else {
        sections_.push_back(Section{section, true, {Entry{key, value}}});
    }
    modified_ = true;
}

void IniFile::Write(std::string_view section, std::string_view key, std::string_view value) {
    writeRaw(toFile(section), toFile(key), toFile(value));
}

void IniFile::WriteInt(std::string_view section, std::string_view key, int value) {
    Write(section, key, std::to_string(value));
}

void IniFile::WriteDouble(std::string_view section, std::string_view key, double value) {
    if (!std::isfinite(value))
        return;  // "nan" or "inf" in the file would only be read back as garbage
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.12g", value);
    Write(section, key, std::string_view(buf));
}

std::string IniFile::serialize() const {
    std::string out;
    for (const Section& s : sections_) {
        if (s.header)
            out += "[" + s.name + "]\n";
        for (const Entry& e : s.entries) {
            out += e.key;
            // A key without value is written alone, unless the line would then read as a
            // section header ("[Zeit]=" must not become the section Zeit).
            if (!e.value.empty() || looksLikeHeader(e.key))
                out += "=" + e.value;
            out += "\n";
        }
    }
    return out;
}

std::string IniFile::backupPath(const std::string& path) {
    fs::path p(path);
    p.replace_extension(".IBK");
    return p.string();
}

void IniFile::report(const std::string& text) const {
    tell(onProblem_, text);
}

bool IniFile::Save() {
    if (!loaded_)
        return false;
    if (keepBackup_) {
        // The backup is a copy: the file itself stays in place until its successor is complete.
        const std::string backup = backupPath(path_);
        std::string old;
        text::FileResult r = text::readWholeFile(path_, old);
        if (r.ok)
            r = text::writeFileAtomically(backup, old);
        std::error_code ec;
        if (!r.ok && fs::exists(path_, ec))
            report("Die Sicherungskopie '" + backup + "' konnte nicht angelegt werden.\n" +
                   r.message);
    }
    const text::FileResult written = text::writeFileAtomically(path_, serialize());
    if (!written.ok) {
        const std::string message = "Die Einstellungen konnten nicht in der Datei '" + path_ +
                                    "' gespeichert werden.\n" + written.message;
        report(message);
        acedReportFailure(message.c_str());
        return false;
    }
    modified_ = false;
    return true;
}

}  // namespace heliaris
