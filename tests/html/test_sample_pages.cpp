// The sample course's pages in its main window, as a user meets them; and the generator of
// the screenshots under docs/ (run by hand: --gtest_also_run_disabled_tests).
#include "HtmlFixture.h"

#include "controls/skLabel.h"
#include "controls/skSpeedButton.h"
#include "engine/skUseStract.h"
#include "html/skHTML.h"
#include "html/skHtmlEngine.h"
#include "shell/main_window.h"
#include "shell/uViewPic.h"
#include "support/DialogRecorder.h"
#include "util/uPageHelpers.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScreen>
#include <QWebEngineView>

namespace {

class SamplePages : public ::testing::Test {
protected:
    void SetUp() override {
        SetAppDirOverride(hostfs::fromNative(COURSE_SOURCE_DIR "/courses/sample/"));
        Main = std::make_unique<TfrmMain>(QStringList{"courseplayer"});
        Main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Main.get()));
        Html = FindHtml(*Main->Engine(), QStringLiteral("html"));
        ASSERT_NE(Html, nullptr);
        ASSERT_TRUE(idle());
    }
    void TearDown() override {
        Main.reset();
        SetAppDirOverride(QString());
    }
    bool idle() {
        return WaitUntil([&] { return !Html->Viewer()->IsLoading(); }, 20000);
    }
    QString title() {
        return qobject_cast<TSkLabel*>(Main->Engine()->FindControl(QStringLiteral("label_page")))
            ->FullCaptionText();
    }
    // Clicks the link whose target is written `href`, where it is on the screen.
    void clickLink(const QString& href) {
        const QByteArray literal = QJsonDocument(QJsonArray{href}).toJson(QJsonDocument::Compact);
        ClickInPage(Html->Viewer(),
                    QStringLiteral("Array.prototype.find.call(document.links,function(l){"
                                   "return l.getAttribute('href')===%1[0];})")
                        .arg(QString::fromUtf8(literal)));
    }

    DialogRecorder Dialogs;
    std::unique_ptr<TfrmMain> Main;
    TSkHtml* Html = nullptr;
};

} // namespace

TEST_F(SamplePages, PagesLinksPicturesAndHistoryFromTheArchiveFolder) {
    EXPECT_EQ(Html->Viewer()->CurrentFile(),
              hostfs::fromNative(COURSE_SOURCE_DIR "/courses/sample/") +
                  QStringLiteral("content\\p1.htm"));
    EXPECT_TRUE(WaitUntil([&] { return title() == QStringLiteral("Реки и озёра России"); }));

    clickLink(QStringLiteral("rivers\\lakes.htm"));
    EXPECT_TRUE(WaitUntil([&] { return title() == QStringLiteral("Озёра России"); }));
    ASSERT_TRUE(idle());
    // Pictures and the style sheet of a page in a sub-folder come from the folder above.
    bool done = false;
    QString probe;
    Html->Viewer()->RunHelperScript(
        QStringLiteral("document.images[0].naturalWidth + ' ' + "
                       "getComputedStyle(document.querySelector('h1')).color"),
        [&](const QVariant& v) {
            probe = v.toString();
            done = true;
        });
    ASSERT_TRUE(WaitUntil([&] { return done; }));
    EXPECT_EQ(probe, QStringLiteral("240 rgb(29, 79, 145)"));

    Main->Engine()->OnControlClick(Main->Engine()->FindSpeedButton(QStringLiteral("but_back")));
    EXPECT_TRUE(WaitUntil([&] { return title() == QStringLiteral("Реки и озёра России"); }));
    Main->Engine()->OnControlClick(Main->Engine()->FindSpeedButton(QStringLiteral("but_forward")));
    EXPECT_TRUE(WaitUntil([&] { return title() == QStringLiteral("Озёра России"); }));
    Main->Engine()->OnControlClick(Main->Engine()->FindSpeedButton(QStringLiteral("but_back")));
    ASSERT_TRUE(WaitUntil([&] { return title() == QStringLiteral("Реки и озёра России"); }));
    ASSERT_TRUE(idle());

    // The command link runs its command in the window.
    clickLink(QStringLiteral("$label*label_status*Команда из страницы выполнена"));
    auto* status =
        qobject_cast<TSkLabel*>(Main->Engine()->FindControl(QStringLiteral("label_status")));
    EXPECT_TRUE(WaitUntil([&] {
        return status->FullCaptionText() == QStringLiteral("Команда из страницы выполнена");
    }));

    // The picture link opens the enlarged-picture window (closed at once by the seam).
    Dialogs.windowResults.push_back(dialogs::mrOk);
    clickLink(QStringLiteral("img\\volga_big.jpg"));
    EXPECT_TRUE(WaitUntil([&] { return !Dialogs.windows.isEmpty(); }));
    EXPECT_EQ(Dialogs.windows, QStringList{QStringLiteral("viewpic")});
    EXPECT_TRUE(Dialogs.messages.empty()) << Dialogs.texts().join(u'|').toStdString();
}

// Writes docs/screenshots/course_page.png and docs/screenshots/picture_window.png.
TEST_F(SamplePages, DISABLED_Screenshots) {
    const QString out = QStringLiteral(COURSE_SOURCE_DIR "/docs/screenshots/");
    QDir().mkpath(out);
    Main->move(0, 0);
    Main->resize(1000, 700);
    ASSERT_TRUE(WaitUntil([&] { return title() == QStringLiteral("Реки и озёра России"); }));
    WaitUntil([] { return false; }, 1500); // pictures painted, animation running
    QScreen* screen = QGuiApplication::primaryScreen();
    screen->grabWindow(0, 0, 0, Main->width(), Main->height()).save(out + "course_page.png");

    TfrmViewPic pic;
    pic.move(40, 40);
    pic.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pic));
    QSignalSpy shown(&pic, &TfrmViewPic::PictureShown);
    pic.ShowPicture(Html->Viewer()->CurrentFile(), QStringLiteral("img\\volga_big.jpg"));
    ASSERT_TRUE(shown.wait(15000));
    WaitUntil([] { return false; }, 1500);
    screen->grabWindow(0, pic.x(), pic.y(), pic.width(), pic.height())
        .save(out + "picture_window.png");
}
