// The function table and message dispatch, loaded into the host as a module: both names of every
// command reach the handler and store the command name per drawing; codes outside the table are
// refused; every drawing keeps its own record.
#include "heliaris/host/command_table.h"
#include "host_session.h"

using namespace heliaris::host;

namespace {

class Dispatch : public HostSession {
  protected:
    Dispatch() { load(HX_PROBE_MODULE); }
    std::string probe() {
        const AcResBufPtr args(acutBuildList(RTSTR, "hxprobe", RTNONE));
        resbuf* result = nullptr;
        EXPECT_EQ(acedInvoke(args.get(), &result), RTNORM);
        const AcResBufPtr owned(result);
        return result && result->restype == RTSTR ? result->resval.rstring : "";
    }
    // The handler runs the dispatch counted as success and as error so far (the module stays
    // in the process between tests, so the counts go on).
    std::pair<int, int> counts() {
        const std::string r = probe();
        const std::size_t ok = r.find("|ok="), err = r.find("|err=");
        return {std::stoi(r.substr(ok + 4)), std::stoi(r.substr(err + 5))};
    }
};

TEST_F(Dispatch, LoadGreetsAndStoresTheFirstCommand) {
    EXPECT_TRUE(contains(transcript(), "*** Heliaris geladen! ***\n"));
    EXPECT_TRUE(probe().starts_with("|records=1|current=Qent_Solbil|"));
}

TEST_F(Dispatch, BothNamesOfEveryCommandReachTheirHandler) {
    const auto [ok, err] = counts();
    for (int code = 0; code < static_cast<int>(kFunctionNames.size()); ++code) {
        const std::string name = kFunctionNames[code];
        const bool isCommand = name.starts_with("C:");
        const std::string bare = isCommand ? name.substr(2) : name;
        // A command is typed by its name; a function is called as "(name)".
        type(isCommand ? bare + "\n" : "(" + bare + ")\n");
        const std::string seen = probe();
        EXPECT_TRUE(seen.starts_with(std::to_string(code / 2) + ":" + bare + " |"))
            << name << " -> " << seen;
        EXPECT_TRUE(contains(seen, "|current=" + bare + "|")) << seen;
    }
    // Only the main command's handler answers RTNORM; the others count as errors.
    EXPECT_EQ(counts(), std::make_pair(ok + 2, err + 2 * (kCommandCount - 1)));
}

TEST_F(Dispatch, CodesOutsideTheTableRunNoHandler) {
    type("(Qent_Solbil_Info)\n");
    const auto before = counts();
    type("(hxbad)\n(hxneg)\n");
    EXPECT_TRUE(probe().starts_with("|records=1|current=Qent_Solbil_Info|"));
    EXPECT_EQ(counts(), before);
}

TEST_F(Dispatch, EveryDrawingKeepsItsOwnRecord) {
    cad::editor::Document& first = doc();
    type("Qent_Solbil_Legende\n");
    session_.newDrawing();  // defines the functions there and stores the first command
    cad::editor::Document& second = doc();
    EXPECT_TRUE(contains(probe(), "|records=2|current=Qent_Solbil|"));
    type("(QENT_SolBil_Zeigen)\n");
    session_.documents().activate(first);
    EXPECT_TRUE(contains(probe(), "|records=2|current=Qent_Solbil_Legende|"));
    session_.documents().activate(second);
    EXPECT_TRUE(contains(probe(), "|records=2|current=QENT_SolBil_Zeigen|"));
    session_.documents().close(second);
    ASSERT_EQ(&doc(), &first);
    EXPECT_TRUE(contains(probe(), "|records=1|current=Qent_Solbil_Legende|"));
}

TEST_F(Dispatch, ShutdownLeavesNoFunctionBehind) {
    host_.shutdown();
    session_.newDrawing();
    for (const char* name : {"C:Qent_Solbil", "Qent_Solbil_Hilfe", "hxprobe"}) {
        const AcResBufPtr args(acutBuildList(RTSTR, name, RTNONE));
        resbuf* result = nullptr;
        EXPECT_EQ(acedInvoke(args.get(), &result), RTERROR) << name;
    }
}

}  // namespace
