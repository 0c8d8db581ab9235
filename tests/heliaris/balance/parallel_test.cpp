// Surfaces computed on several threads: the saved drawing and the protocol are those of a run on
// one thread, byte for byte, and the user's break stops every thread.
#include <fstream>
#include <sstream>

#include "balance_fixture.h"
#include "heliaris/balance/surface_runner.h"
#include "heliaris/building/face_maker.h"
#include "platform/cad/dxf/drawing_io.h"

namespace {

using namespace heliaris;

std::string readBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The text without its line "Berechnungsdauer: ...", the one that depends on the clock.
std::string withoutRunTime(const std::string& text) {
    std::istringstream in(text);
    std::string out;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("Berechnungsdauer", 0) != 0)
            out += line + "\n";
    return out;
}

class ParallelTest : public BalanceTest {
  protected:
    // Three gable houses in a row from south to north, the middle one taller: every roof and
    // wall shades another one during the day.
    void settlement() {
        for (int i = 0; i < 3; ++i) {
            building::Gebaeude g;
            g.laenge = 10;
            g.breite = 8;
            g.traufe = i == 1 ? 6 : 3;
            g.first = i == 1 ? 9 : 6;
            g.einfuegepunkt = AcGePoint3d(3.0 * i, 14.0 * i, 0);
            ASSERT_EQ(building::makeBuilding(g, false).facesMade, 8);
        }
    }
    void summerDayInBerlin() {
        ort = {"Berlin", 13.4, 52.5};
        zeit.BeginnTag = zeit.EndeTag = 21;
        zeit.BeginnMonat = zeit.EndeMonat = 6;
        zeit.BeginnStunde = 4;
        zeit.EndeStunde = 19;
        zeit.Intervall = 20;
        zeit.Bilanztoleranz = 0.5;
    }
    // Every face of the current drawing's roofs and walls.
    AcDbObjectIdArray faces() {
        AcDbObjectIdArray all;
        for (const char* layer : {building::kDachLayer, building::kWandLayer})
            for (AcDbObjectId id : onLayer(layer))
                all.append(id);
        return all;
    }
    // Opens the scene, balances it with that many threads and saves it; the saved bytes and the
    // protocol's text.
    std::pair<std::string, std::string> balanced(const std::filesystem::path& scene, int threads) {
        session_.files().load = [](const std::filesystem::path& path, std::string& error) {
            cad::dxf::LoadResult r = cad::dxf::loadDrawing(path);
            if (!r.ok())
                error = r.errorMessage();
            return std::move(r.db);
        };
        std::string error;
        EXPECT_NE(session_.openDrawing(scene, error), nullptr) << error;
        rechner.Threads = threads;
        const std::filesystem::path protocol =
            temp_.path / ("protokoll-" + std::to_string(threads) + ".hxj");
        const std::filesystem::path out =
            temp_.path / ("bilanz-" + std::to_string(threads) + ".dxf");
        balance::BilanzStatistik stats;
        EXPECT_TRUE(runBalance(faces(), "@file " + protocol.string() + "\n@answer yes\n", &stats));
        EXPECT_EQ(stats.threads, threads);
        EXPECT_GT(stats.regions, 16);
        const cad::dxf::WriteResult w = cad::dxf::saveDrawing(*db(), out);
        EXPECT_TRUE(w.ok) << w.message;
        return {readBytes(out), withoutRunTime(readBytes(protocol))};
    }
};

TEST_F(ParallelTest, AnyThreadCountSavesTheSameDrawingAndProtocol) {
    summerDayInBerlin();
    protokoll.Schreiben = true;
    protokoll.Fragen = true;
    settlement();
    const std::filesystem::path scene = temp_.path / "siedlung.dxf";
    ASSERT_TRUE(cad::dxf::saveDrawing(*db(), scene).ok);

    const auto one = balanced(scene, 1);
    ASSERT_GT(one.first.size(), 10000u);
    ASSERT_NE(one.second.find("lfde Nr.= 24"), std::string::npos) << "a block per surface";
    for (const int threads : {2, 3, 8}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        const auto many = balanced(scene, threads);
        EXPECT_TRUE(many.first == one.first) << "the saved drawings differ";
        EXPECT_EQ(many.second, one.second);
    }
}

