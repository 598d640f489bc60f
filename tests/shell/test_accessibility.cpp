// What a screen reader reads: the accessibility tree of the skinned windows and of the test
// and answer pages, walked through Qt's accessibility interfaces in process (the web view's
// part is the page's own tree, which the web engine hands to them).
#include "controls/skControl.h"
#include "engine/skUseStract.h"
#include "html/skHTML.h"
#include "html/uHtmlViewer.h"
#include "shell/uMain.h"
#include "support/DialogRecorder.h"
#include "util/uAppDir.h"
#include "util/uHostFs.h"

#include <QAccessible>
#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {

bool WaitFor(const std::function<bool()>& done, int ms = 20000) {
    if (done())
        return true;
    QEventLoop loop;
    QTimer poll, limit;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    poll.start(20);
    limit.start(ms);
    loop.exec();
    return done();
}

void Dump(QAccessibleInterface* a, int depth, QString& out) {
    if (!a || depth > 40)
        return;
    const QAccessible::State st = a->state();
    out += QString(depth * 2, ' ') + QString::number(a->role(), 16) + " [" +
           a->text(QAccessible::Name) + "] {" + a->text(QAccessible::Description) + "}" +
           (st.invisible ? " inv" : "") + (st.focusable ? " foc" : "") +
           (st.checkable ? " chk" : "") + (st.checked ? " on" : "") + " " +
           (a->object() ? a->object()->metaObject()->className() : "") + "\n";
    for (int i = 0; i < a->childCount(); ++i)
        Dump(a->child(i), depth + 1, out);
}

} // namespace

TEST(Accessibility, Explore) {
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--force-renderer-accessibility");
    QAccessible::setActive(true);
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
    SetAppDirOverride(hostfs::fromNative(COURSE_SOURCE_DIR "/courses/sample/"));
    DialogRecorder rec;
    auto main = std::make_unique<TfrmMain>(QStringList{"courseplayer"});
    main->show();
    ASSERT_TRUE(WaitFor([&] { return main->Screen() == TfrmMain::TScreen::Instruction && !main->Busy(); }));
    RHelpAction a;
    a.Command = "go_examen";
    main->Engine()->RunAction(a);
    ASSERT_TRUE(WaitFor([&] { return main->Screen() == TfrmMain::TScreen::Test && !main->Busy(); }));
    WaitFor([] { return false; }, 3000);
    QString out;
    Dump(QAccessible::queryAccessibleInterface(main.get()), 0, out);
    QFile f("/tmp/a11y/dump.txt");
    f.open(QIODevice::WriteOnly);
    f.write(out.toUtf8());
    main.reset();
    SetAppDirOverride(QString());
}
