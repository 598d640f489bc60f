// "О программе…" in the window menu of any skinned window, chosen by keys, shows the
// program's version and the versions and licences of what it ships and uses.
#include "controls/skForm.h"
#include "html/uShockwaveEx.h"
#include "shell/uAbout.h"
#include "support/DialogRecorder.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

TEST(AboutBox, EveryWindowMenuOffersItWithTheVersionsAndLicences) {
    SetFlashEmulatorFolder(QStringLiteral(COURSE_BINARY_DIR "/bin/ruffle"));
    const auto previous = TSkForm::ShowAbout;
    InstallAboutBox();
    DialogRecorder dialogs;
    TSkForm window;
    window.resize(300, 200);
    window.show();
    // Once with the window system's own menu, once with a course's menu.
    QMenu courseMenu;
    courseMenu.addAction(QStringLiteral("О курсе"));
    for (QMenu* given : {static_cast<QMenu*>(nullptr), &courseMenu}) {
        window.SkinFrame->SetSystemMenu(given);
        QStringList offered;
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            for (QAction* a : menu->actions())
                offered << a->text();
            menu->setActiveAction(menu->actions().last());
            QTest::keyClick(menu, Qt::Key_Return);
        });
        window.SkinFrame->ShowSystemMenu(window.mapToGlobal(QPoint(10, 10)));
        EXPECT_EQ(offered.last(), QStringLiteral("О программе…"))
            << offered.join(u'|').toStdString();
        if (given)
            EXPECT_EQ(offered.first(), QStringLiteral("О курсе"));
        // The course's menu is left as it was given.
        EXPECT_EQ(courseMenu.actions().size(), 1);
    }
    ASSERT_EQ(dialogs.messages.size(), 2u);
    const QString text = dialogs.messages.back().Text;
    for (const QString& part :
         {QStringLiteral("Версия 0."), QStringLiteral("Qt ") + QString::fromLatin1(qVersion()),
          QStringLiteral("MIT"), QStringLiteral("LGPL")})
        EXPECT_TRUE(text.contains(part)) << text.toStdString();
    if (FlashEmulatorInstalled())
        EXPECT_TRUE(text.contains(QStringLiteral("ruffle 0."))) << text.toStdString();
    TSkForm::ShowAbout = previous;
}
