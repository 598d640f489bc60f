// The sound and progress windows, the course message window and its fall-back box, and
// the hourglass.
#include "html/HtmlFixture.h"
#include "util/uHostFs.h"

#include "controls/skButton.h"
#include "controls/skLabel.h"
#include "controls/skSpeedButton.h"
#include "controls/uQtDialogs.h"
#include "engine/skUseStract.h"
#include "shell/uCourseMessage.h"
#include "shell/uProgress.h"
#include "shell/uSound.h"
#include "support/DialogRecorder.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMediaPlayer>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QUrl>
#include <QtEndian>

namespace {

// As the program does at start.
const TCourseMessageShower kBefore = InstallCourseMessage();

const char kSample[] = COURSE_SOURCE_DIR "/courses/sample/";

// A course folder holding the sample's description `name` (and nothing else of it).
void CopySample(CourseFolder& course, const char* name) {
    QFile f(QString::fromLatin1(kSample) + QString::fromLatin1(name));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    course.disk(QString::fromLatin1(name), f.readAll());
}

// One second of silence as a 8 kHz, 8-bit mono WAV file.
QByteArray SilentWav() {
    const quint32 samples = 8000;
    QByteArray b("RIFF");
    auto put32 = [&b](quint32 v) { b.append(reinterpret_cast<const char*>(&v), 4); };
    auto put16 = [&b](quint16 v) { b.append(reinterpret_cast<const char*>(&v), 2); };
    put32(36 + samples);
    b.append("WAVEfmt ");
    put32(16);
    put16(1); // PCM
    put16(1);
    put32(8000);
    put32(8000);
    put16(1);
    put16(8);
    b.append("data");
    put32(samples);
    b.append(QByteArray(int(samples), char(0x80)));
    return b;
}

// The message window's text as it is about to show, for each modal window the seam is
// asked to close; every box's text too.
class MessageSeam final : public dialogs::IDialogs {
public:
    MessageSeam() { previous = dialogs::install(this); }
    ~MessageSeam() override { dialogs::install(previous); }
    void message(dialogs::MsgKind, const QString& text, const QString&) override { boxes << text; }
    int question(const QString&, const QString&) override { return dialogs::mrNo; }
    QString openFile(const QString&, const QString&) override { return {}; }
    QString saveFile(const QString&, const QString&, const QString&) override { return {}; }
    int modalWindow(const QString& name) override {
        windows << name;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == name)
                if (auto* l = w->findChild<TSkLabel*>(QStringLiteral("label_messge"))) {
                    labels << l->text();
                    // Laid out at its own width, how many lines the label takes.
                    const int lineHeight = l->fontMetrics().lineSpacing();
                    lines << (l->heightForWidth(l->width()) + lineHeight / 2) / lineHeight;
                }
        return run ? dialogs::mrNone : dialogs::mrOk;
    }
    bool run = false; // let the window run its own loop
    QStringList boxes, windows, labels;
    QList<int> lines;

private:
    dialogs::IDialogs* previous = nullptr;
};

template <class T> T* Find(TSkStract* engine, const char* name) {
    return engine->Window()->findChild<T*>(QString::fromLatin1(name));
}

} // namespace

// --- the sound window ---------------------------------------------------------------------

class SoundWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        CopySample(course, "struct_sound.txt");
        CopySample(course, "struct_message.txt");
        sound = std::make_unique<TfrmSound>();
        ASSERT_NE(sound->Engine(), nullptr);
        label = Find<TSkLabel>(sound->Engine(), "label_sound");
        play = Find<TSkSpeedButton>(sound->Engine(), "but_play");
        ASSERT_NE(label, nullptr);
        ASSERT_NE(play, nullptr);
    }
    RHelpAction Command(const char* text) {
        RHelpAction a;
        a.Command = QString::fromLatin1(text);
        return a;
    }
    CourseFolder course;
    MessageSeam seam;
    std::unique_ptr<TfrmSound> sound;
    TSkLabel* label = nullptr;
    TSkSpeedButton* play = nullptr;
};

