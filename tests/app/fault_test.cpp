// The host program under faults: killed in the middle of a save, and writing into a folder it
// may not write. A drawing on disk is always the old one or the whole new one, no temporary file
// outlives the next write into its folder, and a script that could not write ends non-zero.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/cad/core/curves.h"
#include "platform/cad/dxf/drawing_io.h"
#include "platform/text/file_io.h"
#include "tests/app/run_program.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<fs::path> temporariesIn(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(".tmp-") != std::string::npos)
            found.push_back(e.path());
    return found;
}

void writeFaces(const fs::path& path, int count) {
    AcDbDatabase db;
    for (int i = 0; i < count; ++i) {
        const double x = i % 200, y = i / 200;
        db.modelSpace()->appendAcDbEntity(
            std::make_unique<AcDbFace>(AcGePoint3d(x, y, 0), AcGePoint3d(x + 1, y, 0),
                                       AcGePoint3d(x + 1, y + 1, 0.5), AcGePoint3d(x, y + 1, 0.5)));
    }
    ASSERT_TRUE(cad::dxf::saveDrawing(db, path).ok);
}

std::size_t modelSpaceCount(const fs::path& path) {
    const cad::dxf::LoadResult r = cad::dxf::loadDrawing(path);
    return r.ok() ? r.db->modelSpace()->entityIds().size() : 0;
}

