// The example course of docs/authoring.md, packed with the archive tool as the guide says
// and opened with --course: its pages, a fixed-variant test answered right, and the journal
// row, so that the guide cannot drift from the program.
#include "ProbeClient.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <iostream>

namespace {

const QString kProgram = QStringLiteral(COURSE_BINARY_DIR "/bin/courseplayer-probe");
const QString kPack = QStringLiteral(COURSE_BINARY_DIR "/bin/coursepack");
const QString kExample = QStringLiteral(COURSE_SOURCE_DIR "/courses/example");

std::string S(const QJsonObject& o) {
    return QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString();
}

} // namespace

TEST(ExampleCourse, PackedByTheToolItRunsThroughATest) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // As the guide does it: check, then pack the folder with its text scrambled.
    const QString archive = dir.filePath("fractions.dat");
    QProcess pack;
    pack.setProcessChannelMode(QProcess::MergedChannels);
    pack.start(kPack, {"check", kExample});
    ASSERT_TRUE(pack.waitForFinished(60000));
    EXPECT_EQ(pack.exitCode(), 0) << pack.readAll().toStdString();
    pack.start(kPack, {"create", kExample, archive, "--scramble", "*.txt,*.htm"});
    ASSERT_TRUE(pack.waitForFinished(60000));
    ASSERT_EQ(pack.exitCode(), 0) << pack.readAll().toStdString();

    // The archive is named on the command line; nothing else lies in its folder.
    TProbeClient player(kProgram);
    TProbeClient::TOptions options;
    options.Args = {"--course", archive};
    ASSERT_TRUE(player.Start(options)) << player.Error().toStdString() << "\n"
                                       << player.Log().toStdString();
    QJsonObject s = player.WaitScreen("Instruction");
    ASSERT_TRUE(s["ok"].toBool()) << S(s) << player.Log().toStdString();
    EXPECT_TRUE(player.Text().contains(QStringLiteral("Тест «Дроби»")));

    // A lesson from the toolbar.
    EXPECT_TRUE(player.Click("but_lesson2")["ok"].toBool());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return player.Text().contains(QStringLiteral("Сложение дробей")); }, 30000))
        << player.Text().toStdString();

    // Variant 1, the right answers filled in, checked: 2 of 2 and mark 5 in the journal.
    EXPECT_TRUE(player.Key("Ctrl+1")["ok"].toBool());
    s = player.WaitScreen("Test");
    ASSERT_TRUE(s["ok"].toBool()) << S(s);
    EXPECT_TRUE(player.Text().contains(QStringLiteral("1/5 + 2/5")));
    EXPECT_TRUE(player.Key("Ctrl+O")["ok"].toBool());
    EXPECT_TRUE(player.Click("but_test_examen")["ok"].toBool());
    s = player.WaitScreen("Answer");
    ASSERT_TRUE(s["ok"].toBool()) << S(s);
    const QString journal = player.Journal()["text"].toString();
    EXPECT_TRUE(journal.contains("<td>2/2</td> <td>5</td>")) << journal.toStdString();
    EXPECT_TRUE(player.State()["messages"].toArray().isEmpty()) << S(player.State());
    if (::testing::Test::HasFailure())
        std::cerr << "--- player output ---\n" << player.Log().toStdString() << "\n";
    player.Stop();
}

// A course whose buttons click themselves, or each other, cannot take the player down: a
// click by the mouse is cut off with one message naming the commands that went round, and
// the next click does what it says.
TEST(ExampleCourse, ButtonsThatClickThemselvesAreCutOffOnce) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The example course as loose files, through the archive tool, with three buttons
    // changed: one clicks itself, two click each other.
    const QString archive = dir.filePath("example.dat"), course = dir.filePath("course");
    QProcess pack;
    pack.setProcessChannelMode(QProcess::MergedChannels);
    for (const QStringList& args :
         {QStringList{"create", kExample, archive}, QStringList{"extract", archive, course}}) {
        pack.start(kPack, args);
        ASSERT_TRUE(pack.waitForFinished(60000));
        ASSERT_EQ(pack.exitCode(), 0) << pack.readAll().toStdString();
    }
    QFile description(course + "/struct_main.txt");
    ASSERT_TRUE(description.open(QIODevice::ReadOnly));
    QByteArray text = description.readAll();
    description.close();
    for (const auto& [from, to] :
         {std::pair<QByteArray, QByteArray>{"action=html_load*html*content\\lesson1.htm",
                                            "action=click_spbut*but_lesson1"},
          {"action=show_test", "action=click_spbut*but_menu"},
          {"action=menu_show*menu_main", "action=click_spbut*but_examen"}}) {
        ASSERT_TRUE(text.contains(from)) << from.toStdString();
        text.replace(from, to);
    }
    ASSERT_TRUE(description.open(QIODevice::WriteOnly | QIODevice::Truncate));
    description.write(text);
    description.close();

    TProbeClient player(kProgram);
    TProbeClient::TOptions options;
    options.Args = {"--course", course};
    ASSERT_TRUE(player.Start(options)) << player.Error().toStdString() << "\n"
                                       << player.Log().toStdString();
    ASSERT_TRUE(player.WaitScreen("Instruction")["ok"].toBool()) << player.Log().toStdString();
    for (const char* button : {"but_lesson1", "but_examen"}) {
        SCOPED_TRACE(button);
        const int before = player.State()["messages"].toArray().size();
        EXPECT_TRUE(player.Click(button)["ok"].toBool());
        const QJsonArray messages = player.State()["messages"].toArray();
        ASSERT_EQ(messages.size(), before + 1) << S(player.State());
        const QString shown = messages.last().toObject()["text"].toString();
        EXPECT_TRUE(shown.startsWith(QStringLiteral("Команды курса вызывают друг друга без конца")))
            << shown.toStdString();
    }
    // The player goes on: a lesson button that does what it says still works.
    EXPECT_TRUE(player.Click("but_lesson2")["ok"].toBool());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return player.Text().contains(QStringLiteral("Сложение дробей")); }, 30000))
        << player.Text().toStdString();
    if (::testing::Test::HasFailure())
        std::cerr << "--- player output ---\n" << player.Log().toStdString() << "\n";
    player.Stop();
}