TEST_F(SoundWindowTest, LabelAndButtonFollowTheListensLeft) {
    struct Case {
        int listens;
        const char* label;
        bool enabled;
    } cases[] = {
        {2, "Прослушать запись можно ещё 2 раза", true},
        {1, "Прослушать запись можно ещё 1 раз", true},
        {0, "Прослушать запись можно ещё 0 ", false},
        {5, "Прослушать запись можно ещё 5 раза", true}, // the template is kept, not the text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listens);
        sound->ListensLeft = c.listens;
        sound->RefreshListens();
        EXPECT_EQ(label->text(), QString::fromUtf8(c.label));
        EXPECT_EQ(play->isEnabled(), c.enabled);
    }
}

TEST_F(SoundWindowTest, PlaySpendsOneListenStartsTheFileAndClosesTheWindow) {
    const QString wav = course.disk(QStringLiteral("sound\\Bell.wav"), SilentWav());
    sound->SetFileName(course.win() + QStringLiteral("SOUND\\bell.wav")); // any letter case
    sound->ListensLeft = 2;
    sound->RefreshListens();
    // The learner presses the window's own button while it is shown modally.
    seam.run = true;
    QTimer::singleShot(0, play, [this] {
        seam.run = false; // a message about the machine's audio closes at once
        play->click();
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, sound.get(), [this] { sound->close(); });
    guard.start(10000);
    sound->ShowModal();
    EXPECT_TRUE(guard.isActive()) << "the play button did not close the window";
    EXPECT_FALSE(sound->isVisible());
    EXPECT_EQ(sound->ListensLeft, 1);
    EXPECT_EQ(label->text(), QStringLiteral("Прослушать запись можно ещё 1 раз"));
    // What the machine's audio does is not ours to hear: the player has the file (a machine
    // without a sound device is told that it cannot play it).
    EXPECT_EQ(sound->Player()->source(), QUrl::fromLocalFile(hostfs::toNative(wav)));
    for (const QString& text : seam.labels)
        EXPECT_TRUE(text.startsWith(QStringLiteral("Не удаётся воспроизвести звук: ")))
            << text.toStdString();

    // The last listen disables the button; a command after it spends nothing.
    sound->Engine()->RunAction(Command("play"));
    EXPECT_EQ(sound->ListensLeft, 0);
    EXPECT_FALSE(play->isEnabled());
    sound->Engine()->RunAction(Command("play"));
    EXPECT_EQ(sound->ListensLeft, 0);
    sound->Engine()->RunAction(Command("stop//play"));
    EXPECT_EQ(sound->ListensLeft, 0);
}

TEST_F(SoundWindowTest, MissingFileIsReportedAfterTheWindowHasClosed) {
    // Nothing of the media framework is made before the first play.
    EXPECT_EQ(sound->Player(), nullptr);
    const QString missing = course.win() + QStringLiteral("sound\\none.wav");
    sound->SetFileName(missing);
    sound->ListensLeft = 2;
    sound->RefreshListens();
    sound->show();
    sound->Engine()->RunAction(Command("play"));
    EXPECT_FALSE(sound->isVisible());
    EXPECT_EQ(sound->ListensLeft, 1); // the listen goes as the play is asked for
    EXPECT_TRUE(sound->Player()->source().isEmpty());
    ASSERT_TRUE(WaitUntil([&] { return !seam.labels.isEmpty(); }));
    EXPECT_EQ(seam.labels,
              QStringList{QStringLiteral("Не найден файл \r\n") + hostfs::toNative(missing)});
}

TEST_F(SoundWindowTest, UnplayableFileIsReportedOnce) {
    const QString bad = course.disk(QStringLiteral("sound\\bad.wav"), QByteArray(4096, 'x'));
    sound->SetFileName(bad);
    sound->ListensLeft = 2;
    sound->RefreshListens();
    sound->Engine()->RunAction(Command("play"));
    EXPECT_EQ(sound->ListensLeft, 1);
    ASSERT_TRUE(WaitUntil([&] { return !seam.labels.isEmpty(); }));
    EXPECT_EQ(seam.labels, QStringList{QStringLiteral("Не удаётся воспроизвести звук: ") + bad});
}

TEST(SoundWindow, WithoutItsDescriptionItIsEmptyAndPlaysNothing) {
    CourseFolder course;
    DialogRecorder dialogs;
    TfrmSound sound;
    sound.ListensLeft = 2;
    sound.RefreshListens();                  // no label, no button: nothing to do
    EXPECT_FALSE(dialogs.texts().isEmpty()); // the description's own not-found messages
    EXPECT_EQ(sound.ListensLeft, 2);
}

// --- the progress window ------------------------------------------------------------------

TEST(ProgressWindow, ClosingHidesItAndKeepsItsEngine) {
    CourseFolder course;
    CopySample(course, "struct_progress.txt");
    DialogRecorder dialogs;
    TSkForm owner;
    QPointer<TfrmProgress> progress = new TfrmProgress(&owner);
    TSkStract* engine = progress->Engine();
    ASSERT_NE(engine, nullptr);
    ASSERT_NE(Find<TSkLabel>(engine, "label_massage"), nullptr);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('\n').toStdString();

    progress->SetProgress(40);
    EXPECT_EQ(progress->Progress(), 40);

    owner.show();
    progress->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(progress.data()));
    progress->close();
    EXPECT_FALSE(progress->isVisible());
    ASSERT_FALSE(progress.isNull());
    EXPECT_EQ(progress->Engine(), engine);
    EXPECT_EQ(progress->Progress(), 40);
    progress->show();
    EXPECT_TRUE(progress->isVisible());
    progress->RepaintLabel();
}