// Answers the user-break poll with a break once the run has polled this often.
class BreakAfter : public cad::editor::FrontEnd {
  public:
    BreakAfter(cad::editor::FrontEnd& inner, int polls) : inner_(inner), left_(polls) {}
    void print(std::string_view text) override { inner_.print(text); }
    void alert(std::string_view text) override { inner_.alert(text); }
    cad::editor::Reply read(std::string_view prompt, bool atCommand) override {
        return inner_.read(prompt, atCommand);
    }
    bool rejected(const std::string& message) override { return inner_.rejected(message); }
    bool userBreak() override { return --left_ < 0; }
    void progressStart(std::string_view label) override { inner_.progressStart(label); }
    void progressPosition(int percent) override { inner_.progressPosition(percent); }
    void progressEnd() override { inner_.progressEnd(); }

  private:
    cad::editor::FrontEnd& inner_;
    int left_;
};

TEST_F(ParallelTest, ABreakStopsEveryThreadAndLeavesNoBalance) {
    summerDayInBerlin();
    zeit.Intervall = 10;
    settlement();
    rechner.Threads = 3;
    // Preparing polls once per face; the later breaks land while the threads compute.
    const int prepared = faces().length();
    for (const int polls : {0, 1, prepared + 1, prepared + 3}) {
        SCOPED_TRACE("break after " + std::to_string(polls) + " polls");
        BreakAfter breaker(fe_, polls);
        session_.setFrontEnd(&breaker);
        const bool completed = runBalance(faces());
        session_.setFrontEnd(&fe_);
        EXPECT_FALSE(completed);
        EXPECT_TRUE(onLayer("Bilanzen").empty());
        EXPECT_TRUE(contains(transcript(), "Abbruch durch Bediener!")) << transcript();
    }
}

// The runner hands the outcomes over in the surfaces' order whatever order they are computed in,
// and a refused outcome stops the others.
TEST(ThreadRunnerTest, OutcomesComeInOrderAndARefusalStops) {
    struct Quiet : balance::RunContext {
        bool userBreak() override { return false; }
        void notice(const std::string&) override {}
        void print(const std::string&) override {}
    } context;
    balance::ThreadRunner runner(4);
    const auto compute = [](std::size_t i, const balance::SurfaceWatch&) {
        // Later surfaces finish first.
        std::this_thread::sleep_for(std::chrono::milliseconds(i % 4 == 0 ? 8 : 1));
        balance::SurfaceOutcome o;
        o.direct = static_cast<double>(i);
        return o;
    };
    std::vector<double> taken;
    const auto take = [&](std::size_t i, balance::SurfaceOutcome&& o) {
        EXPECT_EQ(static_cast<double>(i), o.direct);
        taken.push_back(o.direct);
        return true;
    };
    EXPECT_EQ(runner.run(40, compute, take, context), balance::RunEnd::completed);
    ASSERT_EQ(taken.size(), 40u);
    EXPECT_TRUE(std::is_sorted(taken.begin(), taken.end()));

    taken.clear();
    const auto refuse = [&](std::size_t i, balance::SurfaceOutcome&&) {
        taken.push_back(static_cast<double>(i));
        return i < 5;
    };
    EXPECT_EQ(runner.run(40, compute, refuse, context), balance::RunEnd::refused);
    EXPECT_EQ(taken.size(), 6u);
}

TEST(ThreadRunnerTest, AFailureOnAComputingThreadReachesTheCaller) {
    struct Quiet : balance::RunContext {
        bool userBreak() override { return false; }
        void notice(const std::string&) override {}
        void print(const std::string&) override {}
    } context;
    balance::ThreadRunner runner(3);
    const auto compute = [](std::size_t i, const balance::SurfaceWatch&) {
        if (i == 7)
            throw std::runtime_error("kaputt");
        return balance::SurfaceOutcome{};
    };
    const auto take = [](std::size_t, balance::SurfaceOutcome&&) { return true; };
    EXPECT_THROW(runner.run(20, compute, take, context), std::runtime_error);
}

}  // namespace
