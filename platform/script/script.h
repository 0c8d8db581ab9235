#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// A script: the lines a user would type, read one after the other by whoever asks (the command
// line, a prompt, a dialog). Lines whose first non-blank character is ';' are comments and are
// skipped; an empty line is an answer of its own (Enter).
namespace cad::script {

struct Line {
    int number = 0;    // 1-based line number in the file
    std::string text;  // without the line end; blanks at the end removed
};

class Script {
  public:
    Script() = default;
    // Reads a UTF-8 text file; on failure returns nothing and sets `error` (German).
    static std::optional<Script> load(const std::filesystem::path& path, std::string& error);
    static Script fromText(const std::string& text, std::string name = "Skript");

    const std::string& name() const { return name_; }
    bool atEnd() const { return next_ >= lines_.size(); }
    // The next line, or null at the end.
    const Line* peek() const { return atEnd() ? nullptr : &lines_[next_]; }
    // Takes the next line; call only when not atEnd().
    const Line& take() { return lines_[next_++]; }
    // The number of the line taken last (0 before the first).
    int lastLineNumber() const { return next_ == 0 ? 0 : lines_[next_ - 1].number; }

    // A front-end action line ("@click OK", "@answer yes", ...).
    static bool isAction(const Line& line);

  private:
    std::string name_;
    std::vector<Line> lines_;
    std::size_t next_ = 0;
};

// A scripted run: the script every front end reads from, and whether the run has failed. The
// first failure stops the run: from then on every prompt and dialog ends as if cancelled, and
// the host program reports the failure and exits without saving.
class Run {
  public:
    explicit Run(Script script) : script_(std::move(script)) {}
    Script& script() { return script_; }
    bool failed() const { return !failure_.empty(); }
    // The message of the first failure ("Skriptfehler in Zeile 12: ...").
    const std::string& failure() const { return failure_; }
    // Records a failure at a script line (0: the line taken last); the first one counts.
    void fail(const std::string& what, int line = 0);

  private:
    Script script_;
    std::string failure_;
};

// "Skriptfehler in Zeile 12: <what>" — the text with which a run that cannot go on stops.
std::string errorMessage(int line, const std::string& what);

}  // namespace cad::script
