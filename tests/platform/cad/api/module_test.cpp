// The host loads a module as a shared library and drives it through acrxEntryPoint.
#include "host_fixture.h"

namespace {

class Modules : public HostTest {
  protected:
    Modules() {
        std::string error;
        loaded_ = host_.loadModule(TEST_MODULE_PATH, error);
        EXPECT_TRUE(loaded_) << error;
    }

    // "loads unloads destroyed" as the module counts them.
    std::string counts() {
        const AcResBufPtr args(acutBuildList(RTSTR, "hxcounts", RTNONE));
        resbuf* result = nullptr;
        EXPECT_EQ(acedInvoke(args.get(), &result), RTNORM);
        const AcResBufPtr owned(result);
        return result && result->restype == RTSTR ? result->resval.rstring : "";
    }

    bool loaded_ = false;
};

TEST_F(Modules, InitGreetsAndDefinesForEveryDrawing) {
    ASSERT_TRUE(loaded_);
    EXPECT_NE(transcript().find("*** Testmodul geladen ***"), std::string::npos);
    EXPECT_EQ(counts(), "1 0 0");
    session_.newDrawing();  // a second drawing gets its own definitions
    EXPECT_EQ(counts(), "2 0 0");
    EXPECT_EQ(acDocManagerPtr()->documentCount(), 2);
    EXPECT_EQ(curDoc()->database(), &db());
    EXPECT_EQ(acdbHostApplicationServices()->workingDatabase(), &db());
    EXPECT_STREQ(curDoc()->docTitle(), "Zeichnung2.dxf");
    session_.documents().close(*session_.document());
    EXPECT_EQ(counts(), "2 1 1");
    std::string error;
    EXPECT_FALSE(host_.loadModule(TEST_MODULE_PATH, error));  // already loaded
    EXPECT_FALSE(host_.loadModule("/nonexistent/none.arx", error));
    EXPECT_NE(error.find("kann nicht geladen werden"), std::string::npos);
}

TEST_F(Modules, InvokeByNameWithArgumentsAndResult) {
    const AcResBufPtr args(acutBuildList(RTSTR, "HXECHO", RTSTR, "heliaris.ini", RTNONE));
    resbuf* result = nullptr;
    ASSERT_EQ(acedInvoke(args.get(), &result), RTNORM);
    const AcResBufPtr owned(result);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->restype, RTSTR);
    EXPECT_STREQ(result->resval.rstring, "HELIARIS.INI");
    // A function that fails, a missing argument and an unknown function are errors.
    const AcResBufPtr fail(acutBuildList(RTSTR, "hxfail", RTNONE));
    EXPECT_EQ(acedInvoke(fail.get(), &result), RTERROR);
    const AcResBufPtr noArg(acutBuildList(RTSTR, "hxecho", RTNONE));
    EXPECT_EQ(acedInvoke(noArg.get(), &result), RTERROR);
    const AcResBufPtr unknown(acutBuildList(RTSTR, "qent_GetUserIniFile", RTNONE));
    EXPECT_EQ(acedInvoke(unknown.get(), &result), RTERROR);
    EXPECT_EQ(result, nullptr);
    EXPECT_EQ(acedGetFunCode(), RTERROR);  // outside an invocation
}

TEST_F(Modules, TypedCommandNameRunsTheFunctionAndCanBeUndone) {
    script("hxpline\nU\nHxPline\n");
    session_.commands().commandLoop();
    EXPECT_EQ(db().modelSpace()->entityIds().size(), 1u);
    EXPECT_NE(transcript().find("HXPLINE: 5100"), std::string::npos);
    EXPECT_FALSE(run_.failed());
}

TEST_F(Modules, UnloadRemovesTheFunctions) {
    host_.shutdown();
    EXPECT_EQ(host_.moduleCount(), 0u);
    session_.newDrawing();
    const AcResBufPtr args(acutBuildList(RTSTR, "hxecho", RTSTR, "x", RTNONE));
    resbuf* result = nullptr;
    EXPECT_EQ(acedInvoke(args.get(), &result), RTERROR);
}

}  // namespace
