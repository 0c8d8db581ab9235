#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "heliaris/settings/message_sink.h"

// The list of known places, "Ortsdaten.dat": one place a line, "name;longitude;latitude;", in
// Windows-1252 on disk and UTF-8 here. Longitude east and latitude north are positive.
namespace heliaris {

// A line split into its fields: the text before the first ";", the text between it and the
// next, and the text between that and the one after. A piece without ";" stays whole.
struct OrtZeile {
    std::string name;
    std::string laenge;
    std::string breite;
};
OrtZeile parseOrtZeile(std::string_view line);
// The name field of a line: all text before the first ";".
std::string ortName(std::string_view line);
// Numbers as atof reads them: leading blanks and "+" allowed, trailing text ignored.
double ortLaenge(std::string_view line);
double ortBreite(std::string_view line);
// A line as the system writes it: "%s;%8.4f;%8.4f;".
std::string formatOrtZeile(std::string_view name, double laenge, double breite);

inline constexpr int kBuiltInOrtCount = 32;
// The places a new list starts with, in order and spacing as written.
const std::array<const char*, kBuiltInOrtCount>& builtInOrte();

// The lines of the list in order; lookups compare the name exactly, case included.
class Ortsliste {
  public:
    Ortsliste() = default;
    explicit Ortsliste(std::vector<std::string> lines) : lines_(std::move(lines)) {}

    const std::vector<std::string>& lines() const { return lines_; }
    // The names, in the order of the lines.
    std::vector<std::string> names() const;
    // The first line of that name.
    std::optional<std::string> find(std::string_view name) const;
    // Appends a line.
    void add(std::string line) { lines_.push_back(std::move(line)); }
    // Removes every line of that name; how many were removed.
    int remove(std::string_view name);

  private:
    std::vector<std::string> lines_;
};

// Reads the lines of a list file: whole lines of any length, without their line end ("\n" or
// "\r\n"); a last line without a line end counts. Nothing when the file cannot be read.
std::optional<Ortsliste> readOrtsliste(const std::string& path);

// Writes all lines in order, each followed by a newline, replacing the file as a whole. False when
// it cannot be written; the message why goes to `onProblem`, and the host hears of the failure.
bool saveOrtsliste(const std::string& path, const Ortsliste& list, const MessageSink& onProblem);

// Writes the built-in list into a new file; false when it cannot be written.
bool createBuiltInOrtsliste(const std::string& path);

// The list a location page starts with. The path comes from the user INI file ("Ortsdaten" /
// "Datei"). When that file cannot be read, `askDefaultPath` names "Ortsdaten.dat" in the user's
// settings folder (nothing when the service does not answer: the list stays empty); that path is
// written to the INI file, a missing file there is created with the built-in places, and the list
// is read from it. `onMessage` hears that a new list was made in place of the one the INI file
// named, and what went wrong saving the INI file.
struct OrtslisteGeladen {
    Ortsliste list;
    std::string path;  // the file the list came from (or would have); empty when unknown
};
OrtslisteGeladen loadOrtsliste(const std::string& userIni,
                               const std::function<std::optional<std::string>()>& askDefaultPath,
                               const MessageSink& onMessage);

}  // namespace heliaris
