#pragma once

// The commands that take a balance out of the drawing: the tables for spreadsheets, the sun path
// diagram and the PDF report. Each takes its file from the function's first argument when it is
// called as a function with a text, otherwise it asks on the command line; it returns T to the
// caller when the file was written, nil otherwise.
namespace heliaris::output {

void exportBalanceCommand();
void sunPathCommand();
void reportCommand();

}  // namespace heliaris::output
