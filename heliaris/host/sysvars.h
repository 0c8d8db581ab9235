#pragma once

#include <optional>
#include <string>

// Typed access to the host's system variables. The getters never fail towards the caller: they
// print their warning and hand back -1 or the empty text.
namespace heliaris::host {

// Sets an integer variable; on failure the warning names the variable and the value.
void setIntVar(const char* name, int value);
// The value of an integer variable, or -1 with a warning.
int getIntVar(const char* name);
// The value of a text variable shorter than 255 characters, or the empty text with a warning.
std::string getTextVar(const char* name);

// Without messages, for the guard: the value when the host answers with that type.
std::optional<int> readIntVar(const char* name);
std::optional<double> readRealVar(const char* name);
bool writeIntVar(const char* name, int value);
bool writeRealVar(const char* name, double value);

}  // namespace heliaris::host
