#include "util/uShell.h"

#include "support/QtPrinters.h"
#include "util/uHostFs.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#ifndef Q_OS_WIN
TEST(Shell, StartsAProgramWithItsParametersAndNoCommandShell) {
    QTemporaryDir tmp;
    const QString out = tmp.filePath("args.txt");
    QFile script(tmp.filePath("record.sh"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done > '%1.part'\n"
                                "mv '%1.part' '%1'\n")
                     .arg(out)
                     .toUtf8());
    script.close();
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);

    // The program is named in Windows form and another letter case.
    const QString win = hostfs::fromNative(tmp.path()) + "\\RECORD.SH";
    ShellOpen(win, "\"a b\" $(touch pwned) 0#10#20#800#600", "open");
    QDeadlineTimer deadline(20000);
    while (!QFile::exists(out) && !deadline.hasExpired())
        QThread::msleep(10);
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("[a b]\n[$(touch]\n[pwned)]\n[0#10#20#800#600]\n"));
    EXPECT_FALSE(QFile::exists(tmp.filePath("pwned")));
}
#endif

TEST(Shell, AHookSeesRequestsInsteadOfTheShell) {
    QStringList seen;
    auto previous = SetShellOpenHook(
        [&](const QString& f, const QString& p, const QString& v) { seen << f << p << v; });
    ShellOpen("http://example.org/", "", "open");
    EXPECT_EQ(seen, (QStringList{"http://example.org/", "", "open"}));
    SetShellOpenHook(previous);
}
