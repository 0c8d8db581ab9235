// heliaris-balance as a user runs it: the same drawing from one thread, several threads and
// several MPI processes, byte for byte; what the command line and bad input get.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "batch_options.h"
#include "tests/app/run_program.h"

namespace {

namespace fs = std::filesystem;

using app_test::Outcome;

std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The protocol without its line of the run time, the one that depends on the clock.
std::string withoutRunTime(const std::string& text) {
    std::istringstream in(text);
    std::string out;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("Berechnungsdauer", 0) != 0)
            out += line + "\n";
    return out;
}

// Spring and summer in Berlin, a computed day a month, sunrise to sunset every half hour.
constexpr const char* kSettings =
    "[BerechnungsBeginn]\nTag=1\nMonat=3\nStunde=6\nMinute=0\n"
    "[BerechnungsEnde]\nTag=30\nMonat=9\nStunde=20\nMinute=0\n"
    "[Zeit]\nBerechnungszeitraum=2\nTageszeitraum=0\nZone=9\nSommerzeit=1\nBerechnungGenau=1\n"
    "Restzeit=5\n"
    "[Intervalle]\nBerechnung=30\nTage=30\nBilanztoleranz=1\n"
    "[Ortsdaten]\nOrt=Berlin\nLaenge=13.405\nBreite=52.52\n"
    "[Wetterdialog]\nWolken=2\nTruebungsfaktor=0.15\nPosTF=0\nWolkenBeiSonne=1\n";

