// The media and gif kinds in a window built from a description file: a generated sound
// and a tiny generated video played through Qt Multimedia (without a sound card the
// player plays silently), their slider commands; an animated GIF from the archive.
#include "engine/KindWindowTest.h"
#include "html/HtmlFixture.h"

#include "controls/skControl.h"
#include "controls/skForm.h"
#include "controls/skGif.h"
#include "controls/skMedia.h"
#include "controls/skTrackBar.h"
#include "engine/skUseStract.h"
#include "support/DialogRecorder.h"

#include <QApplication>
#include <QMediaPlayer>
#include <QMovie>
#include <QSignalSpy>
#include <memory>
#include <utility>

namespace {

QByteArray description(const QString& text) {
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

QByteArray sampleFile(const char* name) {
    QFile f(QStringLiteral(COURSE_SOURCE_DIR "/courses/sample/") + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

class MediaKindTest : public TKindWindowTest {
protected:
    void SetUp() override {
        course.disk(QStringLiteral("sound\\bell.wav"), sampleFile("sound/greeting.wav"));
        course.disk(QStringLiteral("media\\river.webm"), sampleFile("media/river.webm"));
    }
    TSkStract& build(const QString& keys) {
        const QString text = QStringLiteral("[main]\r\ntype=form\r\n"
                                            "[tb]\r\ntype=track_bar\r\nleft=4\r\ntop=250\r\n"
                                            "width=300\r\nheight=24\r\n"
                                            "[screen]\r\ntype=panel\r\nleft=4\r\ntop=4\r\n"
                                            "width=200\r\nheight=150\r\n") +
                             keys;
        return buildWindow(description(text));
    }
    TSkMedia* media() {
        return qobject_cast<TSkMedia*>(engine->Registry().FindControl(QStringLiteral("md")));
    }
    TSkTrackBar* bar() { return engine->Registry().Find<TSkTrackBar>(QStringLiteral("tb")); }
    QMediaPlayer::PlaybackState state() { return media()->Player()->playbackState(); }
};

TEST_F(MediaKindTest, ASoundLoadsPlaysPausesResumesAndStops) {
    build(QStringLiteral("[md]\r\ntype=media\r\nmaster=screen\r\ntrack_bar=tb\r\n"
                         "load=sound\\bell.wav\r\n"));
    TSkMedia* m = media();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->MediaFile, course.win() + "sound\\bell.wav");
    EXPECT_TRUE(m->PollTimer->isActive());
    EXPECT_EQ(m->PollTimer->interval(), 300);
    ASSERT_TRUE(WaitUntil([&] { return bar()->Max() > 1000; }, 10000)) << bar()->Max();
    EXPECT_NEAR(bar()->Max(), 1600, 100); // the length in milliseconds
    EXPECT_FALSE(m->isVisible());         // a sound shows nothing
    ASSERT_TRUE(WaitUntil([&] { return m->Position() > 100; }, 10000))
        << dialogs.texts().join("|").toStdString();
    ASSERT_TRUE(WaitUntil([&] { return bar()->Position() > 0; }, 3000)); // the poller

    engine->RunCommand(QStringLiteral("media_pause*md"));
    EXPECT_EQ(state(), QMediaPlayer::PausedState);
    EXPECT_FALSE(m->PollTimer->isActive());
    // The back-end's clock stands once a reading equals the one before it (5 ms apart; a
    // playing sound moves on meanwhile), and it stays there for a poller step's time.
    qint64 at = -1;
    ASSERT_TRUE(WaitUntil(
        [&] {
            const qint64 now = m->Position();
            return std::exchange(at, now) == now;
        },
        3000));
    EXPECT_TRUE(HoldsFor([&] { return m->Position() == at; }, m->PollTimer->interval()))
        << at << " then " << m->Position();
    // A second pause resumes.
    engine->RunCommand(QStringLiteral("media_pause*md"));
    EXPECT_EQ(state(), QMediaPlayer::PlayingState);
    ASSERT_TRUE(WaitUntil([&] { return m->Position() > at; }, 3000));

    engine->RunCommand(QStringLiteral("media_stop*md"));
    EXPECT_EQ(state(), QMediaPlayer::StoppedState);
    EXPECT_FALSE(m->PollTimer->isActive());
    EXPECT_EQ(m->Position(), 0);
    EXPECT_EQ(bar()->Position(), 0);

    engine->RunCommand(QStringLiteral("media_play*md"));
    EXPECT_TRUE(m->PollTimer->isActive());
    ASSERT_TRUE(WaitUntil([&] { return m->Position() > 100; }, 3000));
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.texts().join("|").toStdString();
}

TEST_F(MediaKindTest, TheSliderStopsAndSeeksAndSaysWhere) {
    build(QStringLiteral("[md]\r\ntype=media\r\nmaster=screen\r\ntrack_bar=tb\r\n"
                         "load=sound\\bell.wav\r\n"));
    TSkMedia* m = media();
    ASSERT_TRUE(WaitUntil([&] { return bar()->Max() > 1000; }, 10000));
    TSkTrackBar* t = bar();
    t->SetPosition(400);
    emit t->MouseDown();
    EXPECT_EQ(handed, QStringList{QStringLiteral("media_track_down*400")});
    EXPECT_EQ(state(), QMediaPlayer::StoppedState);
    EXPECT_FALSE(m->PollTimer->isActive());
    t->SetPosition(800);
    handed.clear();
    emit t->MouseUp();
    EXPECT_EQ(handed, QStringList{QStringLiteral("media_track_up*800")});
    EXPECT_TRUE(m->PollTimer->isActive());
    EXPECT_EQ(state(), QMediaPlayer::PlayingState);
    ASSERT_TRUE(WaitUntil([&] { return m->Position() >= 800; }, 5000)) << m->Position();
}

TEST_F(MediaKindTest, AVideoFillsTheParentAndPlays) {
    build(QStringLiteral("[md]\r\ntype=media\r\nmaster=screen\r\nleft=50\r\nwidth=10\r\n"
                         "track_bar=tb\r\n"));
    TSkMedia* m = media();
    engine->RunCommand(QStringLiteral("media_load*md*media\\river.webm"));
    ASSERT_TRUE(WaitUntil([&] { return m->isVisible(); }, 10000))
        << dialogs.texts().join("|").toStdString();
    EXPECT_EQ(m->geometry(), m->parentWidget()->contentsRect()); // not the keys' place
    // ASan and a full machine slow the video's decoder: the bound is generous.
    ASSERT_TRUE(WaitUntil([&] { return m->Position() > 300; }, 30000));
    // The length comes with its own signal, which may follow the first frames.
    ASSERT_TRUE(WaitUntil([&] { return bar()->Max() > 0; }, 5000));
    EXPECT_NEAR(bar()->Max(), 3000, 200);
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.texts().join("|").toStdString();
}

// A web view in the same window (a flash control) once made Qt's video widget crash.
TEST_F(MediaKindTest, AVideoBesideAFlashControlAndAnotherPlayer) {
    build(QStringLiteral("[md]\r\ntype=media\r\nmaster=screen\r\ntrack_bar=tb\r\n"
                         "[md2]\r\ntype=media\r\nmaster=screen\r\n"
                         "[fl]\r\ntype=flash\r\nleft=300\r\ntop=4\r\nwidth=200\r\nheight=100\r\n"));
    TSkMedia* m = media();
    engine->RunCommand(QStringLiteral("media_load*md*media\\river.webm"));
    ASSERT_TRUE(WaitUntil([&] { return m->isVisible() && m->Position() > 300; }, 30000));
    EXPECT_EQ(m->FrameShown().size(), QSize(160, 120));
    SkCtl(m->parentWidget())->SetBounds(10, 10, 220, 160); // moved and raised again
    ASSERT_TRUE(WaitUntil([&] { return m->size() == QSize(220, 160); }, 3000));
}

TEST_F(MediaKindTest, WhatCannotBePlayedIsReportedOnce) {
    course.disk(QStringLiteral("sound\\noise.wav"), QByteArray(4000, '\x5a'));
    build(QStringLiteral("[md]\r\ntype=media\r\nmaster=screen\r\n"));
    engine->RunCommand(QStringLiteral("media_load*md*sound\\none.wav"));
    ASSERT_TRUE(WaitUntil([&] { return !dialogs.messages.empty(); }, 3000));
    EXPECT_EQ(dialogs.texts(),
              QStringList{QStringLiteral("Не найден файл ") + course.native() + "sound/none.wav"});
    dialogs.messages.clear();
    engine->RunCommand(QStringLiteral("media_stop*md")); // nothing open: nothing to stop
    TSkMedia* m = media();
    QSignalSpy errors(m->Player(), &QMediaPlayer::errorOccurred);
    engine->RunCommand(QStringLiteral("media_load*md*sound\\noise.wav"));
    // Both of the back-end's signs of a file it cannot play have come (each would report
    // it), and the message has been shown.
    ASSERT_TRUE(WaitUntil(
        [&] {
            return errors.count() > 0 && m->Player()->mediaStatus() == QMediaPlayer::InvalidMedia &&
                   !dialogs.messages.empty();
        },
        10000))
        << errors.count() << " " << m->Player()->mediaStatus();
    QCoreApplication::sendPostedEvents(); // a second report would be on its way
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Не удаётся воспроизвести файл ") +
                                           course.native() + "sound/noise.wav"});
}

// The GIF comes from the archive and animates; the same name again changes nothing.
TEST_F(MediaKindTest, AGifAnimatesFromTheArchiveAndLoadsOnce) {
    course.pack(QStringLiteral("media\\boat.gif"), sampleFile("media/boat.gif"));
    course.mount();
    build(QStringLiteral("[gf]\r\ntype=gif\r\nleft=220\r\ntop=4\r\nwidth=96\r\nheight=64\r\n"
                         "load=media\\boat.gif\r\n"));
    auto* g = qobject_cast<TSkGif*>(engine->Registry().FindControl(QStringLiteral("gf")));
    ASSERT_NE(g, nullptr);
    ASSERT_NE(g->Movie(), nullptr);
    EXPECT_EQ(g->Movie()->state(), QMovie::Running);
    EXPECT_EQ(g->Movie()->frameCount(), 8);
    ASSERT_TRUE(WaitUntil([&] { return g->Movie()->currentFrameNumber() > 1; }, 5000));
    QMovie* before = g->Movie();
    g->LoadGif(QStringLiteral("media\\boat.gif"));
    EXPECT_EQ(g->Movie(), before); // not even restarted
    g->LoadGif(QStringLiteral("media\\none.gif"));
    EXPECT_EQ(g->Movie(), nullptr);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Не найден файл \r\nmedia\\none.gif")});
}

} // namespace
