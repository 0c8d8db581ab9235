#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

// Running one of the programs as a user would, through the shell.
namespace app_test {

struct Outcome {
    int exitCode = -1;
    std::string transcript;
};

// Runs the command line; what it printed (as the command line redirects it) and its exit status
// (-1 when it could not start or did not exit).
inline Outcome runProgram(const std::string& command) {
    Outcome out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return out;
    std::array<char, 4096> buf;
    std::size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0)
        out.transcript.append(buf.data(), n);
    const int status = pclose(pipe);
    out.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

}  // namespace app_test
