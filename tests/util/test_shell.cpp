/*
 * Exercises the opening of programs, documents and addresses, from the bare decision to the actual
 * start of a process. The tests build real files in temporary folders, point the application
 * folder at one of them or put stub programs first on PATH, and then look at the marker files the
 * scripts leave and at the messages shown. The application folder, PATH, the document viewer and
 * the hook are shared by the whole process, so a test that changes one puts it back. Apart from
 * the hook test they are left out on Windows, since the scripts are written for /bin/sh.
 */
#include "util/uShell.h"

#include "support/DialogRecorder.h"
#include "support/QtPrinters.h"
#include "support/TestCourseFolders.h"
#include "util/uAppDir.h"
#include "util/uHostFs.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <gtest/gtest.h>

#ifndef Q_OS_WIN
// The script writes each argument it receives in brackets on its own line, which shows exactly
// where the parameter string was split.
TEST(Shell, StartsAProgramWithItsParametersAndNoCommandShell) {
    QTemporaryDir tmp;
    const QString out = tmp.filePath("args.txt");
    QFile script(tmp.filePath("record.sh"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The list is written under another name and then renamed, so the loop below, which waits for
    // the final name to exist, cannot read a half-written file.
    script.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done > '%1.part'\n"
                                "mv '%1.part' '%1'\n")
                     .arg(out)
                     .toUtf8());
    script.close();
    // Without the execute permission the system would not run the script.
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);

    // The program is named in Windows form and another letter case.
    SetAppDirOverride(hostfs::fromNative(tmp.path()) + u'\\');
    // The file on disk is "record.sh", so the start works only if the name is matched without
    // regard to case.
    const QString win = hostfs::fromNative(tmp.path()) + "\\RECORD.SH";
    // The quotes keep "a b" together as one argument and are dropped. The $(...) part is split at
    // its space into two plain arguments; a command shell would have run touch instead.
    ShellOpen(win, "\"a b\" $(touch pwned) 0#10#20#800#600", "open");
    SetAppDirOverride(QString());
    // The script runs in its own process, so its result is polled for, with 20 seconds as the
    // limit.
    QDeadlineTimer deadline(20000);
    while (!QFile::exists(out) && !deadline.hasExpired())
        QThread::msleep(10);
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("[a b]\n[$(touch]\n[pwned)]\n[0#10#20#800#600]\n"));
    EXPECT_FALSE(QFile::exists(tmp.filePath("pwned")));
}
#endif

#ifndef Q_OS_WIN
namespace {

// A script that leaves `marker` behind when it runs.
QString writeScript(const QString& path, const QString& marker) {
    // The EXPECT forms are used here because an ASSERT cannot stand in a function that returns a
    // value.
    QFile script(path);
    EXPECT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\ntouch '%1'\n").arg(marker).toUtf8());
    script.close();
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    return path;
}

// The file is looked for once more after the loop, so one that appears just as the time runs out
// still counts.
bool waitForFile(const QString& path) {
    QDeadlineTimer deadline(20000);
    while (!QFile::exists(path) && !deadline.hasExpired())
        QThread::msleep(10);
    return QFile::exists(path);
}

} // namespace

// A course may start its own programs; one outside it, or a bare name found on the search
// path, runs nothing and is refused with a message. The course's own program started
// after them shows that the refused ones would have had their turn.
TEST(Shell, CourseContentStartsOnlyProgramsInsideTheCourse) {
    const TCourseFoldersOnly only;
    // The course, a place outside it and a folder for the search path are kept apart, so each
    // script's marker tells by which route it was run.
    QTemporaryDir courseDir, outside, bin;
    const QString course = hostfs::fromNative(courseDir.path()) + u'\\';
    SetAppDirOverride(course);
    const QString inMarker = courseDir.filePath("in.txt");
    writeScript(courseDir.filePath("own.sh"), inMarker);
    const QString outMarker = outside.filePath("ran.txt");
    const QString hostile = hostfs::fromNative(writeScript(outside.filePath("evil.sh"), outMarker));
    // This script's own marker is path.txt, separate from the one of evil.sh.
    writeScript(bin.filePath("course-evil-probe"), outside.filePath("path.txt"));
    const QByteArray oldPath = qgetenv("PATH");
    // Placed first on PATH, so the bare name would be found if the search path were used. The old
    // entries stay because the scripts need touch.
    qputenv("PATH", QFile::encodeName(bin.path()) + ':' + oldPath);

    DialogRecorder dialogs;
    ShellOpen(hostile, QString(), "open");
    ShellOpen("course-evil-probe", QString(), "open");
    // The text of this path begins with the course folder but climbs out of it through "..", so
    // comparing the beginning of the string is not enough to place it.
    ShellOpen(course + "..\\" + QFileInfo(outside.path()).fileName() + "\\evil.sh", QString(),
              "open");
    ShellOpen(course + "OWN.SH", QString(), "open");
    // PATH and the application folder are restored before the checks, once the last start has been
    // requested.
    qputenv("PATH", oldPath);
    SetAppDirOverride(QString());

    EXPECT_TRUE(waitForFile(inMarker));
    EXPECT_FALSE(QFile::exists(outMarker));
    EXPECT_FALSE(QFile::exists(outside.filePath("path.txt")));
    // One message for each of the three refused requests; the course's own program adds none.
    EXPECT_EQ(dialogs.texts().size(), 3) << dialogs.texts().join(u'\n').toStdString();
}

