#include "tutor/uJournal.h"

#include "TutorFixture.h"
#include "support/DialogRecorder.h"
#include "support/QtPrinters.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace {

const QString kTemplate = "<html><body><table>\r\n<insert>\r\n</table>\r\n"
                          "<img src=\"img/arrow-read.gif\"> <img src=\"img/arrow-read.gif\">\r\n"
                          "</body></html>\r\n";

QString Row(const QString& text) {
    return "<tr><td>" + text + "</td></tr>\r\n<insert>";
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
    TJournal::SetBeforeRenameHook({});
    ASSERT_TRUE(journal.AppendJournal(Row("three")));
    EXPECT_TRUE(
        FileText().contains("<tr><td>one</td></tr>\r\n<tr><td>three</td></tr>\r\n<insert>"));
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
    // Reading /proc/self/mem from its start fails even for root: a journal that is there
    // but gives a read error.
    if (!QFile::exists("/proc/self/mem"))
        GTEST_SKIP() << "needs /proc";
    DialogRecorder rec;
    QDir().mkpath(hostfs::toNative(journal.JournalFolder()));
    const QString native = hostfs::toNative(journal.JournalFile());
    ASSERT_TRUE(QFile::link("/proc/self/mem", native));
    EXPECT_FALSE(journal.AppendJournal(Row("x")));
    ASSERT_EQ(rec.texts().size(), 1);
    EXPECT_TRUE(rec.texts()[0].startsWith("Не удалось прочитать журнал"));
    EXPECT_EQ(QFileInfo(native).symLinkTarget(), "/proc/self/mem"); // left as it was
    EXPECT_FALSE(journal.ShowJournal().contains("<insert>"));
}

TEST_F(JournalFixture, MissingTemplateOrMarker) {
    DialogRecorder rec;
    QFile::remove(course.Native("content/Journal.htm"));
    EXPECT_TRUE(journal.AppendJournal(Row("x"))); // nowhere to go, nothing written
    EXPECT_FALSE(journal.UpdateJournalButton());
    EXPECT_FALSE(journal.ClearJournal());
    ASSERT_EQ(rec.texts().size(), 2);
    EXPECT_TRUE(rec.texts()[0].startsWith("Не найден файл"));

    course.Write("appdata\\Курс\\Journal.htm", "<p>old rows</p>");
    EXPECT_TRUE(journal.AppendJournal(Row("x")));
    EXPECT_EQ(FileText(), "<p>old rows</p>");
    EXPECT_FALSE(journal.ClearJournal()); // a missing template does not wipe the journal
    EXPECT_EQ(FileText(), "<p>old rows</p>");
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