class BatchBalance : public ::testing::Test {
  protected:
    BatchBalance() {
        dir_ = fs::temp_directory_path() /
               ("heliaris_batch_test_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        std::ofstream(dir_ / "sommer.hxp") << kSettings;
        drawing_ = fs::path(HELIARIS_SOURCE_DIR) / "examples" / "siedlung.dxf";
    }
    ~BatchBalance() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    Outcome run(const std::string& args, const std::string& launcher = "") {
        // Open MPI keeps allocations of its own until the process ends, which the sanitizer
        // build's leak check would report (with stacks too short to suppress): the batch
        // program runs without that check. The driver's memory is leak-checked by the test
        // programs that run it in-process.
        const std::string cmd = "cd " + dir_.string() +
                                " && ASAN_OPTIONS=\"${ASAN_OPTIONS}:detect_leaks=0\" " + launcher +
                                " " + BATCH_PROGRAM + " " + args + " 2>&1";
        return app_test::runProgram(cmd);
    }
    // The roofs and walls of the example with the summer settings, into NAME.dxf / NAME.hxj.
    std::string balanceArgs(const std::string& name, const std::string& layer) {
        return "'" + drawing_.string() + "' --settings sommer.hxp --layer '" + layer + "' --out " +
               name + ".dxf --protocol " + name + ".hxj";
    }
    fs::path dir_;
    fs::path drawing_;
};

TEST_F(BatchBalance, OneThreadAndManyThreadsSaveTheSameBytes) {
    for (const char* layer : {"Dachflächen", "Wände"}) {
        SCOPED_TRACE(layer);
        const Outcome one = run(balanceArgs("eins", layer) + " --threads 1");
        ASSERT_EQ(one.exitCode, 0) << one.transcript;
        EXPECT_NE(one.transcript.find("1 Threads"), std::string::npos) << one.transcript;
        const std::string drawing = readBytes(dir_ / "eins.dxf");
        ASSERT_GT(drawing.size(), 100000u);
        const std::string protocol = withoutRunTime(readBytes(dir_ / "eins.hxj"));
        ASSERT_NE(protocol.find("lfde Nr.= 4"), std::string::npos);
        for (const char* threads : {"2", "5"}) {
            const Outcome many = run(balanceArgs("viele", layer) + " --threads " + threads);
            ASSERT_EQ(many.exitCode, 0) << many.transcript;
            EXPECT_TRUE(readBytes(dir_ / "viele.dxf") == drawing) << threads << " threads";
            EXPECT_EQ(withoutRunTime(readBytes(dir_ / "viele.hxj")), protocol);
        }
    }
}

#ifdef HELIARIS_MPIEXEC
TEST_F(BatchBalance, MpiRanksSaveTheBytesOfOneProcess) {
    const Outcome one = run(balanceArgs("eins", "Dachflächen") + " --threads 1 --csv eins.csv");
    ASSERT_EQ(one.exitCode, 0) << one.transcript;
    const std::string drawing = readBytes(dir_ / "eins.dxf");
    const std::string protocol = withoutRunTime(readBytes(dir_ / "eins.hxj"));
    const std::string table = readBytes(dir_ / "eins_regionen.csv");
    ASSERT_FALSE(table.empty());
    // As root Open MPI wants to be told that this is meant.
    const std::string asRoot =
        ::geteuid() == 0 ? "OMPI_ALLOW_RUN_AS_ROOT=1 OMPI_ALLOW_RUN_AS_ROOT_CONFIRM=1 " : "";
    for (const char* ranks : {"2", "3"}) {
        SCOPED_TRACE(std::string(ranks) + " ranks");
        const Outcome spread = run(balanceArgs("mpi", "Dachflächen") + " --csv mpi.csv",
                                   asRoot + HELIARIS_MPIEXEC + " --oversubscribe -np " + ranks);
        ASSERT_EQ(spread.exitCode, 0) << spread.transcript;
        EXPECT_NE(spread.transcript.find(std::string(ranks) + " Prozesse"), std::string::npos)
            << spread.transcript;
        EXPECT_TRUE(readBytes(dir_ / "mpi.dxf") == drawing);
        EXPECT_EQ(withoutRunTime(readBytes(dir_ / "mpi.hxj")), protocol);
        EXPECT_EQ(readBytes(dir_ / "mpi_regionen.csv"), table);
    }
}
#endif

TEST_F(BatchBalance, BadInputIsNamedAndNothingIsWritten) {
    std::string beyond = kSettings;
    beyond.replace(beyond.find("Breite=52.52"), 12, "Breite=95");
    std::ofstream(dir_ / "nacht.hxp") << beyond;
    std::ofstream(dir_ / "kaputt.dxf") << std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    const std::string d = "'" + drawing_.string() + "'";
    std::string placeless = kSettings;
    placeless.erase(placeless.find("[Ortsdaten]"));
    std::ofstream(dir_ / "ohne_ort.hxp") << placeless;
    struct Case {
        std::string args;
        std::string message;
    } cases[] = {
        {d + " --settings fehlt.hxp --layer Wände --out x.dxf", "fehlt.hxp"},
        {d + " --settings ohne_ort.hxp --layer Wände --out x.dxf", "keine Ortsdaten"},
        {d + " --settings " + d + " --layer Wände --out x.dxf", "keine Ortsdaten"},
        {"fehlt.dxf --settings sommer.hxp --layer Wände --out x.dxf", "fehlt.dxf"},
        {"kaputt.dxf --settings sommer.hxp --layer Wände --out x.dxf", "kann nicht geöffnet"},
        {d + " --settings sommer.hxp --layer Keiner --out x.dxf", "\"Keiner\""},
        {d + " --settings sommer.hxp --handles FFFFF --out x.dxf", "FFFFF"},
        {d + " --settings nacht.hxp --layer Wände --out x.dxf", "nicht ausgeführt"},
        {d + " --settings sommer.hxp --layer Wände --out /nirgends/x.dxf", "gespeichert"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const Outcome o = run(c.args);
        EXPECT_EQ(o.exitCode, 1) << o.transcript;
        EXPECT_NE(o.transcript.find(c.message), std::string::npos) << o.transcript;
        EXPECT_FALSE(fs::exists(dir_ / "x.dxf"));
        EXPECT_EQ(o.transcript.find("Bilanzierungsdauer"), std::string::npos) << o.transcript;
    }
}

TEST(BatchOptions, CommandLinesAndTheirRefusals) {
    struct Case {
        std::vector<std::string> args;
        std::string error;  // part of the refusal; empty: accepted
    } cases[] = {
        {{"a.dxf", "--settings", "s.hxp", "--layer", "Dach", "--out", "o.dxf"}, ""},
        {{"a.dxf", "--settings", "s.hxp", "--handles", "1A", "2B", "--out", "o.dxf", "--threads",
          "3", "--csv", "t.csv", "--protocol", "p.hxj"},
         ""},
        {{"--settings", "s.hxp", "--layer", "Dach", "--out", "o.dxf"}, "keine Zeichnung"},
        {{"a.dxf", "--layer", "Dach", "--out", "o.dxf"}, "--settings"},
        {{"a.dxf", "--settings", "s.hxp", "--layer", "Dach"}, "--out"},
        {{"a.dxf", "--settings", "s.hxp", "--out", "o.dxf"}, "entweder"},
        {{"a.dxf", "--settings", "s.hxp", "--layer", "D", "--handles", "1", "--out", "o"},
         "entweder"},
        {{"a.dxf", "--settings", "s.hxp", "--handles", "--out", "o.dxf"}, "--handles"},
        {{"a.dxf", "--settings", "--layer", "D", "--out", "o.dxf"}, "--settings"},
        {{"a.dxf", "b.dxf", "--settings", "s", "--layer", "D", "--out", "o"}, "b.dxf"},
        {{"a.dxf", "--settings", "s", "--layer", "D", "--out", "o", "--threads", "0"}, "1 bis"},
        {{"a.dxf", "--settings", "s", "--layer", "D", "--out", "o", "--threads", "2x"}, "2x"},
        {{"a.dxf", "--settings", "s", "--layer", "D", "--out", "o", "--schnell"}, "--schnell"},
    };
    for (const Case& c : cases) {
        const batch::ParsedOptions p = batch::parseOptions(c.args);
        if (c.error.empty()) {
            EXPECT_EQ(p.error, "") << c.args[0];
        } else {
            EXPECT_NE(p.error.find(c.error), std::string::npos) << p.error;
        }
    }
    const batch::ParsedOptions p = batch::parseOptions(cases[1].args);
    EXPECT_EQ(p.options.handles, (std::vector<std::string>{"1A", "2B"}));
    EXPECT_EQ(p.options.threads, 3);
    EXPECT_EQ(p.options.csv, "t.csv");
}

}  // namespace
