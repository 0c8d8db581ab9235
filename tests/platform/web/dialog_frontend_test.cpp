// A dialog, a message box and a file dialog shown in a page: the page's clicks and typing reach
// the dialog's handlers as a person's would, answers to a closed window are refused, and file
// names never leave the folder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/ui/dialog.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "platform/web/dialog_frontend.h"

namespace {

namespace fs = std::filesystem;

const char* kTemplates = R"(
dialog 100 "Testdialog"
  static -1 "&Name:"
  edit 1001 "" limit=5
  check 1002 "&Aktiv"
  combo 1003 "&Art:" items "Eins" "Zwei"
  button 1004 "&Frage"
  button 1 "OK" default
  button 2 "Abbrechen"
end
)";

class TestDlg : public CDialog {
  public:
    TestDlg() : CDialog(100) {
        onClicked(1002, &TestDlg::OnActive);
        onClicked(1004, &TestDlg::OnQuestion);
        onSelChange(1003, &TestDlg::OnKind);
    }
    BOOL OnInitDialog() override {
        GetDlgItem(1001)->EnableWindow(FALSE);
        return TRUE;
    }
    void OnOK() override {
        GetDlgItemText(1001, name);
        EndDialog(IDOK);
    }
    void OnActive() { GetDlgItem(1001)->EnableWindow(TRUE); }
    void OnQuestion() { answer = AfxMessageBox("Wirklich?", MB_YESNO | MB_ICONQUESTION); }
    void OnKind() { ++kindChanges; }

    CString name;
    int answer = 0;
    int kindChanges = 0;
};

// The page: sees what the host sends, answers with a script of reactions.
class Page {
  public:
    explicit Page(web::Channel& channel) : channel_(channel) {
        channel_.setSink([this](const std::string& text) {
            {
                const std::lock_guard lock(mutex_);
                seen_.push_back(web::Json::parse(text));
            }
            changed_.notify_all();
        });
    }
    ~Page() { channel_.setSink(nullptr); }

    // Waits (a few seconds at most) for a message that `match` accepts; a copy of it.
    web::Json await(const std::function<bool(const web::Json&)>& match) {
        std::unique_lock lock(mutex_);
        web::Json found;
        changed_.wait_for(lock, std::chrono::seconds(5), [&] {
            for (; next_ < seen_.size(); ++next_) {
                if (match(seen_[next_])) {
                    found = seen_[next_++];
                    return true;
                }
            }
            return false;
        });
        return found;
    }
    void send(web::Json message) { channel_.deliver(std::move(message)); }
    std::vector<web::Json> all() {
        const std::lock_guard lock(mutex_);
        return seen_;
    }

  private:
    web::Channel& channel_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<web::Json> seen_;
    std::size_t next_ = 0;
};

bool isDialog(const web::Json& m) {
    return m["type"] == "dialog";
}

const web::Json* control(const web::Json& dialog, int id) {
    for (const web::Json& c : dialog["controls"])
        if (c["id"] == id)
            return &c;
    return nullptr;
}

