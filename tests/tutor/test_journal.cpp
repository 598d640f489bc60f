#include "tutor/uJournal.h"

#include "TutorFixture.h"
#include "support/DialogRecorder.h"
#include "support/QtPrinters.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSysInfo>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>
#endif

namespace {

const QString kTemplate = "<html><body><table>\r\n<insert>\r\n</table>\r\n"
                          "<img src=\"img/arrow-read.gif\"> <img src=\"img/arrow-read.gif\">\r\n"
                          "</body></html>\r\n";

QString Row(const QString& text) {
    return "<tr><td>" + text + "</td></tr>\r\n<insert>";
}

// The system's own text for an error number, as a journal message must name it.
QString Reason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

class JournalFixture : public ::testing::Test {
protected:
    void SetUp() override {
        course.Write("content\\Journal.htm", kTemplate);
        appData = course.WinPath("appdata");
        journal.SetAppDataOverride(appData);
        journal.SetDirJournal("Курс");
    }
    void TearDown() override { TJournal::SetBeforeRenameHook({}); }
    QByteArray FileBytes() const {
        QFile f(hostfs::toNative(journal.JournalFile()));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString FileText() const { return cp1251::decode(FileBytes()); }

    TTempCourse course;
    QString appData;
    TJournal journal;
};

} // namespace

TEST_F(JournalFixture, FolderUnderTheApplicationDataFolder) {
    EXPECT_EQ(journal.JournalFolder(), appData + "\\Курс\\");
    journal.SetDirJournal("Курс\\");
    EXPECT_EQ(journal.JournalFolder(), appData + "\\Курс\\");
    journal.SetDirJournal("");
    EXPECT_EQ(journal.JournalFile(), appData + "\\Journal.htm");
    journal.SetAppDataOverride(appData + "\\");
    EXPECT_EQ(journal.JournalFile(), appData + "\\Journal.htm");
    // A course cannot send its journal out of the application-data folder.
    for (const char* dir : {"..\\..\\Курс", "C:\\Курс", "\\.\\Курс\\..", "../ . /Курс"}) {
        journal.SetDirJournal(dir);
        EXPECT_EQ(journal.JournalFolder(), appData + "\\Курс\\") << dir;
    }
    journal.SetAppDataOverride("");
    EXPECT_FALSE(journal.JournalFolder().isEmpty()); // the shell's folder
}

TEST_F(JournalFixture, RowsPileUpInOrderInWindows1251) {
    DialogRecorder rec;
    EXPECT_FALSE(journal.UpdateJournalButton());
    for (const char* row : {"первая", "вторая", "третья"})
        ASSERT_TRUE(journal.AppendJournal(Row(QString::fromUtf8(row))));
    EXPECT_TRUE(journal.UpdateJournalButton());
    const QString want = "<html><body><table>\r\n<tr><td>первая</td></tr>\r\n"
                         "<tr><td>вторая</td></tr>\r\n<tr><td>третья</td></tr>\r\n<insert>\r\n"
                         "</table>\r\n<img src=\"img/arrow-read.gif\"> "
                         "<img src=\"img/arrow-read.gif\">\r\n</body></html>\r\n";
    EXPECT_EQ(FileBytes(), cp1251::encode(want));
    EXPECT_TRUE(rec.texts().isEmpty());
    // Other programs of the user (a browser showing the journal) can still read it.
    const QString native = hostfs::toNative(journal.JournalFile());
    EXPECT_TRUE(QFile::permissions(native) & QFileDevice::ReadOther);

    ASSERT_TRUE(journal.ClearJournal());
    EXPECT_EQ(FileText(), kTemplate);
    // No temporary files are left beside it.
    const QStringList left = QDir(hostfs::toNative(journal.JournalFolder())).entryList(QDir::Files);
    EXPECT_EQ(left, QStringList{"Journal.htm"});
}

// The journal keeps the encoding its page declares, so that a browser shows it right too;
// without a declaration it is Windows-1251 unless a result holds a character that code page
// lacks. Either way it reads back the same.
TEST_F(JournalFixture, WrittenInTheEncodingItsPageDeclares) {
    const QString utf8Page = "<html><head><meta charset=\"utf-8\"></head><body>\r\n<insert>\r\n"
                             "</body></html>\r\n";
    const QString ansiPage = "<html><head><meta charset=windows-1251></head><body>\r\n<insert>"
                             "\r\n</body></html>\r\n";
    struct {
        const char* name;
        QByteArray templateBytes;
        QString row;
        bool utf8;
    } rows[] = {
        {"declared utf-8", utf8Page.toUtf8(), "ёж", true},
        {"declared utf-8, saved with a mark", "\xEF\xBB\xBF" + utf8Page.toUtf8(), "ёж", true},
        {"declared windows-1251", cp1251::encode(ansiPage), "ёж", false},
        {"undeclared", cp1251::encode(kTemplate), "ёж", false},
        {"undeclared, a character beyond Windows-1251", cp1251::encode(kTemplate), "ёж ⌄", true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        course.WriteBytes("content\\Journal.htm", r.templateBytes);
        ASSERT_TRUE(journal.ClearJournal());
        ASSERT_TRUE(journal.AppendJournal(Row(r.row)));
        ASSERT_TRUE(journal.AppendJournal(Row("2")));
        const QByteArray bytes = FileBytes();
        const QString cell = "<tr><td>" + r.row + "</td></tr>";
        EXPECT_EQ(bytes.contains(r.utf8 ? cell.toUtf8() : cp1251::encode(cell)), true);
        EXPECT_TRUE(journal.ShowJournal().contains(cell + "\r\n<tr><td>2</td></tr>"));
    }
}

TEST_F(JournalFixture, ShownTextMakesTheFirstArrowAbsolute) {
    journal.AppendJournal(Row("x"));
    const QString text = journal.ShowJournal();
    EXPECT_TRUE(text.contains("<img src=\"" + AppDir() +
                              "Content\\img\\arrow-read.gif\"> "
                              "<img src=\"img/arrow-read.gif\">"))
        << text.toStdString();
    journal.SetDirJournal("other"); // no journal there yet: the template is shown
    EXPECT_TRUE(journal.ShowJournal().contains("<insert>"));
}

TEST_F(JournalFixture, AKilledWriterLeavesThePreviousJournalWhole) {
    ASSERT_TRUE(journal.AppendJournal(Row("one")));
    const QByteArray before = FileBytes();
    TJournal::SetBeforeRenameHook([] { return false; });
    EXPECT_FALSE(journal.AppendJournal(Row("two")));
    EXPECT_EQ(FileBytes(), before);
    const QDir folder(hostfs::toNative(journal.JournalFolder()));
    EXPECT_EQ(folder.entryList({"Journal.htm.*"}, QDir::Files).size(), 1); // the killed one's
    TJournal::SetBeforeRenameHook({});
    ASSERT_TRUE(journal.AppendJournal(Row("three")));
    EXPECT_TRUE(
        FileText().contains("<tr><td>one</td></tr>\r\n<tr><td>three</td></tr>\r\n<insert>"));
    EXPECT_EQ(folder.entryList({"Journal.htm.*"}, QDir::Files), QStringList()); // removed
}

// A lock left by a player that is gone (its process no longer runs, or it was killed
// before it wrote itself into the lock) is taken over at once: the row is written.
TEST_F(JournalFixture, ALockWhoseHolderIsGoneIsTakenOverAtOnce) {
    QProcess gone;
    gone.start("true", {});
    ASSERT_TRUE(gone.waitForStarted());
    const qint64 deadPid = gone.processId();
    ASSERT_TRUE(gone.waitForFinished());
    const struct {
        const char* Name;
        QByteArray Content;
        int AgeSecs;
    } cases[] = {
        {"a process that is gone",
         QByteArray::number(deadPid) + "\ncourseplayer\n" + QSysInfo::machineHostName().toUtf8() +
             "\n",
         0},
        {"an empty lock of a killed player", "", 10},
        {"a lock that cannot be read", "\xff\xfe garbage", 10},
    };
    ASSERT_TRUE(journal.AppendJournal(Row("first"))); // makes the folder
    const QString lock = hostfs::toNative(journal.JournalFile()) + ".lock";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        QFile f(lock);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.Content);
        f.close();
        if (c.AgeSecs > 0) {
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-c.AgeSecs),
                                      QFileDevice::FileModificationTime));
            f.close();
        }
        DialogRecorder rec;
        ASSERT_TRUE(journal.AppendJournal(Row(c.Name)));
        EXPECT_TRUE(rec.messages.empty()) << rec.texts().join(u'|').toStdString();
        EXPECT_TRUE(FileText().contains(c.Name));
        EXPECT_FALSE(QFile::exists(lock)); // released as usual afterwards
    }
}

