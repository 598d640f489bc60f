// The command line and the search for the course: options and positionals, a course named
// as a folder or as an archive, and one message naming what was looked for and where when
// there is no course; the program itself answers --help without a display and ends with
// that message instead of an empty window.
#include "shell/uStartup.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void WriteFile(const QString& path, const QByteArray& data) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// A valid archive holding one record named `name` (empty bytes).
QByteArray ArchiveWith(const QByteArray& name) {
    QByteArray b("BMA");
    b.append(4, '\0');
    const quint64 dir = 15;
    b.append(reinterpret_cast<const char*>(&dir), 8);
    b.append(char(name.size()));
    b.append(name);
    b.append(9, '\0'); // size 0, offset 0, flags 0
    return b;
}

const char kProbe[] = COURSE_BINARY_DIR "/bin/courseplayer-probe";

} // namespace

TEST(StartArgs, OptionsAndPositionals) {
    struct Case {
        QStringList args;
        bool strict, help, version;
        QString course;
        QStringList handedOn;
        bool error;
    };
    const QString p = QStringLiteral("courseplayer");
    const Case cases[] = {
        {{p}, true, false, false, {}, {p}, false},
        {{p, "--help"}, true, true, false, {}, {p}, false},
        {{p, "-h"}, true, true, false, {}, {p}, false},
        {{p, "--version"}, true, false, true, {}, {p}, false},
        // The program to return to keeps its place as the first positional.
        {{p, "--course", "/c/x.dat", "C:\\prog.exe"},
         true,
         false,
         false,
         "/c/x.dat",
         {p, "C:\\prog.exe"},
         false},
        {{p, "C:\\prog.exe", "--course=/c"}, true, false, false, "/c", {p, "C:\\prog.exe"}, false},
        // The desktop entry's "--course %f" launched from the menu, without a file.
        {{p, "--course"}, true, false, false, {}, {p}, false},
        {{p, "--course", "--version"}, true, false, false, "--version", {p}, false},
        {{p, "--bogus"}, true, false, false, {}, {p}, true},
        // Before the application exists the platform's options are still there.
        {{p, "-platform", "xcb", "--help"}, false, true, false, {}, {p, "xcb"}, false},
    };
    for (const Case& c : cases) {
        const TStartOptions o = ParseStartArgs(c.args, c.strict);
        const QString what = c.args.join(u' ');
        EXPECT_EQ(o.Help, c.help) << what.toStdString();
        EXPECT_EQ(o.Version, c.version) << what.toStdString();
        EXPECT_EQ(o.Course, c.course) << what.toStdString();
        if (!c.error) {
            EXPECT_EQ(o.Args, c.handedOn) << what.toStdString();
        }
        EXPECT_EQ(!o.Error.isEmpty(), c.error) << what.toStdString();
    }
    EXPECT_TRUE(StartUsage().contains("--course")) << StartUsage().toStdString();
}