TEST(ProgressWindow, DescriptionWithoutItsControlsIsHarmless) {
    CourseFolder course;
    course.disk(QStringLiteral("struct_progress.txt"), "[wait]\r\ntype=form\r\n");
    DialogRecorder dialogs;
    TfrmProgress progress;
    progress.SetProgress(70);
    EXPECT_EQ(progress.Progress(), 0);
    progress.RepaintLabel();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('\n').toStdString();
}

// --- the course message -------------------------------------------------------------------

TEST(CourseMessage, MessageWindowShowsTheTextWithItsLineBreaks) {
    CourseFolder course;
    CopySample(course, "struct_message.txt");
    struct Case {
        const char* text;
        const char* shown;
        int lines;
    } cases[] = {
        {"Line one#13#10line two", "Line one\r\nline two", 2},
        {"a#13#10b#13#10c", "a\r\nb\r\nc", 3},
        {"one line", "one line", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        MessageSeam seam;
        ShowCourseMessage(QString::fromLatin1(c.text));
        EXPECT_EQ(seam.windows, QStringList{QStringLiteral("message")});
        EXPECT_EQ(seam.labels, QStringList{QString::fromLatin1(c.shown)});
        EXPECT_EQ(seam.lines, QList<int>{c.lines});
        EXPECT_TRUE(seam.boxes.isEmpty()) << seam.boxes.join('\n').toStdString();
    }
    // Freed once closed.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_NE(w->objectName(), QStringLiteral("message"));
}

TEST(CourseMessage, ItsOkButtonClosesTheWindow) {
    CourseFolder course;
    CopySample(course, "struct_message.txt");
    MessageSeam seam;
    seam.run = true;
    bool clicked = false;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("message") && w->isVisible())
                if (auto* ok = w->findChild<TSkButton*>(QStringLiteral("but_ok"))) {
                    clicked = true;
                    ok->click();
                }
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (QWidget* w = QApplication::activeModalWidget())
            w->close();
    });
    guard.start(10000);
    ShowCourseMessage(QStringLiteral("Готово"));
    EXPECT_TRUE(clicked);
    EXPECT_TRUE(guard.isActive()) << "OK did not close the message window";
}

TEST(CourseMessage, WithoutTheDescriptionTheTextGoesToAMessageBox) {
    CourseFolder course; // no struct_message.txt here
    DialogRecorder dialogs;
    ShowCourseMessage(QStringLiteral("Line one#13#10line two"));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].Kind, dialogs::MsgKind::Plain);
    EXPECT_EQ(dialogs.messages[0].Text.split(QStringLiteral("\r\n")),
              (QStringList{"Line one", "line two"}));

    // A description without the label still shows the text.
    course.disk(QStringLiteral("struct_message.txt"), "[message]\r\ntype=form\r\n");
    DialogRecorder again;
    ShowCourseMessage(QStringLiteral("Текст"));
    EXPECT_EQ(again.texts(), QStringList{QStringLiteral("Текст")});
}