// A journal that is a symbolic link leads to whatever it names: it is neither read nor
// written through, and the file it names stays as it was.
TEST_F(JournalFixture, AJournalThatIsASymbolicLinkIsRefused) {
    ASSERT_TRUE(journal.AppendJournal(Row("first")));
    const QString native = hostfs::toNative(journal.JournalFile());
    const QString target = hostfs::toNative(course.WinPath("private.txt"));
    QFile t(target);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write("private <insert>");
    t.close();
    ASSERT_TRUE(QFile::remove(native));
    ASSERT_TRUE(QFile::link(target, native));
    DialogRecorder rec;
    EXPECT_FALSE(journal.AppendJournal(Row("row")));
    EXPECT_FALSE(journal.ClearJournal());
    EXPECT_EQ(journal.ShowJournal(), QString());
    ASSERT_EQ(rec.messages.size(), 3u);
    for (const QString& text : rec.texts())
        EXPECT_EQ(text, "Журнал — символическая ссылка: он не читается и не записывается\r\n" +
                            journal.JournalFile());
    ASSERT_TRUE(t.open(QIODevice::ReadOnly));
    EXPECT_EQ(t.readAll(), QByteArray("private <insert>"));
    EXPECT_TRUE(QFileInfo(native).isSymLink());
}

