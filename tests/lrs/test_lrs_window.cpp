// The player with a school's record store configured: the settings panel and the journal
// screen tell what the outbox holds, a check's statements reach the store with the name
// typed into the course's field, the journal's rows save as a table, and a file that
// cannot be used is told once at start.
#include "LrsFixture.h"
#include "controls/skControl.h"
#include "controls/skEditBox.h"
#include "controls/skLabel.h"
#include "engine/skUseStract.h"
#include "shell/uMain.h"
#include "support/DialogRecorder.h"
#include "tutor/uStatements.h"
#include "util/uAppDir.h"
#include "util/uHostFs.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Opens the real main window on the sample course, with the user's data and configuration folders
// moved to temporary ones. A test writes lrs.ini first and calls Open after it, so that the window
// finds the settings when it starts.
class StoreWindow : public ::testing::Test {
protected:
    void SetUp() override {
        oldData = qgetenv("XDG_DATA_HOME");
        oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        SetAppDirOverride(hostfs::fromNative(COURSE_SOURCE_DIR "/courses/sample/"));
    }
    void TearDown() override {
        // The window goes first, while the folders and variables it was started with are still in
        // place.
        main.reset();
        SetAppDirOverride(QString());
        qputenv("XDG_DATA_HOME", oldData);
        qputenv("XDG_CONFIG_HOME", oldConfig);
    }
    void WriteConfig(const QByteArray& text) {
        QDir().mkpath(config.path() + "/courseplayer");
        QFile f(config.path() + "/courseplayer/lrs.ini");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    void Open() {
        main = std::make_unique<TfrmMain>(QStringList{"courseplayer"});
        // The right screen alone is not enough: the window must also have stopped being busy
        // before a test acts on it.
        ASSERT_TRUE(WaitFor(
            [&] { return main->Screen() == TfrmMain::TScreen::Instruction && !main->Busy(); },
            30000));
    }
    TSkLabel* Label(const char* name) {
        return main->Engine()->Registry().Find<TSkLabel>(QLatin1String(name));
    }
    // Hands the engine an action with nothing but its command set, so a test can call up a course
    // command by its text.
    void Run(const QString& text) {
        RHelpAction a;
        a.Command = text;
        main->Engine()->RunAction(a);
    }
    QTemporaryDir data, config;
    QByteArray oldData, oldConfig;
    DialogRecorder rec;
    std::unique_ptr<TfrmMain> main;
};

} // namespace

TEST_F(StoreWindow, ACheckReachesTheStoreAndThePanelsSayIt) {
    // Only this test needs a running store, so the skip stands here and not in SetUp; the other
    // one runs without it.
    if (const QString missing = TTestStore::Missing(); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString();
    TTestStore store;
    QString why;
    ASSERT_TRUE(store.Start(&why)) << why.toStdString();
    // The password is an unusual word, so that a search of the dialog texts further down can tell
    // whether it was shown.
    WriteConfig("[lrs]\nendpoint=" + store.Endpoint().toString().toUtf8() +
                "\nusername=school\npassword=k3y-only-here\nhomepage=https://school.example/\n");
    Open();
    TSkLabel* panel = Label("label_lrs");
    ASSERT_TRUE(panel);
    EXPECT_TRUE(TSkControl::Of(panel)->Visible());
    EXPECT_EQ(panel->FullCaptionText(), "Результаты для школы: отправлено 0, ждут отправки 0");

    main->Engine()
        ->Registry()
        .Find<TSkEditBox>(QStringLiteral("edit_name"))
        ->setText("  Кузнецова Мария ");
    main->ActionVariantExecute(1);
    ASSERT_TRUE(
        WaitFor([&] { return main->Screen() == TfrmMain::TScreen::Test && !main->Busy(); }, 30000));
    main->ActionSetAnversExecute();
    main->CheckTest();
    ASSERT_TRUE(WaitFor(
        [&] { return main->Screen() == TfrmMain::TScreen::Answer && !main->Busy(); }, 30000));
    const int total = main->Tutor().QuestionCount;
    const QString registration = main->Tutor().Registration;
    QJsonArray stored;
    // Sending goes on in the background, so the store is asked again and again until it holds the
    // test statement and one for each question.
    ASSERT_TRUE(WaitFor(
        [&] {
            stored = WithRegistration(store.Statements(), registration);
            return stored.size() == total + 1;
        },
        30000));
    // The store may list the newest or the oldest first, so the completed statement is looked for
    // at either end.
    const QJsonObject test =
        stored[0].toObject().value("verb").toObject().value("id") == QLatin1String(kVerbCompleted)
            ? stored[0].toObject()
            : stored[stored.size() - 1].toObject();
    const QJsonObject actor = test.value("actor").toObject();
    EXPECT_EQ(actor.value("name").toString(), "Кузнецова Мария");
    EXPECT_EQ(actor.value("account").toObject().value("homePage").toString(),
              "https://school.example/");
    // The store can hold the statements before the window has dealt with the answer, hence a
    // second wait for the caption. The comma closes the number: "отправлено 6," does not match a
    // caption with 60.
    ASSERT_TRUE(WaitFor(
        [&] {
            return panel->FullCaptionText().contains(
                QStringLiteral("отправлено %1,").arg(total + 1));
        },
        10000))
        << panel->FullCaptionText().toStdString();

    Run("go_diary");
    ASSERT_TRUE(WaitFor([&] { return main->Screen() == TfrmMain::TScreen::Journal; }, 10000));
    EXPECT_EQ(Label("label_status")->FullCaptionText(), panel->FullCaptionText());

    const QString csv = data.path() + "/мой журнал";
    // Queues the answer to the save dialog. The name has no extension, and the file is then
    // expected with .csv added; it also has a space and Cyrillic letters in it.
    rec.files.push_back(hostfs::fromNative(csv));
    Run("diary_csv");
    QFile f(csv + ".csv");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray table = f.readAll();
    // The table must begin with the UTF-8 byte order mark, by which spreadsheet programs recognise
    // the encoding of the Cyrillic text.
    EXPECT_TRUE(table.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(table.contains(QStringLiteral("Кузнецова Мария;").toUtf8()));
    // With 10 questions the row has to contain ";10;10;5;".
    EXPECT_TRUE(table.contains(QStringLiteral(";%1;%1;5;").arg(total).toUtf8()));
    // No dialog is expected at all. The loop comes first so that, if one did appear, a password in
    // it is reported separately.
    for (const QString& t : rec.texts())
        EXPECT_FALSE(t.contains("k3y-only-here"));
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join("\n").toStdString();
}

// An ftp address is enough to turn sending off. The window still opens, tells the reason in one
// dialog without the password, hides the panel's label and leaves the tutor with no outbox to put
// statements in.
TEST_F(StoreWindow, AFileThatCannotBeUsedIsToldOnceAndNothingIsSent) {
    WriteConfig("[lrs]\nendpoint=ftp://lrs.example/\nusername=school\npassword=k3y-only-here\n");
    Open();
    ASSERT_EQ(rec.texts().size(), 1);
    EXPECT_TRUE(rec.texts()[0].startsWith(
        "Результаты не будут отправляться в школьное хранилище: адрес хранилища"));
    EXPECT_FALSE(rec.texts()[0].contains("k3y-only-here"));
    EXPECT_FALSE(TSkControl::Of(Label("label_lrs"))->Visible());
    EXPECT_EQ(main->Tutor().Outbox, nullptr);
}
