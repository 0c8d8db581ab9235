// The command line in a page: prompts with what they ask for, answers, Esc, the progress meter and
// the user's break, the view sent again when the drawing changed.
#include <gtest/gtest.h>

#include "platform/ui/win_types.h"
#include "platform/web/command_frontend.h"

namespace {

using cad::editor::Expect;
using cad::editor::Reply;

class WebCommandLine : public ::testing::Test {
  protected:
    WebCommandLine() {
        channel_.setSink(
            [this](const std::string& text) { sent_.push_back(web::Json::parse(text)); });
    }
    ~WebCommandLine() override { channel_.setSink(nullptr); }

    std::vector<web::Json> sentOf(const std::string& type) const {
        std::vector<web::Json> out;
        for (const web::Json& m : sent_)
            if (m["type"] == type)
                out.push_back(m);
        return out;
    }

    web::Channel channel_;
    web::Conversation talk_{channel_};
    web::CommandFrontEnd line_{talk_};
    std::vector<web::Json> sent_;  // written on the test's thread only (the sink runs there)
};

}  // namespace

TEST_F(WebCommandLine, PromptsSayWhatTheyAskFor) {
    channel_.deliver({{"type", "line"}, {"text", "#2A"}});
    line_.expect(Expect::Entity);
    Reply r = line_.read("\nObjekt wählen: ", false);
    EXPECT_EQ(r.kind, Reply::Kind::Text);
    EXPECT_EQ(r.text, "#2A");
    // The next prompt asks for text again unless told otherwise.
    channel_.deliver({{"type", "line"}, {"text", ""}});
    r = line_.read("\nName: ", false);
    EXPECT_EQ(r.text, "");
    channel_.deliver({{"type", "line"}, {"text", "LINIE"}});
    line_.read("\nBefehl: ", true);
    const std::vector<web::Json> prompts = sentOf("prompt");
    ASSERT_EQ(prompts.size(), 6u);  // each prompt, then "busy" once answered
    EXPECT_EQ(prompts[0]["kind"], "entity");
    EXPECT_EQ(prompts[0]["text"], "Objekt wählen: ");
    EXPECT_EQ(prompts[1]["kind"], "busy");
    EXPECT_EQ(prompts[2]["kind"], "text");
    EXPECT_EQ(prompts[4]["kind"], "command");
    // The history reads like a command line.
    std::string history;
    for (const web::Json& p : sentOf("print"))
        history += p["text"].get<std::string>();
    EXPECT_EQ(history, "Objekt wählen: #2A\nName: \nBefehl: LINIE\n");
}

TEST_F(WebCommandLine, WhatDoesNotFitIsRefusedAndEscCancels) {
    channel_.deliver({{"type", "action"}, {"window", 1}, {"verb", "click"}, {"control", 1}});
    channel_.deliver({{"type", "line"}, {"text", "zwei\nZeilen"}});
    channel_.deliver({{"type", "line"}, {"text", std::string(5000, 'x')}});
    channel_.deliver({{"type", "line"}, {"text", 7}});  // not a text: not taken for Enter
    channel_.deliver({{"type", "line"}});
    channel_.deliver({{"type", "cancel"}});
    const Reply esc = line_.read("\nPunkt: ", false);
    EXPECT_EQ(esc.kind, Reply::Kind::Cancel);
    EXPECT_EQ(sentOf("error").size(), 5u);
    channel_.close();
    EXPECT_EQ(line_.read("\nBefehl: ", true).kind, Reply::Kind::End);
    EXPECT_EQ(line_.read("\nPunkt: ", false).kind, Reply::Kind::Cancel);
    EXPECT_FALSE(line_.rejected("Ungültig"));
}

TEST_F(WebCommandLine, ProgressAndBreak) {
    line_.progressStart("Berechne");
    line_.progressPosition(10);
    line_.progressPosition(10);  // unchanged: nothing sent
    line_.progressPosition(250);
    EXPECT_FALSE(line_.userBreak());
    channel_.requestBreak();
    EXPECT_TRUE(line_.userBreak());
    EXPECT_FALSE(line_.userBreak());  // once
    line_.progressEnd();
    const std::vector<web::Json> progress = sentOf("progress");
    ASSERT_EQ(progress.size(), 3u);
    EXPECT_EQ(progress[1]["percent"], 10);
    EXPECT_EQ(progress[2]["percent"], 100);
    EXPECT_EQ(sentOf("progressEnd").size(), 1u);
    // A break asked for while nothing runs is dropped when the host next waits for input.
    channel_.requestBreak();
    channel_.deliver({{"type", "line"}, {"text", "x"}});
    line_.read("\nBefehl: ", true);
    EXPECT_FALSE(line_.userBreak());
}

TEST_F(WebCommandLine, TheViewFollowsTheDrawing) {
    int revision = 0;
    talk_.setViewSource([&] { return web::Json::array({revision}); });
    channel_.deliver({{"type", "line"}, {"text", "a"}});
    channel_.deliver({{"type", "line"}, {"text", "b"}});
    channel_.deliver({{"type", "line"}, {"text", "c"}});
    line_.read("\nBefehl: ", true);
    line_.read("\nBefehl: ", true);  // unchanged: not sent again
    revision = 1;
    line_.read("\nBefehl: ", true);
    const std::vector<web::Json> scenes = sentOf("scene");
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[1]["entities"][0], 1);
    // An alert waits for its OK like a message box (an answer to another box does not count).
    channel_.deliver({{"type", "answer"}, {"id", 7}, {"value", "ok"}});
    channel_.deliver({{"type", "answer"}, {"id", 1}, {"value", "ok"}});
    line_.alert("Achtung");
    EXPECT_EQ(sentOf("message").at(0)["text"], "Achtung");
    EXPECT_EQ(sentOf("closed").size(), 1u);
}