// What course content may name, and what becomes of it.
TEST(Shell, DecidesByKindAndPlace) {
    const TCourseFoldersOnly only;
    // The same kinds of file are placed inside and outside the course, so that the table can vary
    // place and kind separately.
    QTemporaryDir courseDir, outside;
    const QString course = hostfs::fromNative(courseDir.path()) + u'\\';
    const QString out = hostfs::fromNative(outside.path()) + u'\\';
    SetAppDirOverride(course);
    // The one-byte files are never run: DecideShellOpen only says what would be done. The flag
    // decides whether a file looks like a program by its permission.
    auto put = [](const QString& native, bool exec) {
        QFile f(native);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.close();
        if (exec)
            f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    };
    put(courseDir.filePath("run.sh"), true);
    put(courseDir.filePath("menu.desktop"), false);
    put(courseDir.filePath("own.pdf"), false);
    put(outside.filePath("doc.pdf"), false);
    // A link inside the course that leads outside. Paths through "out" must be judged by where
    // they end, which is why "out\doc.pdf" and "out\tool" are refused in the table.
    QFile::link(outside.path(), courseDir.filePath("out"));
    // "tool" has no extension, so its execute permission is what marks it as a program. The next
    // two have no such permission and count as programs by their names, the .EXE in either letter
    // case.
    put(outside.filePath("tool"), true);
    put(outside.filePath("launch.desktop"), false);
    put(outside.filePath("setup.EXE"), false);
    // The same program as a file: address, which must not get round the rule for paths.
    const QString urlOut = QUrl::fromLocalFile(outside.filePath("tool")).toString();
    using D = RShellDecision;
    // The verb matters inside the course: run.sh is started for "open" but goes to a handler for
    // "edit". Outside it a program is refused for both verbs. A missing file gets the "not found"
    // message rather than the one about place, as the nothere.exe row shows. Of the addresses,
    // http, mailto and a bare www name go to a handler, while javascript and ms-msdt are refused.
    const struct {
        QString file;
        const char* verb;
        D::Kind action;
        const char* message; // start of the refusal
    } cases[] = {
        {course + "run.sh", "open", D::Start, ""},
        {course + "RUN.SH", "edit", D::Handler, ""},
        {course + "menu.desktop", "open", D::Start, ""},
        {course + "own.pdf", "open", D::Handler, ""},
        {course.chopped(1), "open", D::Handler, ""}, // a folder
        // documents and folders outside are not the course's to hand to the desktop
        {out + "doc.pdf", "open", D::Refuse, "Не найден файл \r\n"},
        {out.chopped(1), "open", D::Refuse, "Не найден файл \r\n"},
        {course + "out\\doc.pdf", "open", D::Refuse, "Не найден файл \r\n"},
        {"file:///etc/passwd", "open", D::Refuse, "Не найден файл \r\nfile:///etc/passwd"},
        {course + "out\\tool", "open", D::Refuse, "Программа вне папки курса"},
        {out + "tool", "open", D::Refuse, "Программа вне папки курса не запускается: "},
        {out + "tool", "edit", D::Refuse, "Программа вне папки курса не запускается: "},
        {out + "launch.desktop", "open", D::Refuse, "Программа вне папки курса"},
        {out + "setup.exe", "open", D::Refuse, "Программа вне папки курса"},
        {course + "..\\" + QFileInfo(outside.path()).fileName() + "\\tool", "open", D::Refuse,
         "Программа вне папки курса"},
        {urlOut, "open", D::Refuse, "Программа вне папки курса"},
        {"sh", "open", D::Refuse, "Не найден файл: sh"},
        {course + "nothere.exe", "open", D::Refuse, "Не найден файл: "},
        {"http://example.org/", "open", D::Handler, ""},
        {"mailto:teacher@school.ru", "open", D::Handler, ""},
        {"www.example.org", "open", D::Handler, ""},
        {"javascript:alert(1)", "open", D::Refuse, "Адрес не открывается: javascript:alert(1)"},
        {"ms-msdt:/id", "open", D::Refuse, "Адрес не открывается: "},
    };
    for (const auto& c : cases) {
        // Decides without starting anything, so the rows can name real addresses.
        const D d = DecideShellOpen(c.file, c.verb);
        EXPECT_EQ(d.Action, c.action) << c.file.toStdString() << " " << c.verb;
        const QString message = QString::fromUtf8(c.message);
        // An empty expectation must be compared separately: each string starts with the empty one,
        // so startsWith alone would let an unexpected message pass.
        EXPECT_TRUE(message.isEmpty() ? d.Message.isEmpty() : d.Message.startsWith(message))
            << c.file.toStdString() << ": " << d.Message.toStdString();
    }
    SetAppDirOverride(QString());
}
#endif