class WebDialogs : public ::testing::Test {
  protected:
    WebDialogs() {
        folder_ = fs::temp_directory_path() /
                  ("heliaris_webdlg_" + std::to_string(getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder_ / "unter");
        std::ofstream(folder_ / "alt.hxp") << "x";
        std::string error;
        EXPECT_TRUE(resources_.addText(kTemplates, "test.dlg", error)) << error;
        AfxSetResourceHandle(&resources_);
        ui::useFrontEnd(std::make_unique<web::DialogFrontEnd>(talk_, folder_));
    }
    ~WebDialogs() override {
        ui::useFrontEnd(nullptr);
        AfxSetResourceHandle(nullptr);
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

    fs::path folder_;
    ui::ResourceModule resources_;
    web::Channel channel_;
    web::Conversation talk_{channel_};
    Page page_{channel_};
};

}  // namespace

TEST_F(WebDialogs, PageActsOnTheDialogAsAPersonWould) {
    TestDlg dlg;
    std::thread person([&] {
        web::Json d = page_.await(isDialog);
        const int window = d["window"];
        EXPECT_EQ(d["title"], "Testdialog");
        EXPECT_FALSE((*control(d, 1001))["enabled"]);
        EXPECT_TRUE((*control(d, 1)).value("default", false));
        EXPECT_EQ((*control(d, 1003))["items"], web::Json::parse(R"(["Eins","Zwei"])"));
        // Typing into a disabled edit is refused, and the dialog says why.
        page_.send({{"type", "action"},
                    {"window", window},
                    {"verb", "set"},
                    {"control", 1001},
                    {"argument", "Haus"}});
        d = page_.await(isDialog);
        EXPECT_NE(d["error"].get<std::string>().find("gesperrt"), std::string::npos);
        page_.send({{"type", "action"}, {"window", window}, {"verb", "click"}, {"control", 1002}});
        d = page_.await(isDialog);
        EXPECT_TRUE((*control(d, 1002))["checked"]);
        EXPECT_TRUE((*control(d, 1001))["enabled"]);
        // The edit's limit cuts what is typed, as a keyboard would.
        page_.send({{"type", "action"},
                    {"window", window},
                    {"verb", "set"},
                    {"control", 1001},
                    {"argument", "Gartenhaus"}});
        d = page_.await(isDialog);
        EXPECT_EQ((*control(d, 1001))["text"], "Garte");
        page_.send({{"type", "action"},
                    {"window", window},
                    {"verb", "select"},
                    {"control", 1003},
                    {"index", 1}});
        d = page_.await(isDialog);
        EXPECT_EQ((*control(d, 1003))["selected"], 1);
        // Malformed actions: no harm, a message.
        for (const web::Json& bad :
             {web::Json{{"type", "action"}, {"window", window}, {"verb", "explode"}},
              web::Json{{"type", "action"}, {"window", window}, {"verb", "click"}},
              web::Json{{"type", "action"},
                        {"window", window},
                        {"verb", "set"},
                        {"control", 1001},
                        {"argument", 5}},
              web::Json{{"type", "action"},
                        {"window", window},
                        {"verb", "select"},
                        {"control", 1003},
                        {"index", 7}}}) {
            page_.send(bad);
            d = page_.await(isDialog);
            EXPECT_FALSE(d["error"].get<std::string>().empty()) << bad.dump();
        }
        // A message box from a button; the dialog waits for it.
        page_.send({{"type", "action"}, {"window", window}, {"verb", "click"}, {"control", 1004}});
        const web::Json box =
            page_.await([](const web::Json& m) { return m["type"] == "message"; });
        EXPECT_EQ(box["text"], "Wirklich?");
        EXPECT_EQ(box["buttons"], web::Json::parse(R"(["yes","no"])"));
        // An action for the dialog while the box is open is refused.
        page_.send({{"type", "action"}, {"window", window}, {"verb", "key"}, {"argument", "esc"}});
        page_.await([](const web::Json& m) { return m["type"] == "error"; });
        page_.send({{"type", "answer"}, {"id", box["id"]}, {"value", "no"}});
        page_.await(isDialog);
        // Enter presses the default button.
        page_.send(
            {{"type", "action"}, {"window", window}, {"verb", "key"}, {"argument", "enter"}});
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    person.join();
    EXPECT_EQ(dlg.name.GetUtf8(), "Garte");
    EXPECT_EQ(dlg.answer, IDNO);
    EXPECT_EQ(dlg.kindChanges, 1);
    const std::vector<web::Json> all = page_.all();
    EXPECT_EQ(all.back()["type"], "closed");
}

TEST_F(WebDialogs, AnswersToAnotherWindowAndTheEndOfTheProgram) {
    TestDlg first;
    int firstWindow = 0;
    std::thread person([&] {
        firstWindow = page_.await(isDialog)["window"];
        page_.send(
            {{"type", "action"}, {"window", firstWindow}, {"verb", "key"}, {"argument", "esc"}});
    });
    EXPECT_EQ(first.DoModal(), IDCANCEL);
    person.join();

    TestDlg second;
    std::thread late([&] {
        const web::Json d = page_.await(isDialog);
        EXPECT_NE(d["window"], firstWindow);
        // A click meant for the closed dialog does nothing here.
        page_.send(
            {{"type", "action"}, {"window", firstWindow}, {"verb", "key"}, {"argument", "enter"}});
        page_.await([](const web::Json& m) { return m["type"] == "error"; });
        page_.send({{"type", "line"}, {"text", "LINIE"}});
        page_.await([](const web::Json& m) { return m["type"] == "error"; });
        channel_.close();  // the program ends
    });
    EXPECT_EQ(second.DoModal(), IDCANCEL);
    late.join();
    EXPECT_FALSE(ui::frontEnd().acceptsInput());
}

TEST_F(WebDialogs, FileDialogKeepsToItsFolder) {
    CFileDialog save(FALSE, "hxp", "neu", OFN_OVERWRITEPROMPT, "Parameter (*.hxp)|*.hxp||");
    std::thread person([&] {
        web::Json f = page_.await([](const web::Json& m) { return m["type"] == "file"; });
        const int id = f["id"];
        EXPECT_EQ(f["filters"][0]["patterns"], "*.hxp");
        EXPECT_EQ(
            f["entries"],
            web::Json::parse(R"([{"name":"unter","dir":true},{"name":"alt.hxp","dir":false}])"));
        page_.send({{"type", "list"}, {"id", id}, {"folder", ".."}});
        f = page_.await([](const web::Json& m) { return m["type"] == "file"; });
        EXPECT_FALSE(f["error"].get<std::string>().empty());
        EXPECT_EQ(f["folder"], "");
        page_.send({{"type", "file"}, {"id", id}, {"path", "../../etc/heliaris"}});
        f = page_.await([](const web::Json& m) { return m["type"] == "file"; });
        EXPECT_NE(f["error"].get<std::string>().find("außerhalb"), std::string::npos);
        page_.send({{"type", "list"}, {"id", id}, {"folder", "unter"}});
        f = page_.await([](const web::Json& m) { return m["type"] == "file"; });
        EXPECT_EQ(f["folder"], "unter");
        EXPECT_TRUE(f["entries"].empty());
        page_.send({{"type", "file"}, {"id", id}, {"path", "ergebnis"}});
    });
    ASSERT_EQ(save.DoModal(), IDOK);
    person.join();
    EXPECT_EQ(fs::path(save.GetPathName().GetUtf8()), folder_ / "unter" / "ergebnis.hxp");
}