class FaultTest : public ::testing::Test {
  protected:
    FaultTest() {
        dir_ = fs::temp_directory_path() /
               ("heliaris_fault_test_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The host may run as another user (below): the folder is open to it, and the host
        // makes its settings folder itself (seeded with the default settings).
        fs::create_directories(dir_);
        fs::permissions(dir_, fs::perms::all);
    }
    ~FaultTest() override {
        std::error_code ec;
        for (const auto& e : fs::recursive_directory_iterator(dir_, ec))
            if (e.is_directory(ec))
                fs::permissions(e.path(), fs::perms::all, ec);
        fs::remove_all(dir_, ec);
    }

    // Starts the host on a drawing with a script; stdout and stderr go to `log`.
    pid_t start(const std::string& script, const fs::path& drawing, const fs::path& log) {
        const fs::path file = dir_ / "run.scr";
        std::ofstream(file) << script;
        std::vector<std::string> args = {HOST_PROGRAM, "--home",      (dir_ / "home").string(),
                                         "--script",   file.string(), drawing.string()};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = -1;
        EXPECT_EQ(posix_spawn(&pid, HOST_PROGRAM, &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }
    static int exitCode(pid_t pid) {
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // The host run to its end as a user who may not write where root may: as root the run
    // takes the identity of "nobody", so that read-only folders bind it as they bind a user.
    using Outcome = app_test::Outcome;
    Outcome runAsUser(const std::string& script, const fs::path& drawing) {
        const fs::path file = dir_ / "run.scr";
        std::ofstream(file) << script;
        fs::permissions(file,
                        fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
        std::string cmd = std::string(HOST_PROGRAM) + " --home " + (dir_ / "home").string() +
                          " --script " + file.string() + " " + drawing.string() + " 2>&1";
        if (::geteuid() == 0)
            cmd = "setpriv --reuid=65534 --regid=65534 --clear-groups " + cmd;
        return app_test::runProgram("cd " + dir_.string() + " && " + cmd);
    }

    fs::path dir_;
};

// SIGKILL at random moments of saving a large drawing over an older one: the file is the old one
// or the whole new one, and the next write into the folder leaves no temporary file.
TEST_F(FaultTest, KilledSaveLeavesTheOldOrTheWholeNewDrawing) {
    constexpr int kFaces = 20000;
    const fs::path big = dir_ / "gross.dxf";
    writeFaces(big, kFaces);
    const fs::path target = dir_ / "ziel.dxf";
    writeFaces(dir_ / "alt.dxf", 3);
    const std::string old = readAll(dir_ / "alt.dxf");
    const std::string script = "SAVEAS\n" + target.string() + "\n";

    // How long a whole run takes here.
    const auto t0 = std::chrono::steady_clock::now();
    ASSERT_EQ(exitCode(start(script, big, dir_ / "voll.log")), 0) << readAll(dir_ / "voll.log");
    const double whole =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    ASSERT_EQ(modelSpaceCount(target), static_cast<std::size_t>(kFaces));

    std::mt19937 random(12345);
    std::uniform_real_distribution<double> when(0.3 * whole, 1.1 * whole);
    int oldSeen = 0, newSeen = 0;
    for (int trial = 0; trial < 6; ++trial) {
        std::ofstream(target, std::ios::binary) << old;
        const pid_t pid = start(script, big, dir_ / "lauf.log");
        std::this_thread::sleep_for(std::chrono::duration<double>(when(random)));
        kill(pid, SIGKILL);
        exitCode(pid);
        const std::string now = readAll(target);
        if (now == old) {
            ++oldSeen;
        } else {
            EXPECT_EQ(modelSpaceCount(target), static_cast<std::size_t>(kFaces)) << trial;
            ++newSeen;
        }
    }
    EXPECT_EQ(oldSeen + newSeen, 6);
    // Whatever the kills left behind goes with the next write into the folder.
    ASSERT_TRUE(text::writeFileAtomically(dir_ / "danach.txt", "x").ok);
    EXPECT_TRUE(temporariesIn(dir_).empty());
}

// The settings file, the report file and the protocol, each written again and again by a program
// killed at a random moment: every file is one whole version, and the next write into the folder
// leaves no temporary file.
TEST_F(FaultTest, KilledWritersLeaveWholeFiles) {
    std::mt19937 random(4711);
    std::uniform_int_distribution<int> when(100, 1200);
    // Lines of a text without its line ends (CR LF or LF).
    auto lines = [](const std::string& text) {
        std::vector<std::string> out;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            out.push_back(line);
        }
        return out;
    };
    // A whole version: the same round on every line, ended by "ENDE <round>".
    auto wholeVersions = [&](const std::vector<std::string>& all, const std::string& prefix) {
        int blocks = 0;
        std::size_t at = 0;
        while (at < all.size()) {
            const std::size_t end = at + 3000;
            if (end >= all.size() || all[end].rfind("ENDE ", 0) != 0)
                return -1;
            const std::string round = all[end].substr(5);
            for (std::size_t i = at; i < end; ++i)
                if (all[i] != prefix + round)
                    return -1;
            ++blocks;
            at = end + 1;
        }
        return blocks;
    };
    for (const char* mode : {"ini", "report", "protocol"}) {
        const fs::path folder = dir_ / mode;
        fs::create_directories(folder);
        for (int trial = 0; trial < 3; ++trial) {
            SCOPED_TRACE(std::string(mode) + " trial " + std::to_string(trial));
            std::vector<std::string> args = {FAULT_WRITER, mode, folder.string()};
            std::vector<char*> argv;
            for (std::string& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            pid_t pid = -1;
            ASSERT_EQ(posix_spawn(&pid, FAULT_WRITER, nullptr, nullptr, argv.data(), environ), 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(when(random)));
            kill(pid, SIGKILL);
            int status = 0;
            waitpid(pid, &status, 0);
            ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself";
            if (std::string(mode) == "ini") {
                const std::vector<std::string> all = lines(readAll(folder / "Heliaris.ini"));
                if (all.empty())
                    continue;  // killed before the first version was complete: the empty file
                ASSERT_EQ(all.size(), 3002u);  // header, the keys, "Ende"
                const std::string round = all.back().substr(5);
                for (std::size_t i = 1; i + 1 < all.size(); ++i)
                    ASSERT_EQ(all[i].substr(all[i].find('=') + 1), "Fassung " + round) << i;
            } else if (std::string(mode) == "report") {
                if (fs::exists(folder / "bericht.txt")) {
                    EXPECT_GE(wholeVersions(lines(readAll(folder / "bericht.txt")),
                                            "Fl\xE4"
                                            "che Fassung "),
                              1);
                }
            } else {
                for (const auto& e : fs::directory_iterator(folder))
                    if (e.path().extension() == ".hxj") {
                        EXPECT_EQ(
                            wholeVersions(lines(readAll(e.path())), "Protokollzeile Fassung "), 1)
                            << e.path();
                    }
            }
        }
        ASSERT_TRUE(text::writeFileAtomically(folder / "danach.txt", "x").ok);
        EXPECT_TRUE(temporariesIn(folder).empty()) << mode;
    }
}

// Every writer of the host and the module, into a folder that may not be written: a clear
// message, a non-zero exit of the script, and the files that were there unchanged.
TEST_F(FaultTest, ReadOnlyFolderStopsTheScriptAndKeepsTheFiles) {
    const fs::path locked = dir_ / "gesperrt";
    fs::create_directories(locked);
    writeFaces(locked / "plan.dxf", 2);
    const std::string before = readAll(locked / "plan.dxf");
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read |
                                fs::perms::others_exec);
    // The example drawing beside it, for a balance whose protocol goes into the same folder.
    fs::permissions(locked, fs::perms::all);
    fs::copy_file(fs::path(HELIARIS_SOURCE_DIR) / "examples" / "siedlung.dxf",
                  locked / "siedlung.dxf");
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read |
                                fs::perms::others_exec);
    std::string balance;
    {
        std::ifstream in(fs::path(HELIARIS_SOURCE_DIR) / "examples" / "siedlung.scr");
        std::ostringstream text;
        text << in.rdbuf();
        balance = text.str();
    }
    struct Case {
        const char* name;
        fs::path drawing;
        std::string script;
        const char* message;
    };
    const Case cases[] = {
        {"save", locked / "plan.dxf", "QSAVE\n", "Zeichnung kann nicht gesichert werden"},
        {"save as", locked / "plan.dxf", "SAVEAS\n" + (locked / "neu.dxf").string() + "\n",
         "Zeichnung kann nicht gesichert werden"},
        {"protocol", locked / "siedlung.dxf", balance, "schlug fehl!"},
    };
    for (const Case& c : cases) {
        const Outcome o = runAsUser(c.script + "_pline\n0,0\n1,0\n\n", c.drawing);
        EXPECT_NE(o.exitCode, 0) << c.name << "\n" << o.transcript;
        EXPECT_NE(o.transcript.find(c.message), std::string::npos) << c.name << "\n"
                                                                   << o.transcript;
        EXPECT_NE(o.transcript.find("Skriptfehler in Zeile"), std::string::npos) << o.transcript;
        EXPECT_EQ(o.transcript.find("Startpunkt angeben"), std::string::npos) << o.transcript;
        EXPECT_EQ(readAll(locked / "plan.dxf"), before) << c.name;
        EXPECT_FALSE(fs::exists(locked / "neu.dxf")) << c.name;
        EXPECT_TRUE(temporariesIn(locked).empty()) << c.name;
        for (const auto& e : fs::directory_iterator(locked))
            EXPECT_NE(e.path().extension(), ".hxj") << c.name;
    }

    // The settings: a balance in a free folder whose settings folder is locked, with a setting
    // the dialog changes (only "Dachflächen" is chosen by layer).
    const fs::path free = dir_ / "frei";
    fs::create_directories(free);
    fs::permissions(free, fs::perms::all);
    fs::copy_file(locked / "siedlung.dxf", free / "siedlung.dxf");
    const fs::path ini = dir_ / "home" / "Heliaris.ini";
    ASSERT_TRUE(fs::exists(ini)) << "made by the runs above";
    std::string settings = readAll(ini);
    const std::size_t at = settings.find("nachLayer=1");
    ASSERT_NE(at, std::string::npos) << settings;
    settings.replace(at, 11, "nachLayer=0");
    std::ofstream(ini, std::ios::binary) << settings;
    fs::permissions(dir_ / "home", fs::perms::owner_read | fs::perms::owner_exec |
                                       fs::perms::group_read | fs::perms::group_exec |
                                       fs::perms::others_read | fs::perms::others_exec);
    const Outcome o = runAsUser(balance, free / "siedlung.dxf");
    EXPECT_NE(o.exitCode, 0) << o.transcript;
    EXPECT_NE(o.transcript.find("Die Einstellungen konnten nicht in der Datei"), std::string::npos)
        << o.transcript;
    EXPECT_EQ(readAll(ini), settings);
    EXPECT_TRUE(temporariesIn(dir_ / "home").empty());
}

}  // namespace