#ifndef Q_OS_WIN
// A document or address no program of the desktop takes is not left to a line on standard
// error: the user reads which file or address it was, or the player's own viewer shows a
// page; one that has a program goes to it without a message.
TEST(Shell, WhatNoProgramOpensIsReported) {
    QTemporaryDir tmp, bin;
    const QString marker = tmp.filePath("opened");
    const QString answer = tmp.filePath("handler");
    auto script = [&](const QString& name, const QString& body) {
        QFile f(bin.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(("#!/bin/sh\n" + body + "\n").toUtf8());
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    };
    // xdg-mime names a program only when the test has written one.
    script("xdg-mime", QStringLiteral("cat '%1' 2>/dev/null; exit 0").arg(answer));
    // Appends one line per call, so the file shows both whether xdg-open ran and with which
    // addresses.
    script("xdg-open", QStringLiteral("echo \"$1\" >> '%1'").arg(marker));
    const QByteArray path = qgetenv("PATH");
    // The stubs come before the real commands of the same names; the rest of PATH stays because
    // they call cat.
    qputenv("PATH", bin.path().toLocal8Bit() + ':' + path);
    // An empty page is enough, but it has to exist: a missing file would be reported for that
    // reason instead.
    QFile page(tmp.filePath("index.htm"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();
    const QString win = hostfs::fromNative(tmp.filePath("index.htm"));

    struct Case {
        QString target;
        QString mention; // in the message; "" when none is expected
    };
    // At this point the answer file does not exist, so the xdg-mime stub prints nothing and no
    // target has a program.
    const Case none[] = {
        {win, tmp.filePath("index.htm")},
        {"mailto:teacher@example.org", "teacher@example.org"},
        {"https://example.org/page", "https://example.org/page"},
    };
    // A new recorder for each target makes the count of one message apply to that target alone.
    for (const Case& c : none) {
        DialogRecorder dialogs;
        ShellOpen(c.target, "", "open");
        ASSERT_EQ(dialogs.texts().size(), 1) << c.target.toStdString();
        EXPECT_TRUE(dialogs.texts()[0].contains(c.mention)) << dialogs.texts()[0].toStdString();
    }
    EXPECT_FALSE(QFile::exists(marker)); // nothing was handed to xdg-open

    // The player's own viewer reads the page instead.
    {
        DialogRecorder dialogs;
        QString shown;
        // Returning true says that the viewer took the page, so no message follows. The lambda
        // refers to locals of this block, hence the earlier viewer is put back before the block
        // ends.
        auto previous = SetShellDocumentViewer([&](const QString& native) {
            shown = native;
            return true;
        });
        ShellOpen(win, "", "open");
        SetShellDocumentViewer(previous);
        // Canonical paths are compared, because the two strings may spell the same file
        // differently.
        EXPECT_EQ(QFileInfo(shown).canonicalFilePath(), QFileInfo(page).canonicalFilePath());
        EXPECT_TRUE(dialogs.texts().isEmpty());
    }

    // With a program for it: handed over, no message.
    {
        // The block closes the file and so writes its content out before the stub has to read it.
        QFile a(answer);
        ASSERT_TRUE(a.open(QIODevice::WriteOnly));
        a.write("browser.desktop\n");
    }
    {
        DialogRecorder dialogs;
        ShellOpen("https://example.org/page", "", "open");
        EXPECT_TRUE(dialogs.texts().isEmpty());
    }
    // Put back ahead of the ASSERT below, which would leave the test early.
    qputenv("PATH", path);
    QDeadlineTimer deadline(20000);
    while (!QFile::exists(marker) && !deadline.hasExpired())
        QThread::msleep(10);
    QFile opened(marker);
    ASSERT_TRUE(opened.open(QIODevice::ReadOnly));
    // The exact content shows one handover in the whole test: neither the earlier requests nor the
    // page shown by the viewer added a line.
    EXPECT_EQ(opened.readAll(), QByteArray("https://example.org/page\n"));
}
#endif

// With a hook installed the request goes to the hook with its file, parameters and verb unchanged.
TEST(Shell, AHookSeesRequestsInsteadOfTheShell) {
    QStringList seen;
    auto previous = SetShellOpenHook(
        [&](const QString& f, const QString& p, const QString& v) { seen << f << p << v; });
    ShellOpen("http://example.org/", "", "open");
    EXPECT_EQ(seen, (QStringList{"http://example.org/", "", "open"}));
    // The hook holds a reference to the local list, so it must be replaced before the test
    // returns.
    SetShellOpenHook(previous);
}