TEST_F(JournalFixture, UnwritablePlacesShowAMessageAndKeepTheOldJournal) {
    DialogRecorder rec;
    // The journal folder cannot be made: a file has its name.
    course.Write("appdata\\Курс", "a file");
    EXPECT_FALSE(journal.AppendJournal(Row("x")));
    ASSERT_EQ(rec.texts().size(), 1);
    EXPECT_TRUE(rec.texts()[0].startsWith("Не удалось создать папку журнала"));

    // The journal cannot be replaced: a folder has its name.
    journal.SetDirJournal("Курс2");
    QDir().mkpath(hostfs::toNative(journal.JournalFile()) + "/inner");
    EXPECT_FALSE(journal.AppendJournal(Row("x")));
    ASSERT_EQ(rec.texts().size(), 2);
    EXPECT_TRUE(rec.texts()[1].startsWith("Не удалось записать журнал"))
        << rec.texts()[1].toStdString();
    EXPECT_TRUE(QDir(hostfs::toNative(journal.JournalFile()) + "/inner").exists());
}

TEST_F(JournalFixture, AJournalThatCannotBeReadIsNotReplaced) {
    // Reading /proc/self/mem from its start fails even for root; through a link it is not
    // even tried.
    if (!QFile::exists("/proc/self/mem"))
        GTEST_SKIP() << "needs /proc";
    DialogRecorder rec;
    QDir().mkpath(hostfs::toNative(journal.JournalFolder()));
    const QString native = hostfs::toNative(journal.JournalFile());
    ASSERT_TRUE(QFile::link("/proc/self/mem", native));
    EXPECT_FALSE(journal.AppendJournal(Row("x")));
    ASSERT_EQ(rec.texts().size(), 1);
    EXPECT_TRUE(rec.texts()[0].startsWith("Журнал — символическая ссылка"));
    EXPECT_EQ(QFileInfo(native).symLinkTarget(), "/proc/self/mem"); // left as it was
    EXPECT_FALSE(journal.ShowJournal().contains("<insert>"));
}

