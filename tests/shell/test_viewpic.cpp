// The enlarged-picture window: caption file, size, saving, wallpaper, its commands, and
// its opening from a picture link.
#include "html/HtmlFixture.h"

#include "engine/skUseStract.h"
#include "html/skHTML.h"
#include "shell/uViewPic.h"
#include "support/DialogRecorder.h"
#include "util/uDesktop.h"
#include "util/uFolders.h"
#include "util/uSettings.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QScrollBar>
#include <QStandardPaths>
#include <optional>

namespace {

class ViewPicTest : public ::testing::Test {
protected:
    void SetUp() override {
        QFile desc(QStringLiteral(COURSE_SOURCE_DIR "/courses/sample/struct_viewpic.txt"));
        ASSERT_TRUE(desc.open(QIODevice::ReadOnly));
        course.disk(QStringLiteral("struct_viewpic.txt"), desc.readAll());
        page = course.disk(QStringLiteral("html\\a.htm"), "<p>page</p>");
    }
    // Shows `link` of the page in a shown window and waits until it has taken its size.
    // `at`, when given, is where the window stands before it grows.
    std::unique_ptr<TfrmViewPic> open(const QString& link, std::optional<QPoint> at = {}) {
        auto w = std::make_unique<TfrmViewPic>();
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        if (at)
            w->move(*at);
        QSignalSpy shown(w.get(), &TfrmViewPic::PictureShown);
        w->ShowPicture(page, link);
        EXPECT_TRUE(shown.count() > 0 || shown.wait(15000));
        return w;
    }
    CourseFolder course;
    DialogRecorder dialogs;
    QString page;
};

} // namespace

TEST_F(ViewPicTest, SmallPictureOpensJustLargeEnoughWithItsCaption) {
    const QByteArray png = PictureBytes(500, 320, "PNG", Qt::blue); // wider than described
    course.disk(QStringLiteral("html\\img\\pic.png"), png);
    course.disk(QStringLiteral("html\\img\\pic.cap"), cp("Волга у Самары\r\nвторая строка\r\n"));
    auto w = open(QStringLiteral("img\\pic.png#x"));
    ASSERT_NE(w->Html(), nullptr);
    EXPECT_TRUE(w->Html()->DragScroll());
    EXPECT_TRUE(w->Html()->Viewer()->NoSelect());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Волга у Самары"));
    EXPECT_EQ(w->PicturePath(), course.win() + QStringLiteral("html\\img\\pic.png"));
    EXPECT_EQ(w->SkinFrame->WindowState(), TWindowState::wsNormal);
    EXPECT_TRUE(w->SkinFrame->CaptionVisible());
    // The view holds the whole picture with the page's margins, and not much more.
    EXPECT_EQ(w->width(), w->SkinFrame->MinWidth());
    EXPECT_EQ(w->height(), w->SkinFrame->MinHeight());
    EXPECT_GE(w->Html()->width(), 516);
    EXPECT_LE(w->Html()->width(), 530);
    EXPECT_GE(w->Html()->height(), 336);
    EXPECT_LE(w->Html()->height(), 350);
    EXPECT_TRUE(WaitUntil(
        [&] { return !w->Html()->VBar()->isVisible() && !w->Html()->HBar()->isVisible(); }, 5000));

    // Growing keeps the window's centre, inside the work area.
    const QRect work = w->screen()->availableGeometry();
    auto corner = open(QStringLiteral("img\\pic.png"),
                       work.bottomRight() - QPoint(w->width() / 2, w->height() / 2));
    EXPECT_EQ(corner->size(), w->size());
    EXPECT_TRUE(work.contains(corner->geometry()));
    corner.reset();

    // Opened from another window: centred over it, not against the screen's edge.
    {
        TSkForm owner;
        owner.setGeometry(work.left() + 40, work.top() + 40, 700, 500);
        owner.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
        owner.activateWindow();
        QApplication::setActiveWindow(&owner);
        // The window system's word, not just Qt's: a focus change for the first picture's
        // window still on its way would make that one the owner it centres over.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
        auto over = std::make_unique<TfrmViewPic>();
        QSignalSpy shown(over.get(), &TfrmViewPic::PictureShown);
        over->ShowPicture(page, QStringLiteral("img\\pic.png"));
        EXPECT_TRUE(shown.count() > 0 || shown.wait(15000));
        over->show();
        const QPoint d = over->geometry().center() - owner.frameGeometry().center();
        EXPECT_LE(d.manhattanLength(), 2) << d.x() << "," << d.y();
    }

    // save_as writes the picture's bytes unchanged where the user says.
    const QString target = course.win() + QStringLiteral("saved.png");
    dialogs.files.push_back(target);
    w->Engine()->RunAction({QStringLiteral("save_as")});
    ASSERT_EQ(dialogs.filters.size(), 1);
    EXPECT_EQ(dialogs.filters[0], QStringLiteral("*.png (*.png)"));
    QFile saved(hostfs::toNative(target));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), png);
    // Cancelled: nothing written, nothing said.
    w->Engine()->RunAction({QStringLiteral("save_as")});
    EXPECT_TRUE(dialogs.messages.empty());

    w->Engine()->RunAction({QStringLiteral("print*all")});
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("print")});
}

