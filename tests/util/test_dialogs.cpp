// The dialog seam itself: what core code gets with nothing installed (tools, bare core
// runs) and how installing hands on to the previous implementation.
#include "util/uDialogs.h"

#include "support/QtPrinters.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Keeps the kind and text of every message; answers nothing of its own.
class Stub final : public dialogs::IDialogs {
public:
    void message(dialogs::MsgKind kind, const QString& text, const QString&) override {
        shown.push_back({kind, text});
    }
    int question(const QString&, const QString&) override { return dialogs::mrYes; }
    QString openFile(const QString&, const QString&) override { return "C:\\open.txt"; }
    QString saveFile(const QString&, const QString&, const QString&) override {
        return "C:\\save.txt";
    }
    std::vector<std::pair<dialogs::MsgKind, QString>> shown;
};

// Takes whatever is installed away for the test and puts it back after.
class DialogSeam : public ::testing::Test {
protected:
    void SetUp() override { before = dialogs::install(nullptr); }
    void TearDown() override { dialogs::install(before); }
    dialogs::IDialogs* before = nullptr;
};

TEST_F(DialogSeam, WithNothingInstalledMessagesGoToStderrAndQuestionsAreCancelled) {
    testing::internal::CaptureStderr();
    dialogs::ShowMessage("Курс открыт");
    dialogs::ShowWarning("second");
    dialogs::ShowError("Файл не найден");
    const int answer = dialogs::current().question("Выйти?", "title");
    const QString opened = dialogs::current().openFile("*.txt", "title");
    const QString saved = dialogs::current().saveFile("*.txt", "name.txt", "title");
    const int window = dialogs::current().modalWindow("about");
    const std::string err = testing::internal::GetCapturedStderr();

    EXPECT_EQ(err, "Курс открыт\nsecond\nФайл не найден\nВыйти?\n");
    EXPECT_EQ(answer, dialogs::mrNo);
    EXPECT_EQ(opened, "");
    EXPECT_EQ(saved, "");
    EXPECT_EQ(window, dialogs::mrNone); // the window runs its own loop
}

TEST_F(DialogSeam, InstallReturnsThePreviousAndNullRestoresTheFallback) {
    dialogs::IDialogs* fallback = &dialogs::current();
    Stub a, b;
    EXPECT_EQ(dialogs::install(&a), nullptr); // nothing was installed
    EXPECT_EQ(&dialogs::current(), &a);
    EXPECT_EQ(dialogs::install(&b), &a);
    EXPECT_EQ(&dialogs::current(), &b);

    dialogs::ShowMessage("m");
    dialogs::ShowWarning("w");
    dialogs::ShowError("e");
    EXPECT_EQ(dialogs::current().question("q", {}), dialogs::mrYes);
    const std::vector<std::pair<dialogs::MsgKind, QString>> expected = {
        {dialogs::MsgKind::Plain, "m"},
        {dialogs::MsgKind::Warning, "w"},
        {dialogs::MsgKind::Error, "e"},
    };
    EXPECT_EQ(b.shown, expected);
    EXPECT_TRUE(a.shown.empty());

    EXPECT_EQ(dialogs::install(nullptr), &b);
    EXPECT_EQ(&dialogs::current(), fallback);
    testing::internal::CaptureStderr();
    dialogs::ShowMessage("after");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "after\n");
    EXPECT_EQ(b.shown.size(), 3u);
}

} // namespace