TEST(CourseMessage, MessageBoxTakesTheGivenFont) {
    CourseFolder course;
    QtDialogs real;
    dialogs::IDialogs* previous = dialogs::install(&real);
    QFont font(QStringLiteral("DejaVu Serif"), 21);
    font.setBold(true);
    QString text;
    QFont shown;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            if (auto* l = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
                text = l->text();
                shown = l->font();
            }
            box->accept();
        }
    });
    poll.start(10);
    ShowCourseMessage(QStringLiteral("Line one#13#10line two"), &font);
    poll.stop();
    dialogs::install(previous);
    EXPECT_EQ(text, QStringLiteral("Line one\r\nline two"));
    EXPECT_EQ(shown.pointSize(), 21);
    EXPECT_TRUE(shown.bold());
}

// A box with a short text is as wide as its title, which the window manager draws: a box
// sized to its text showed only the title's first and last letters.
TEST(CourseMessage, MessageBoxIsAsWideAsItsTitle) {
    QtDialogs real;
    const QString title = QStringLiteral("Урок географии «Реки и озёра России» — сообщение");
    QFont bold = QApplication::font();
    bold.setBold(true);
    const int titleWidth = QFontMetrics(bold).horizontalAdvance(title);
    for (int question = 0; question < 2; ++question) {
        int width = 0;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                width = box->width();
                box->reject();
            }
        });
        poll.start(10);
        if (question)
            real.question(QStringLiteral("Да?"), title);
        else
            real.message(dialogs::MsgKind::Warning, QStringLiteral("Ок"), title);
        poll.stop();
        EXPECT_GE(width, titleWidth + 100) << "question " << question;
    }
}

// A long text (a file name of 100,000 letters without a space, or thousands of lines)
// wraps and scrolls: the box and its button stay on the screen, the whole text is there.
TEST(CourseMessage, ALongTextWrapsAndScrollsInsideTheScreen) {
    QtDialogs real;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QStringList manyLines;
    for (int i = 0; i < 3000; ++i)
        manyLines << QStringLiteral("строка %1").arg(i);
    const QString texts[] = {QStringLiteral("Не найден файл \r\n") + QString(100000, u'x'),
                             manyLines.join(QStringLiteral("\r\n"))};
    for (const QString& text : texts) {
        QRect box, button, fieldRect;
        QString shown;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* b = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!b || !b->isVisible())
                return;
            box = b->frameGeometry();
            if (QAbstractButton* ok = b->buttons().value(0))
                button = QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size());
            if (auto* field = b->findChild<QPlainTextEdit*>(QStringLiteral("message_text"))) {
                shown = field->toPlainText();
                fieldRect = QRect(field->mapToGlobal(QPoint(0, 0)), field->size());
            }
            b->accept();
        });
        poll.start(10);
        real.message(dialogs::MsgKind::Error, text, QString());
        poll.stop();
        EXPECT_TRUE(screen.contains(box)) << box.width() << "x" << box.height();
        EXPECT_TRUE(screen.contains(button));
        EXPECT_TRUE(box.contains(fieldRect)); // no part of the text cut off by the box
        EXPECT_EQ(shown.size(), QString(text).remove(u'\r').size());
    }
}

// --- the hourglass ------------------------------------------------------------------------

TEST(BusyCursor, OnShowsTheHourglassOffProcessesEventsThenRestores) {
    SetBusyCursor(true);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    SetBusyCursor(true); // one screen cursor: a second "on" needs no second "off"

    bool ran = false, busyWhileRunning = false;
    QObject receiver;
    QMetaObject::invokeMethod(
        &receiver,
        [&] {
            ran = true;
            busyWhileRunning = QApplication::overrideCursor() &&
                               QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        },
        Qt::QueuedConnection);
    SetBusyCursor(false);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(busyWhileRunning);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    SetBusyCursor(false); // off when already off
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
