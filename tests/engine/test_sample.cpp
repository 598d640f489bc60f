// The sample course's main window, built from its description files on disk.
#include "archive/gPack.h"
#include "controls/skButton.h"
#include "controls/skCheckBox.h"
#include "controls/skControl.h"
#include "controls/skLabel.h"
#include "controls/skListBox.h"
#include "controls/skPopMenu.h"
#include "controls/skSpeedButton.h"
#include "engine/skUseStract.h"
#include "shell/main_window.h"
#include "support/DialogRecorder.h"
#include "util/uHelpers.h"
#include "util/uHostFs.h"

#include <QApplication>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

class SampleCourse : public ::testing::Test {
protected:
    void SetUp() override {
        SetAppDirOverride(hostfs::fromNative(COURSE_SOURCE_DIR "/courses/sample/"));
        PreviousExit = TSkStract::ExitProgram;
        TSkStract::ExitProgram = [this](int code) { Exits << code; };
        Main = std::make_unique<TfrmMain>(QStringList{"courseplayer"});
        Main->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        Main.reset();
        TSkStract::ExitProgram = PreviousExit;
        SetAppDirOverride(QString());
    }
    template <class T> T* Find(const QString& name) {
        return qobject_cast<T*>(Main->Engine()->FindControl(name));
    }
    QString Status() { return Find<TSkLabel>("label_status")->FullCaption; }

    DialogRecorder Dialogs;
    std::unique_ptr<TfrmMain> Main;
    std::function<void(int)> PreviousExit;
    QList<int> Exits;
};

TEST_F(SampleCourse, MainWindowHasEveryBasicKindAndItsOwnCaptionBar) {
    EXPECT_TRUE(Dialogs.messages.empty()) << Dialogs.texts().join("|").toStdString();
    TSkStract* e = Main->Engine();
    for (TKind k : {TKind::Button, TKind::SpButton, TKind::Panel, TKind::ParentPanel, TKind::Split,
                    TKind::Label, TKind::TrackBar, TKind::ListBox, TKind::ScrollBox, TKind::EditBox,
                    TKind::CheckBox, TKind::RButton, TKind::ProgressBar, TKind::ComboBox,
                    TKind::Pic, TKind::SpinEdit, TKind::PopMenu})
        EXPECT_FALSE(e->KindList(k).empty()) << TypeOfKind(k).toStdString();
    EXPECT_FALSE(Main->SkinFrame->CaptionVisible());
    EXPECT_EQ(Status(), "Готово"); // the window's action ran at the end of the build
    EXPECT_EQ(Main->windowTitle(), "Учебный курс");
    auto* close = Find<QWidget>("but_close");
    EXPECT_EQ(close->parentWidget(), Find<QWidget>("caption_bar"));
    EXPECT_EQ(SkCtl(close)->Anchors(), akRight | akTop);
    EXPECT_EQ(Find<QWidget>("list_sections")->parentWidget(), Find<QWidget>("panel_left"));
}

TEST_F(SampleCourse, HotKeysRunOnce) {
    QTest::keyClick(Main.get(), Qt::Key_F2);
    EXPECT_EQ(Status(), "Нажата F2");
    QTest::keyClick(Main.get(), Qt::Key_M, Qt::ControlModifier);
    TSkPopMenu* menu = Main->Engine()->FindPopMenu("menu_main");
    EXPECT_TRUE(menu->isVisible());
    auto* button = Find<QWidget>("but_menu"); // under its button, with no message on the way
    EXPECT_EQ(menu->pos(), button->mapToGlobal(QPoint(0, button->height())));
    EXPECT_TRUE(Dialogs.messages.empty()) << Dialogs.texts().join("|").toStdString();
    menu->hide();
    QStringList shell;
    const TShellOpenHook previous =
        SetShellOpenHook([&](const QString& f, const QString&, const QString&) { shell << f; });
    QTest::keyClick(Main.get(), Qt::Key_F1);
    SetShellOpenHook(previous);
    ASSERT_EQ(shell.size(), 1);
    EXPECT_FALSE(hostfs::resolveExisting(shell[0]).isEmpty()); // the help file beside the program
    QTest::keyClick(Main.get(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(Exits, QList<int>({0}));
}

TEST_F(SampleCourse, ButtonsShowAndHidePanelsAndTheCheckBoxEnablesControls) {
    auto* left = Find<TSkSpeedButton>("but_left");
    auto* panel = Find<QWidget>("panel_left");
    EXPECT_TRUE(left->Down());
    left->click();
    EXPECT_TRUE(panel->isHidden());
    EXPECT_TRUE(Find<QWidget>("split_left")->isHidden());
    EXPECT_FALSE(left->Down());
    left->click();
    EXPECT_FALSE(panel->isHidden());
    EXPECT_TRUE(left->Down());

    auto* tools = Find<QWidget>("panel_tools");
    Find<TSkButton>("but_hide_tools")->click();
    EXPECT_TRUE(tools->isHidden());
    Find<TSkSpeedButton>("but_tools")->click();
    EXPECT_FALSE(tools->isHidden());

    EXPECT_FALSE(Find<QWidget>("edit_name")->isEnabled());
    Find<TSkCheckBox>("check_options")->click();
    EXPECT_TRUE(Find<QWidget>("edit_name")->isEnabled());
    EXPECT_TRUE(Find<QWidget>("combo_level")->isEnabled());
    EXPECT_EQ(Status(), "Дополнительно: 1");

    auto* list = Find<TSkListBox>("list_sections");
    list->SetItemIndex(2);
    Main->Engine()->OnControlClick(list);
    EXPECT_EQ(Find<TSkLabel>("label_page")->FullCaption, "Раздел 2. Дроби");
}

TEST_F(SampleCourse, AboutDialogClosesWithItsResult) {
    int result = -1;
    QTimer::singleShot(0, [&] {
        auto* w = qobject_cast<TSkForm*>(QApplication::activeModalWidget());
        if (!w)
            return;
        QObject::connect(w, &TSkForm::Closed, [&result, w] { result = w->ModalResult; });
        if (auto* cancel = w->findChild<TSkButton*>("but_cancel"))
            cancel->click();
    });
    Find<TSkButton>("but_about")->click();
    EXPECT_EQ(Dialogs.windows, QStringList({"about"}));
    EXPECT_EQ(result, 2);
    EXPECT_TRUE(Dialogs.messages.empty()) << Dialogs.texts().join("|").toStdString();
}

TEST_F(SampleCourse, ReadOpensThePageInAReadingWindow) {
    QString caption;
    bool hasView = false;
    // The window opens once its page has loaded; close it as soon as it is up.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* w = qobject_cast<TSkForm*>(QApplication::activeModalWidget());
        if (!w)
            return;
        poll.stop();
        caption = w->windowTitle();
        hasView = w->findChild<QWidget*>("html") != nullptr;
        if (auto* close = w->findChild<TSkButton*>("but_close_read"))
            close->click();
    });
    poll.start(10);
    Find<TSkSpeedButton>("but_read")->click();
    EXPECT_EQ(caption, "Чтение");
    EXPECT_TRUE(hasView);
    EXPECT_EQ(Dialogs.windows, QStringList({"read"}));
    EXPECT_TRUE(Dialogs.messages.empty()) << Dialogs.texts().join("|").toStdString();
}

TEST_F(SampleCourse, CommandsTheWindowDoesNotKnowAreShownByName) {
    Find<TSkButton>("but_start")->click();
    EXPECT_EQ(Status(), "Начинаем");
    EXPECT_EQ(Dialogs.texts(), QStringList({"go_examen"}));
}

} // namespace