TEST_F(JournalFixture, MissingTemplateOrMarker) {
    DialogRecorder rec;
    QFile::remove(course.Native("content/Journal.htm"));
    EXPECT_FALSE(journal.AppendJournal(Row("x"))); // nowhere to go: not written, and said so
    EXPECT_FALSE(journal.UpdateJournalButton());
    EXPECT_FALSE(journal.ClearJournal());
    ASSERT_EQ(rec.texts().size(), 2);
    EXPECT_TRUE(rec.texts()[0].startsWith("Не найден файл"));

    // Without a template a journal that lost its marker has no replacement: it stays.
    course.Write("appdata\\Курс\\Journal.htm", "<p>old rows</p>");
    EXPECT_FALSE(journal.AppendJournal(Row("x")));
    EXPECT_EQ(FileText(), "<p>old rows</p>");
    EXPECT_FALSE(journal.ClearJournal()); // a missing template does not wipe the journal
    EXPECT_EQ(FileText(), "<p>old rows</p>");
    EXPECT_EQ(QDir(hostfs::toNative(journal.JournalFolder())).entryList(QDir::Files),
              QStringList{"Journal.htm"});
    ASSERT_EQ(rec.texts().size(), 4);

    // A template without the marker cannot take the row either.
    course.Write("content\\Journal.htm", "<html>no marker</html>");
    journal.SetDirJournal("new");
    EXPECT_FALSE(journal.AppendJournal(Row("x")));
    ASSERT_EQ(rec.texts().size(), 5);
    EXPECT_TRUE(rec.texts()[4].contains("<insert>")) << rec.texts()[4].toStdString();
    EXPECT_TRUE(rec.texts()[4].contains(TJournal::TemplatePath)) << rec.texts()[4].toStdString();
}

TEST_F(JournalFixture, AJournalWithoutItsMarkerIsKeptAsideAndANewOneStarted) {
    TFixedClock clock(QDateTime(QDate(2026, 12, 30), QTime(21, 5, 7)));
    const QByteArray old = cp1251::encode(QString("<p>старые строки</p>\r\n"));
    course.WriteBytes("appdata\\Курс\\Journal.htm", old);
    const QString folder = hostfs::toNative(journal.JournalFolder());
    DialogRecorder rec;
    ASSERT_TRUE(journal.AppendJournal(Row("x")));
    // The row is in a new journal made from the template...
    EXPECT_EQ(FileText(), QString(kTemplate).replace("<insert>", Row("x")));
    // ...the old one is kept whole beside it under a new name, and the user is told where.
    const QString aside = "Journal-20261230-210507.htm";
    QFile kept(folder + aside);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), old);
    ASSERT_EQ(rec.texts().size(), 1);
    EXPECT_TRUE(rec.texts()[0].contains(journal.JournalFolder() + aside))
        << rec.texts()[0].toStdString();

    // A name already taken is not overwritten: the next one gets a number.
    course.WriteBytes("appdata\\Курс\\Journal.htm", "<p>second</p>");
    ASSERT_TRUE(journal.AppendJournal(Row("y")));
    QFile second(folder + "Journal-20261230-210507-2.htm");
    ASSERT_TRUE(second.open(QIODevice::ReadOnly));
    EXPECT_EQ(second.readAll(), "<p>second</p>");
    kept.seek(0);
    EXPECT_EQ(kept.readAll(), old);
    ASSERT_EQ(rec.texts().size(), 2);
    EXPECT_TRUE(rec.texts()[1].contains(journal.JournalFolder() + "Journal-20261230-210507-2.htm"));
    EXPECT_EQ(FileText(), QString(kTemplate).replace("<insert>", Row("y")));

    // A write that fails after the journal was kept aside leaves the journal where it was,
    // and no copy behind.
    course.WriteBytes("appdata\\Курс\\Journal.htm", "<p>third</p>");
    TJournal::SetBeforeRenameHook([] { return false; });
    EXPECT_FALSE(journal.AppendJournal(Row("z")));
    EXPECT_EQ(FileBytes(), "<p>third</p>");
    EXPECT_FALSE(QFile::exists(folder + "Journal-20261230-210507-3.htm"));
}

// Run by the next test in two processes at once.
TEST(JournalChild, Append) {
    const QByteArray folder = qgetenv("TUTOR_JOURNAL_CHILD");
    if (folder.isEmpty())
        GTEST_SKIP() << "runs as a child of JournalTwoPlayers";
    SetAppDirOverride(QString::fromUtf8(qgetenv("TUTOR_JOURNAL_APPDIR")));
    TJournal journal;
    journal.SetAppDataOverride(QString::fromUtf8(folder));
    const QString tag = QString::fromUtf8(qgetenv("TUTOR_JOURNAL_TAG"));
    for (int i = 0; i < 25; ++i)
        ASSERT_TRUE(journal.AppendJournal(Row(tag + QString::number(i))));
}

