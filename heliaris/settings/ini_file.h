#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "heliaris/settings/message_sink.h"

namespace heliaris {

// The INI files of the system ("Heliaris.ini" and the parameter files): sections of key/value
// entries in file order. Section names and keys compare without regard to letter case; values are
// text. Texts are UTF-8 at this interface and Windows-1252 in the file; the entries are kept as the
// file's bytes, so what is not touched is written back unchanged.
//
// An object lives for one operation: it loads the file on construction and, when anything was
// changed, saves it on destruction. A file that neither exists nor is found on the host's search
// path leaves the object empty, and nothing is ever saved (reads give empty values).
//
// What goes wrong while saving (the file or its backup cannot be written) is told to the message
// sink the object was made with; an object made without one only reads, or is saved by a caller
// that checks Save's result.
class IniFile {
  public:
    // createIfMissing: an empty file is created when there is none. keepBackup: a save leaves
    // the previous contents beside the file under the extension ".IBK".
    explicit IniFile(std::string path, bool createIfMissing = false, bool keepBackup = true);
    // A file that is written: save problems go to `onProblem`.
    IniFile(std::string path, MessageSink onProblem, bool createIfMissing = false,
            bool keepBackup = true);
    ~IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    static const char* className() { return "IniFile"; }

    // True and the value when the section and key exist; otherwise false and the empty text. The
    // section "" is the one of the lines before the first header.
    bool Read(std::string_view section, std::string_view key, std::string& value) const;
    // The value converted from its leading digits as atoi / atof do; 0 when missing or no number.
    int ReadInt(std::string_view section, std::string_view key) const;
    double ReadDouble(std::string_view section, std::string_view key) const;
    std::string ReadString(std::string_view section, std::string_view key) const;

    // Replaces the value of an existing key (the file counts as modified only when the value
    // changes), adds the key after the last entry of its section, or adds a new section at the end.
    void Write(std::string_view section, std::string_view key, std::string_view value);
    void Write(std::string_view section, std::string_view key, const std::string& value) {
        Write(section, key, std::string_view(value));
    }
    void Write(std::string_view section, std::string_view key, const char* value) {
        Write(section, key, std::string_view(value ? value : ""));
    }
    // Integers as decimal text, reals as decimal text with 12 significant digits; a real that is
    // not a finite number is not written (the key keeps its value).
    void WriteInt(std::string_view section, std::string_view key, int value);
    void WriteDouble(std::string_view section, std::string_view key, double value);

    // Writes the file now when it was loaded: the old contents go to the backup, then a complete
    // new file replaces the old one in one step. A failure goes to the message sink and is
    // reported to the host as a failed operation; false when the file could not be written (the
    // change stays pending). A backup that cannot be made goes to the sink as well but does not
    // keep the change from being saved.
    bool Save();

    const std::string& path() const { return path_; }
    bool isLoaded() const { return loaded_; }
    bool isModified() const { return modified_; }
    // The file the backup goes to: the path with its extension replaced by ".IBK".
    static std::string backupPath(const std::string& path);
    // The file's contents as Save writes them (Windows-1252).
    std::string serialize() const;

  private:
    struct Entry {
        std::string key;  // Windows-1252, as in the file
        std::string value;
    };
    struct Section {
        std::string name;
        bool header = true;  // false for the lines before the first section header
        std::vector<Entry> entries;
    };

    void load(const std::string& bytes);
    const Section* findSection(std::string_view nameCp1252) const;
    Section* findSection(std::string_view nameCp1252);
    void writeRaw(const std::string& section, const std::string& key, const std::string& value);

    void report(const std::string& text) const;

    std::string path_;
    MessageSink onProblem_;
    bool keepBackup_;
    bool loaded_ = false;
    bool modified_ = false;
    std::vector<Section> sections_;
};

}  // namespace heliaris
