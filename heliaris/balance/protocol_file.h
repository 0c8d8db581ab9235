#pragma once

#include <cstdio>
#include <ctime>
#include <memory>
#include <string>

#include "heliaris/settings/settings.h"

// The protocol file of a balance run: its name, opened once when the first surface block is
// due, written in Windows-1252 with CR LF, deleted when the run is cancelled.
namespace heliaris::balance {

// The drawing's folder + its name without the extension + the time stamp + ".hxj".
std::string defaultProtocolPath(const std::tm& now);

class ProtocolFile {
  public:
    ProtocolFile() = default;
    ~ProtocolFile();
    ProtocolFile(const ProtocolFile&) = delete;
    ProtocolFile& operator=(const ProtocolFile&) = delete;

    // Settles the path: the default one, or with `Fragen` the one chosen in the save dialog
    // (a cancelled dialog or an empty name asks whether to write to the default path; "Nein"
    // switches `Schreiben` off).
    void settle(ProtokollEinstellungen& options, const std::tm& now);

    const std::string& path() const { return path_; }
    bool isOpen() const { return file_ != nullptr; }
    // Opens the file for writing; false after the message "Erstellen von '%s' schlug fehl!".
    bool open();
    // Writes UTF-8 text with "\n" as Windows-1252 with CR LF.
    void write(const std::string& text);
    void close();
    // Closes the file and removes it from the disk when this run created it.
    void discard();

  private:
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::string path_;
    bool created_ = false;  // this run created or replaced the file
    std::unique_ptr<std::FILE, Closer> file_;
};

}  // namespace heliaris::balance