TEST_F(JournalFixture, TwoPlayersAppendingAtOnceKeepEveryRow) {
    journal.SetDirJournal("");
    std::vector<std::unique_ptr<QProcess>> players;
    for (const char* tag : {"a", "b"}) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TUTOR_JOURNAL_CHILD", appData);
        env.insert("TUTOR_JOURNAL_APPDIR", AppDir());
        env.insert("TUTOR_JOURNAL_TAG", tag);
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::ForwardedChannels);
        p->start(QCoreApplication::applicationFilePath(), {"--gtest_filter=JournalChild.Append"});
        players.push_back(std::move(p));
    }
    for (auto& p : players) {
        ASSERT_TRUE(p->waitForFinished(60000));
        EXPECT_EQ(p->exitCode(), 0);
    }
    const QString text = FileText();
    for (const char* tag : {"a", "b"}) {
        qsizetype at = 0;
        for (int i = 0; i < 25; ++i) {
            const QString row = QString("<tr><td>%1%2</td></tr>").arg(tag).arg(i);
            const qsizetype found = text.indexOf(row);
            ASSERT_GE(found, at) << row.toStdString(); // present and after the previous one
            at = found;
        }
    }
    EXPECT_EQ(text.count("<tr>"), 50);
}

#ifdef Q_OS_LINUX

TEST_F(JournalFixture, AReadOnlyFolderNamesItsCause) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root; JournalOnSmallFileSystems covers a "
                        "read-only file system";
    DialogRecorder rec;
    ASSERT_TRUE(journal.AppendJournal(Row("one")));
    const QByteArray before = FileBytes();
    const QString folder = hostfs::toNative(journal.JournalFolder());
    const QString parent = hostfs::toNative(appData);
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(parent).constData(), 0555), 0);
    EXPECT_FALSE(journal.AppendJournal(Row("two")));
    journal.SetDirJournal("Курс2"); // a folder that cannot be made
    EXPECT_FALSE(journal.AppendJournal(Row("two")));
    ::chmod(QFile::encodeName(parent).constData(), 0755);
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    journal.SetDirJournal("Курс");
    EXPECT_EQ(FileBytes(), before);
    ASSERT_EQ(rec.texts().size(), 2);
    EXPECT_TRUE(rec.texts()[0].startsWith("Не удалось записать журнал: " + Reason(EACCES)))
        << rec.texts()[0].toStdString();
    EXPECT_TRUE(rec.texts()[1].startsWith("Не удалось создать папку журнала: " + Reason(EACCES)))
        << rec.texts()[1].toStdString();
}

namespace {

// Fills the file system holding `folder` up with one file; true when it is full.
bool FillDisk(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder + "/filler").constData(),
                          O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return errno == ENOSPC;
    const QByteArray block(4096, 'f');
    while (::write(fd, block.constData(), size_t(block.size())) > 0) {
    }
    const bool full = errno == ENOSPC;
    ::close(fd);
    return full;
}

} // namespace

