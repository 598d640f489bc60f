// The main window's reading window, as the command read opens it.
#include "shell/uMain.h"
#include "util/uAppDir.h"
#include "util/uDialogs.h"
#include "util/uHostFs.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Closes each modal window at once, noting how wide it was when it would have shown.
class WidthAtShow final : public dialogs::IDialogs {
public:
    WidthAtShow() { previous = dialogs::install(this); }
    ~WidthAtShow() override { dialogs::install(previous); }
    void message(dialogs::MsgKind, const QString& text, const QString&) override { texts << text; }
    int question(const QString&, const QString&) override { return dialogs::mrNo; }
    QString openFile(const QString&, const QString&) override { return {}; }
    QString saveFile(const QString&, const QString&, const QString&) override { return {}; }
    int modalWindow(const QString& name) override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == name && w->isWindow()) {
                widths[name] = w->width();
                titles[name] = w->windowTitle();
            }
        return dialogs::mrOk;
    }
    QStringList texts;
    QMap<QString, int> widths;
    QMap<QString, QString> titles;

private:
    dialogs::IDialogs* previous = nullptr;
};

} // namespace

TEST(ReadPage, WindowWidensUntilThePageFitsItsWidth) {
    // struct_read.txt opens the window 640 wide.
    struct Case {
        int pageWidth, minWidth, maxWidth;
    } cases[] = {{300, 640, 640}, {1000, 1000, 1100}};
    SetAppDirOverride(hostfs::fromNative(COURSE_SOURCE_DIR "/courses/sample/"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pageWidth);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString page = dir.filePath("page.htm");
        QFile f(page);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("<html><body style='margin:0'><div style='width:%1px;height:40px'>"
                               "x</div></body></html>")
                    .arg(c.pageWidth)
                    .toLatin1());
        f.close();

        WidthAtShow seam;
        {
            TfrmMain main(QStringList{"courseplayer"});
            main.ReadPage(hostfs::fromNative(page));
        }
        EXPECT_TRUE(seam.texts.isEmpty()) << seam.texts.join('\n').toStdString();
        ASSERT_TRUE(seam.widths.contains("read"));
        EXPECT_GE(seam.widths["read"], c.minWidth);
        EXPECT_LE(seam.widths["read"], c.maxWidth);
    }
    SetAppDirOverride(QString());
}

// The course's help, shown in the reading window, is titled by its page and takes the
// course's style sheet; a page read by the command read keeps the window's caption.
TEST(ReadPage, TheHelpIsTitledByItsPage) {
    SetAppDirOverride(hostfs::fromNative(COURSE_SOURCE_DIR "/courses/sample/"));
    const QString help = hostfs::fromNative(COURSE_SOURCE_DIR "/courses/sample/help/index.htm");
    for (const bool asHelp : {true, false}) {
        WidthAtShow seam;
        {
            TfrmMain main(QStringList{"courseplayer"});
            main.ReadPage(help, asHelp);
        }
        EXPECT_TRUE(seam.texts.isEmpty()) << seam.texts.join('\n').toStdString();
        EXPECT_EQ(seam.titles["read"], asHelp ? QStringLiteral("Справка — Реки и озёра России")
                                              : QStringLiteral("Чтение"));
    }
    SetAppDirOverride(QString());
}
