#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

// Runs tests/platform/cad/dxf/ezdxf_tool.py with Debian's /usr/bin/python3, which has ezdxf.
namespace dxftest {

struct ToolRun {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

// True when /usr/bin/python3 can import ezdxf (checked once per test program).
bool ezdxfAvailable();

// Runs a shell command; its exit code and what it printed on stdout and stderr.
ToolRun runCommand(const std::string& command);

// Runs the tool with `args` ("audit", "file.dxf" ...).
ToolRun runTool(const std::vector<std::string>& args);

// A fresh folder for the files of the running test, removed by the destructor.
class ScratchDir {
  public:
    ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    ~ScratchDir();
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// Writes `bytes` to `path` as they are.
void writeBytes(const std::filesystem::path& path, const std::string& bytes);
std::string readBytes(const std::filesystem::path& path);

}  // namespace dxftest

// Skips the test when ezdxf cannot be imported (scripts/setup.sh installs python3-ezdxf).
#define HELIARIS_REQUIRE_EZDXF()                                                   \
    do {                                                                           \
        if (!dxftest::ezdxfAvailable()) {                                          \
            GTEST_SKIP() << "python3-ezdxf is not importable by /usr/bin/python3"; \
        }                                                                          \
    } while (false)