TEST(LocateCourse, FindsTheCourseOrSaysWhatIsMissing) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString root = tmp.path();
    // program folder with the archive; a loose course; an archive of another name; a
    // damaged archive; an archive without struct_main.txt; an empty folder.
    WriteFile(root + "/prog/interface.dat", ArchiveWith("struct_main.txt"));
    WriteFile(root + "/loose/Struct_Main.TXT", "[form]\n");
    WriteFile(root + "/named/physics.dat", ArchiveWith("struct_main.txt"));
    WriteFile(root + "/bad/interface.dat", QByteArray("BMX") + QByteArray(20, 0));
    WriteFile(root + "/badloose/interface.dat", QByteArray("BMX") + QByteArray(20, 0));
    WriteFile(root + "/badloose/struct_main.txt", "[form]\n");
    WriteFile(root + "/nomain/interface.dat", ArchiveWith("options.txt"));
    QDir().mkpath(root + "/empty");

    TCourseStart r = LocateCourse({}, root + "/prog");
    EXPECT_TRUE(r.Problem.isEmpty()) << r.Problem.toStdString();
    EXPECT_EQ(r.Archive, root + "/prog/interface.dat");

    r = LocateCourse(root + "/loose", root + "/prog");
    EXPECT_TRUE(r.Problem.isEmpty()) << r.Problem.toStdString();
    EXPECT_EQ(r.Folder, root + "/loose");

    r = LocateCourse(root + "/named/physics.dat", root + "/prog");
    EXPECT_TRUE(r.Problem.isEmpty()) << r.Problem.toStdString();
    EXPECT_EQ(r.Folder, root + "/named");
    EXPECT_EQ(r.Archive, root + "/named/physics.dat");

    // Loose files beside a damaged archive are still a course (the mount reports it).
    r = LocateCourse(root + "/badloose", root + "/prog");
    EXPECT_TRUE(r.Problem.isEmpty()) << r.Problem.toStdString();

    struct Bad {
        QString course;
        QStringList mentions;
    };
    const Bad bad[] = {
        {root + "/empty", {"Курс не найден", root + "/empty", "interface.dat", "struct_main.txt"}},
        {root + "/bad", {"повреждён", root + "/bad/interface.dat", "Неверная сигнатура"}},
        {root + "/nomain/interface.dat", {root + "/nomain/interface.dat", "struct_main.txt"}},
        {root + "/nowhere", {"Курс не найден", root + "/nowhere"}},
    };
    for (const Bad& b : bad) {
        r = LocateCourse(b.course, root + "/prog");
        for (const QString& m : b.mentions)
            EXPECT_TRUE(r.Problem.contains(m))
                << b.course.toStdString() << ": " << r.Problem.toStdString();
    }
    // Nothing beside the program either.
    r = LocateCourse({}, root + "/empty");
    EXPECT_TRUE(r.Problem.contains(root + "/empty")) << r.Problem.toStdString();

    // An installed program (prefix/bin) opens the sample installed beside it
    // (prefix/share/courseplayer/sample); a course beside the program still wins.
    WriteFile(root + "/usr/share/courseplayer/sample/interface.dat",
              ArchiveWith("struct_main.txt"));
    QDir().mkpath(root + "/usr/bin");
    r = LocateCourse({}, root + "/usr/bin");
    EXPECT_TRUE(r.Problem.isEmpty()) << r.Problem.toStdString();
    EXPECT_EQ(r.Folder, root + "/usr/share/courseplayer/sample");
    EXPECT_EQ(r.Archive, root + "/usr/share/courseplayer/sample/interface.dat");
    WriteFile(root + "/usr/bin/interface.dat", ArchiveWith("struct_main.txt"));
    EXPECT_EQ(LocateCourse({}, root + "/usr/bin").Folder, root + "/usr/bin");
}

TEST(ProgramStart, HelpWithoutDisplayAndNoCourseEndsWithTheMessage) {
    QProcess help;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.insert("QT_QPA_PLATFORM", "xcb");
    help.setProcessEnvironment(env);
    help.start(QString::fromLatin1(kProbe), {"--help"});
    ASSERT_TRUE(help.waitForFinished(60000));
    EXPECT_EQ(help.exitCode(), 0);
    const QString usage = QString::fromLocal8Bit(help.readAllStandardOutput());
    EXPECT_TRUE(usage.contains("--course")) << usage.toStdString();
    EXPECT_TRUE(usage.contains("--version")) << usage.toStdString();

    // The probe's message boxes answer at once; the program ends instead of building an
    // empty window.
    QTemporaryDir empty;
    QProcess run;
    run.start(QString::fromLatin1(kProbe), {"--course", empty.path()});
    ASSERT_TRUE(run.waitForFinished(60000));
    EXPECT_EQ(run.exitCode(), 1);
    const QString err = QString::fromLocal8Bit(run.readAllStandardError());
    EXPECT_TRUE(err.contains("Курс не найден")) << err.toStdString();
    EXPECT_TRUE(err.contains(empty.path())) << err.toStdString();
}
