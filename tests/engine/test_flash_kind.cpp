// The flash kind in a window built from a description file: a generated movie played by
// the offline emulator calls FSCommand, the engine runs what it sent; the frame commands,
// the slider, the last frame, the mouse and the failures.
#include "engine/KindWindowTest.h"
#include "html/HtmlFixture.h"

#include "controls/skForm.h"
#include "controls/skPopMenu.h"
#include "controls/skTrackBar.h"
#include "engine/kinds/skHtmlKind.h"
#include "engine/skUseStract.h"
#include "html/skFlash.h"
#include "html/skHTML.h"
#include "html/uSwfMovie.h"
#include "support/DialogRecorder.h"
#include "util/uSettings.h"
#include "util/uShell.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QWebEngineView>
#include <QtEndian>
#include <memory>

namespace {

QByteArray description(const QString& text) {
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

// The tests' movie (courses/make_sample_movie.py command): 20 frames at 24 fps; frame 3
// calls fscommand("html_load", "html1*page.htm"), the last fscommand("at_end", "20").
QByteArray commandMovie() {
    QFile f(QStringLiteral(COURSE_SOURCE_DIR "/tests/engine/data/command.swf"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

class FlashKindTest : public TKindWindowTest {
protected:
    void SetUp() override {
        SetFlashEmulatorFolder(QStringLiteral(COURSE_BINARY_DIR "/bin/ruffle"));
        if (!FlashEmulatorInstalled())
            GTEST_SKIP()
                << "the Flash emulator is not installed (scripts/install-flash-emulator.sh)";
        movie = course.disk(QStringLiteral("media\\command.swf"), commandMovie());
        course.disk(QStringLiteral("page.htm"),
                    "<html><head><title>page</title></head><body>page</body></html>");
    }
    TSkStract& build(const QString& flashKeys) {
        const QString text = QStringLiteral("[main]\r\ntype=form\r\n"
                                            "[tb]\r\ntype=track_bar\r\nleft=4\r\ntop=210\r\n"
                                            "width=300\r\nheight=24\r\n"
                                            "[html1]\r\ntype=html\r\nleft=320\r\ntop=4\r\n"
                                            "width=300\r\nheight=200\r\n"
                                            "[fl]\r\ntype=flash\r\nleft=4\r\ntop=4\r\n"
                                            "width=300\r\nheight=200\r\n") +
                             flashKeys;
        return buildWindow(description(text));
    }
    TSkFlash* flash() {
        return qobject_cast<TSkFlash*>(engine->Registry().FindControl(QStringLiteral("fl")));
    }
    TSkTrackBar* bar() { return engine->Registry().Find<TSkTrackBar>(QStringLiteral("tb")); }
    // The page answers frame queries.
    bool ready(TSkFlash* f) {
        return WaitUntil([&] { return f->MovieReady() && f->FrameControl(); }, 30000);
    }
    // Runs `act`, a command to the movie, and waits for the page's answer to it: the
    // control's own change comes at once, the page's report of where that left the movie
    // after it (older reports are dropped).
    bool answered(TSkFlash* f, const std::function<void()>& act) {
        QSignalSpy changes(f, &TShockwaveFlashEx::StateChanged);
        act();
        return WaitUntil([&] { return changes.count() >= 2; }, 5000);
    }
    // The time a movie of 24 frames a second takes for ten of them: a stopped movie that
    // still ran would show it.
    static constexpr int kTenFrames = 420;

    QString movie;
};

TEST_F(FlashKindTest, TheMoviesFsCommandRunsInTheEngine) {
    build(QStringLiteral("track_bar=tb\r\nload=media\\command.swf\r\n"));
    TSkFlash* f = flash();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->MovieFile, course.win() + "media\\command.swf");
    EXPECT_EQ(bar()->Max(), 20); // the frame count, from the header at once
    EXPECT_TRUE(f->PollTimer->isActive());
    // html_load with html1*page.htm runs html_load*html1*page.htm: the view shows the page.
    TSkHtml* h = FindHtml(*engine, QStringLiteral("html1"));
    ASSERT_TRUE(WaitUntil(
        [&] { return h->Viewer()->CurrentFile().endsWith(QLatin1String("page.htm")); }, 30000))
        << f->Problem().toStdString();
    // Not looping, it stops on its last frame after saying so; the poller moved the slider.
    ASSERT_TRUE(WaitUntil([&] { return handed.contains(QStringLiteral("at_end*20")); }, 30000));
    ASSERT_TRUE(WaitUntil([&] { return !f->Playing() && f->CurrentFrame() == 19; }, 10000));
    ASSERT_TRUE(WaitUntil([&] { return bar()->Position() == 19; }, 5000));
    // It stays there, and said so once.
    EXPECT_TRUE(HoldsFor(
        [&] { return f->CurrentFrame() == 19 && handed.count(QStringLiteral("at_end*20")) == 1; },
        kTenFrames))
        << f->CurrentFrame() << " " << handed.join(u' ').toStdString();
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.texts().join("|").toStdString();
}

TEST_F(FlashKindTest, PauseAndStopWorkOnTheMoviesFrames) {
    build(QStringLiteral("loop=1\r\nload=media\\command.swf\r\n"));
    TSkFlash* f = flash();
    ASSERT_TRUE(ready(f)) << f->Problem().toStdString();
    // flash_stop: stopped at frame 0.
    engine->RunCommand(QStringLiteral("flash_stop*fl"));
    EXPECT_FALSE(f->Playing());
    EXPECT_EQ(f->FrameNum(), 0);
    ASSERT_TRUE(WaitUntil([&] { return f->CurrentFrame() == 0 && !f->Playing(); }, 5000));

    // Stopped at frame 10, flash_pause goes to frame 9 and plays on.
    ASSERT_TRUE(answered(f, [&] { f->SetFrameNum(10); }));
    ASSERT_TRUE(HoldsFor([&] { return f->CurrentFrame() == 10; }, kTenFrames)) // it stays there
        << f->CurrentFrame();
    engine->RunCommand(QStringLiteral("flash_pause*fl"));
    EXPECT_EQ(f->FrameNum(), 9);
    EXPECT_TRUE(f->Playing());
    ASSERT_TRUE(WaitUntil([&] { return f->CurrentFrame() > 10 || f->CurrentFrame() < 9; }, 5000));

    // Playing, flash_pause stops it where it is.
    ASSERT_TRUE(WaitUntil([&] { return f->Playing(); }, 5000));
    ASSERT_TRUE(answered(f, [&] { engine->RunCommand(QStringLiteral("flash_pause*fl")); }));
    EXPECT_FALSE(f->Playing());
    const int at = f->CurrentFrame();
    EXPECT_TRUE(HoldsFor([&] { return f->CurrentFrame() == at && !f->Playing(); }, kTenFrames))
        << at << " then " << f->CurrentFrame();

    // flash_play plays again (looping: past the last frame to the first).
    engine->RunCommand(QStringLiteral("flash_play*fl"));
    ASSERT_TRUE(WaitUntil([&] { return f->CurrentFrame() != at; }, 5000));
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.texts().join("|").toStdString();
}

TEST_F(FlashKindTest, TheSlidersReleaseGoesToItsFrameAndSaysSo) {
    build(QStringLiteral("track_bar=tb\r\nload=media\\command.swf\r\n"));
    TSkFlash* f = flash();
    ASSERT_TRUE(ready(f)) << f->Problem().toStdString();
    TSkTrackBar* t = bar();
    emit t->MouseDown(); // the press stops the poller and the movie
    EXPECT_FALSE(f->PollTimer->isActive());
    EXPECT_FALSE(f->Playing());
    t->SetPosition(1);
    handed.clear();
    emit t->MouseUp();
    EXPECT_EQ(handed, QStringList{QStringLiteral("flash_track*0")});
    EXPECT_TRUE(f->PollTimer->isActive());
    EXPECT_TRUE(f->Playing());
    t->SetPosition(12);
    handed.clear();
    emit t->MouseUp();
    EXPECT_EQ(handed, QStringList{QStringLiteral("flash_track*11")});
}

TEST_F(FlashKindTest, RightClicksNeverReachTheMovieAndOpenTheControlsMenu) {
    build(QStringLiteral("load=media\\command.swf\r\n"));
    TSkFlash* f = flash();
    ASSERT_TRUE(ready(f));
    QWidget* target = f->View()->focusProxy();
    ASSERT_NE(target, nullptr);
    int clicks = 0, downs = 0;
    f->OnClick = [&] { ++clicks; };
    f->OnMouseDown = [&](Qt::MouseButton, Qt::KeyboardModifiers, int, int) { ++downs; };
    auto send = [&](QEvent::Type type, Qt::MouseButton b) {
        QMouseEvent e(type, QPointF(20, 20), target->mapToGlobal(QPointF(20, 20)), b,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : b, Qt::NoModifier);
        return QApplication::sendEvent(target, &e) && e.isAccepted();
    };
    // Right: swallowed both ways; no menu of its own is set, so none opens.
    send(QEvent::MouseButtonPress, Qt::RightButton);
    send(QEvent::MouseButtonRelease, Qt::RightButton);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    // With the control's menu it opens at the release.
    TSkPopMenu menu;
    menu.AddItem(QStringLiteral("Пункт"), QStringLiteral("nil"));
    f->PopupMenu = &menu;
    send(QEvent::MouseButtonPress, Qt::RightButton);
    send(QEvent::MouseButtonRelease, Qt::RightButton);
    EXPECT_TRUE(WaitUntil([&] { return menu.isVisible(); }, 3000));
    menu.hide();
    // Left: press, release, click, passed to the movie.
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::LeftButton);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(FlashKindTest, MissingAndBrokenMoviesSaySo) {
    course.disk(QStringLiteral("media\\broken.swf"), "not a movie at all");
    build(QStringLiteral("track_bar=tb\r\n"));
    TSkFlash* f = flash();
    f->LoadMovie(QStringLiteral("media\\missing.swf"));
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Не найден файл media\\missing.swf")});
    EXPECT_TRUE(f->MovieFile.isEmpty());
    EXPECT_FALSE(f->PollTimer->isActive());
    f->LoadMovie(course.win() + "media\\broken.swf");
    EXPECT_EQ(f->Problem(), QStringLiteral("Файл не является Flash-фильмом: ") + course.native() +
                                "media/broken.swf");
    // A movie that loads after it plays as usual, the message gone.
    f->LoadMovie(movie);
    EXPECT_TRUE(f->Problem().isEmpty());
    ASSERT_TRUE(ready(f));
}

TEST_F(FlashKindTest, AnOutsideViewerGetsTheMovieAndItsFrame) {
    QTemporaryDir settings;
    TSettings::SetStoreOverride(settings.filePath(QStringLiteral("settings.ini")));
    QStringList opened;
    const TShellOpenHook previous =
        SetShellOpenHook([&](const QString& file, const QString& params, const QString& verb) {
            opened << file + "|" + params + "|" + verb;
        });
    build(QStringLiteral("load=media\\command.swf\r\n"));
    TSkFlash* f = flash();
    ASSERT_TRUE(ready(f));
    f->SetFrameNum(12);
    engine->RunCommand(QStringLiteral("flash_view*fl"));
    {
        TSettings reg;
        reg.WriteString(QStringLiteral("\\Software\\Brastov\\Orlenta"), QStringLiteral("ViewFlash"),
                        QStringLiteral("C:\\viewer\\flashview"));
    }
    engine->RunCommand(QStringLiteral("flash_view*fl"));
    SetShellOpenHook(previous);
    TSettings::SetStoreOverride(QString());
    const QString file = course.win() + "media\\command.swf";
    EXPECT_EQ(opened,
              (QStringList{file + "||open", "C:\\viewer\\flashview|\"" + file + "\" \"12\"|open"}));
}

// A page's link to a movie plays it in a window of its own; its commands come back.
TEST_F(FlashKindTest, AMovieLinkOpensTheMovieWindow) {
    build(QString());
    dialogs.windowResults.push_back(2); // closes it at once
    engine->RunCommand(QStringLiteral("swf*") + movie);
    EXPECT_EQ(dialogs.windows, QStringList{QStringLiteral("movie_window")});
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.texts().join("|").toStdString();
    engine->RunCommand(QStringLiteral("swf*") + course.win() + "none.swf");
    EXPECT_EQ(dialogs.texts(),
              QStringList{QStringLiteral("Не найден файл ") + course.native() + "none.swf"});
}

// The helper goes in after the file attributes; a damaged or foreign file is left alone.
TEST(SwfMovie, TheFrameHelperGoesIntoMoviesThatCanCarryIt) {
    const QByteArray m = commandMovie();
    const swfmovie::RSwfInfo info = swfmovie::ReadInfo(m);
    EXPECT_TRUE(info.Valid);
    EXPECT_EQ(info.Version, 8);
    EXPECT_EQ(info.Width, 200);
    EXPECT_EQ(info.Height, 100);
    EXPECT_EQ(info.FrameCount, 20);
    EXPECT_DOUBLE_EQ(info.FrameRate, 24.0);
    bool added = false;
    const QByteArray patched = swfmovie::WithFrameHelper(m, &added);
    EXPECT_TRUE(added);
    EXPECT_EQ(patched.size(), m.size() + swfmovie::FrameHelperTag(8).size());
    EXPECT_EQ(swfmovie::ReadInfo(patched).FrameCount, 20);
    // the stated length is the new one
    EXPECT_EQ(qFromLittleEndian<quint32>(patched.constData() + 4), quint32(patched.size()));
    // zlib-compressed: read, and written out uncompressed with the helper
    QByteArray z = qCompress(m.mid(8), 9).mid(4);
    QByteArray cws = "CWS" + m.mid(3, 5) + z;
    EXPECT_EQ(swfmovie::ReadInfo(cws).FrameCount, 20);
    const QByteArray fromZ = swfmovie::WithFrameHelper(cws, &added);
    EXPECT_TRUE(added);
    EXPECT_EQ(fromZ, patched);

    const struct {
        const char* name;
        QByteArray bytes;
    } refused[] = {
        {"empty", QByteArray()},
        {"text", QByteArray("hello, world")},
        {"header only", m.left(8)},
        {"cut in the rectangle", m.left(10)},
        {"lzma", "ZWS" + m.mid(3)},
        {"huge stated size", QByteArray("CWS\x08\xff\xff\xff\x7f", 8) + z},
        {"more than zlib packs", QByteArray("CWS\x08\x40\x42\x0f\x00", 8) + z}, // 1,000,000
        {"version 5", m.left(3) + '\x05' + m.mid(4)},
        {"ActionScript 3", m.left(22) + '\x08' + m.mid(23)},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(swfmovie::WithFrameHelper(r.bytes, &added), r.bytes);
        EXPECT_FALSE(added);
    }
}

} // namespace
