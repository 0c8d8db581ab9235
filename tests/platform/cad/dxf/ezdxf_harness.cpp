#include "tests/platform/cad/dxf/ezdxf_harness.h"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace dxftest {
namespace {

constexpr const char* kPython = "/usr/bin/python3";

std::string shellQuote(const std::string& s) {
    std::string quoted = "'";
    for (const char c : s) {
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted.push_back(c);
        }
    }
    return quoted + "'";
}

std::filesystem::path toolPath() {
    return std::filesystem::path(HELIARIS_SOURCE_DIR) / "tests/platform/cad/dxf/ezdxf_tool.py";
}

}  // namespace

ToolRun runCommand(const std::string& command) {
    ToolRun run;
    std::FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        run.output = "popen failed";
        return run;
    }
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        run.output.append(buffer.data(), n);
    }
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

bool ezdxfAvailable() {
    static const bool available = [] {
        if (::access(kPython, X_OK) != 0) {
            return false;
        }
        return runCommand(std::string(kPython) + " -c 'import ezdxf'").exitCode == 0;
    }();
    return available;
}

ToolRun runTool(const std::vector<std::string>& args) {
    std::string command = std::string(kPython) + " " + shellQuote(toolPath().string());
    for (const std::string& arg : args) {
        command += " " + shellQuote(arg);
    }
    return runCommand(command);
}

ScratchDir::ScratchDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "heliaris-dxf-" + std::to_string(::getpid());
    if (info != nullptr) {
        name += std::string("-") + info->test_suite_name() + "-" + info->name();
    }
    for (char& c : name) {
        if (c == '/') {
            c = '_';
        }
    }
    path_ = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

std::string readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace dxftest