TEST_F(ViewPicTest, PictureLargerThanTheWorkAreaOpensMaximisedWithoutBorder) {
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    course.disk(QStringLiteral("html\\big.jpg"),
                PictureBytes(work.width() + 300, work.height() + 200, "JPEG"));
    auto w = open(QStringLiteral("big.jpg"));
    // Maximised: it fills the work area (the window manager may report the state late).
    EXPECT_TRUE(WaitUntil([&] { return w->geometry() == work; }, 5000));
    EXPECT_FALSE(w->SkinFrame->CaptionVisible());
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Увеличенное изображение")); // no .cap file
    EXPECT_TRUE(WaitUntil([&] { return w->Html()->VBar()->isVisible(); }, 5000));
}

TEST_F(ViewPicTest, WallpaperIsTheShownPictureAsBitmap) {
    QStandardPaths::setTestModeEnabled(true);
    TSettings::SetStoreOverride(course.dir.filePath(QStringLiteral("settings.ini")));
    QList<desktop::Command> ran;
    desktop::SetRunner([&](const desktop::Command& c, QByteArray*) {
        ran << c;
        return true;
    });
    // A desktop whose wallpaper the program can set: nothing to tell the user.
    const QByteArray xdg = qgetenv("XDG_CURRENT_DESKTOP");
    qputenv("XDG_CURRENT_DESKTOP", "GNOME");
    course.disk(QStringLiteral("html\\pic.jpg"), PictureBytes(64, 48, "JPEG", Qt::green));
    auto w = open(QStringLiteral("pic.jpg"));
    w->Engine()->RunAction({QStringLiteral("wallpaper")});
    const QString bmp = WindowsDir() + QStringLiteral("Sailboat.bmp");
    QImage img(hostfs::toNative(bmp), "BMP");
    EXPECT_EQ(img.size(), QSize(64, 48));
    EXPECT_EQ(TSettings().ReadString(QStringLiteral("Control Panel\\Desktop"),
                                     QStringLiteral("Wallpaper")),
              bmp);
    EXPECT_FALSE(ran.isEmpty());
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.texts().join(u'|').toStdString();
    qputenv("XDG_CURRENT_DESKTOP", xdg);
    QFile::remove(hostfs::toNative(bmp));
    desktop::SetRunner({});
    TSettings::SetStoreOverride(QString());
    QStandardPaths::setTestModeEnabled(false);
}

TEST_F(ViewPicTest, PictureLinkOpensTheWindowModally) {
    // where the link of a view without a page leads: the course's top
    course.disk(QStringLiteral("pic.png"), PictureBytes(20, 20, "PNG"));
    dialogs.windowResults.push_back(dialogs::mrOk); // the seam closes it at once
    const TPictureWindowOpener previous = InstallPictureWindow();
    TSkHtml view;
    bool handled = false;
    view.OnLinkClick(QStringLiteral("pic.png"), handled);
    SetPictureWindowOpener(previous);
    EXPECT_TRUE(handled);
    EXPECT_EQ(dialogs.windows, QStringList{QStringLiteral("viewpic")});
}

TEST(ViewPicAlone, WithoutDescriptionTheWindowStaysEmpty) {
    CourseFolder course;
    DialogRecorder dialogs;
    TfrmViewPic w;
    EXPECT_EQ(w.Html(), nullptr);
    w.ShowPicture(QString(), QStringLiteral("x.jpg"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Увеличенное изображение"));
    EXPECT_TRUE(dialogs.messages.empty());
}