// Run by JournalOnSmallFileSystems in a mount namespace of its own, where it may mount a
// small tmpfs without touching the machine's mounts (they go with the namespace).
TEST(JournalMountChild, Cases) {
    const QByteArray mountPoint = qgetenv("TUTOR_JOURNAL_MOUNT");
    const QByteArray report = qgetenv("TUTOR_JOURNAL_REPORT");
    if (mountPoint.isEmpty())
        GTEST_SKIP() << "runs as a child of JournalOnSmallFileSystems";
    SetAppDirOverride(QString::fromUtf8(qgetenv("TUTOR_JOURNAL_APPDIR")));
    auto Report = [&](const QByteArray& text) {
        QFile f(QString::fromUtf8(report));
        if (f.open(QIODevice::WriteOnly | QIODevice::Append))
            f.write(text + "\n");
    };
    enum class Disk { ReadOnly, Full, RoomForTheLockOnly };
    struct Case {
        const char* name;
        Disk disk;
        bool folderThere; // the journal folder exists before the check
        int error;
        const char* lead;
    };
    const Case cases[] = {
        {"read-only", Disk::ReadOnly, true, EROFS, "Не удалось записать журнал: "},
        {"read-only, no folder yet", Disk::ReadOnly, false, EROFS,
         "Не удалось создать папку журнала: "},
        {"full", Disk::Full, true, ENOSPC, "Не удалось записать журнал: "},
        {"room for the lock only", Disk::RoomForTheLockOnly, true, ENOSPC,
         "Не удалось записать журнал: "},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString mnt = QString::fromUtf8(mountPoint) + "/" + QString::number(n++);
        ASSERT_TRUE(QDir().mkpath(mnt));
        const QByteArray mntBytes = QFile::encodeName(mnt);
        if (::mount("tmpfs", mntBytes.constData(), "tmpfs", 0, "size=64k") != 0) {
            Report("skip: cannot mount a tmpfs: " + QByteArray(std::strerror(errno)));
            GTEST_SKIP();
        }
        Report("mounted");
        TJournal journal;
        journal.SetAppDataOverride(hostfs::fromNative(mnt));
        journal.SetDirJournal(c.folderThere ? "Курс" : "");
        // A journal of some 20 KB, so that the lock fits where the new journal does not.
        ASSERT_TRUE(journal.AppendJournal(Row(QString(20000, QLatin1Char('r')))));
        journal.SetDirJournal("Курс");
        const QString folder = hostfs::toNative(journal.JournalFolder());
        QFile file(hostfs::toNative(journal.JournalFile()));
        QByteArray before;
        if (file.open(QIODevice::ReadOnly)) {
            before = file.readAll();
        }
        file.close();
        const QStringList entries = QDir(mnt).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        QStringList folderEntries = QDir(folder).entryList(QDir::Files);

        if (c.disk == Disk::ReadOnly) {
            ASSERT_EQ(
                ::mount(nullptr, mntBytes.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0)
                << std::strerror(errno);
        } else {
            ASSERT_TRUE(FillDisk(mnt));
            if (c.disk == Disk::RoomForTheLockOnly) {
                ASSERT_EQ(::truncate(QFile::encodeName(mnt + "/filler").constData(),
                                     QFileInfo(mnt + "/filler").size() - 8192),
                          0);
            }
            folderEntries = QDir(folder).entryList(QDir::Files);
        }

        DialogRecorder rec;
        EXPECT_FALSE(journal.AppendJournal(Row("lost?")));
        ASSERT_EQ(rec.texts().size(), 1);
        EXPECT_TRUE(rec.texts()[0].startsWith(c.lead + Reason(c.error)))
            << rec.texts()[0].toStdString();
        // The old journal is whole, and nothing of the failed write is left behind.
        if (file.open(QIODevice::ReadOnly)) {
            EXPECT_EQ(file.readAll(), before);
        }
        file.close();
        QStringList want = entries;
        if (c.disk != Disk::ReadOnly)
            want << "filler";
        want.sort();
        EXPECT_EQ(QDir(mnt).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name), want);
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), folderEntries);

        // Once there is room again the row goes in.
        if (c.disk != Disk::ReadOnly) {
            QFile::remove(mnt + "/filler");
            EXPECT_TRUE(journal.AppendJournal(Row("after")));
            EXPECT_EQ(rec.texts().size(), 1);
        }
        ::umount2(mntBytes.constData(), MNT_DETACH);
    }
}

TEST_F(JournalFixture, JournalOnSmallFileSystems) {
    // In a mount namespace of its own: as root, or as a user where user namespaces are
    // allowed (mapped to root inside).
    const QString mnt = hostfs::toNative(appData) + "/mnt";
    const QString report = hostfs::toNative(appData) + "/report.txt";
    QDir().mkpath(mnt);
    QStringList args{"--mount", "--propagation", "private"};
    if (::geteuid() != 0)
        args << "--map-root-user";
    args << QCoreApplication::applicationFilePath() << "--gtest_filter=JournalMountChild.Cases";
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TUTOR_JOURNAL_MOUNT", mnt);
    env.insert("TUTOR_JOURNAL_REPORT", report);
    env.insert("TUTOR_JOURNAL_APPDIR", AppDir());
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start("unshare", args);
    if (!child.waitForStarted())
        GTEST_SKIP() << "no unshare command to make a mount namespace: "
                     << child.errorString().toStdString();
    ASSERT_TRUE(child.waitForFinished(60000));
    const QByteArray output = child.readAll();
    QFile f(report);
    const QByteArray said = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    if (said.isEmpty())
        GTEST_SKIP() << "no mount namespace here: " << output.trimmed().toStdString();
    if (const qsizetype at = said.indexOf("skip: "); at >= 0)
        GTEST_SKIP() << said.mid(at + 6).trimmed().toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

#endif
