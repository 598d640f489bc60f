// The sample course's "Фильм, звук и картинки" window, built from the course's own files:
// the movie plays and its button's command reaches the window, the video and the sound
// play with their sliders, the GIF animates, the picture is scaled to its frame; and its
// screenshots.
#include "engine/KindWindowTest.h"
#include "html/HtmlFixture.h"

#include "archive/gPackArchive.h"
#include "controls/skForm.h"
#include "controls/skGif.h"
#include "controls/skImage.h"
#include "controls/skLabel.h"
#include "controls/skMedia.h"
#include "controls/skTrackBar.h"
#include "engine/skCursors.h"
#include "engine/skUseStract.h"
#include "html/skFlash.h"
#include "html/skHTML.h"
#include "html/uHtmlViewer.h"
#include "support/DialogRecorder.h"
#include "support/QtPrinters.h"

#include <QApplication>
#include <QMediaPlayer>
#include <QMovie>
#include <QScreen>
#include <QWebEngineView>
#include <cmath>
#include <memory>

namespace {

class SampleMedia : public TSampleWindowTest {
protected:
    void SetUp() override {
        SetFlashEmulatorFolder(QStringLiteral(COURSE_BINARY_DIR "/bin/ruffle"));
        OpenSample("struct_media.txt");
    }
    // A left click at a point of the movie's 320 x 200 stage, shown at 400 x 250.
    void clickMovie(TSkFlash* f, QPointF stage) {
        QWidget* target = f->View()->focusProxy();
        ASSERT_NE(target, nullptr);
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, (stage * 1.25).toPoint());
    }

    DialogRecorder dialogs;
};

} // namespace

TEST_F(SampleMedia, TheMoviesButtonWritesIntoTheWindow) {
    if (!FlashEmulatorInstalled())
        GTEST_SKIP() << "the Flash emulator is not installed";
    auto* f = find<TSkFlash>("film");
    auto* label = find<TSkLabel>("label_movie");
    ASSERT_TRUE(f && label);
    EXPECT_EQ(find<TSkTrackBar>("film_bar")->Max(), 48);
    ASSERT_TRUE(WaitUntil([&] { return f->MovieReady() && f->FrameControl(); }, 30000))
        << f->Problem().toStdString();
    ASSERT_TRUE(WaitUntil([&] { return f->CurrentFrame() > 3; }, 10000)); // it plays
    // With LockMouseClick the releases never reach the movie: its button does nothing.
    f->LockMouseClick = true;
    int clicks = 0;
    f->OnClick = [&] { ++clicks; };
    for (int i = 0; i < 8; ++i) {
        clickMovie(f, QPointF(262, 21));
        ASSERT_EQ(clicks, i + 1); // the control's own click still comes
    }
    // The movie answers an unlocked click within a few of its frames (12 a second).
    EXPECT_TRUE(HoldsFor(
        [&] { return label->FullCaption == QStringLiteral("Нажмите оранжевую кнопку в фильме"); },
        1000))
        << label->FullCaption.toStdString();
    f->LockMouseClick = false;
    // The orange button at the top right of the stage: fscommand "label".
    ASSERT_TRUE(WaitUntil(
        [&] {
            if (label->FullCaption == QStringLiteral("Фильм прислал команду"))
                return true;
            clickMovie(f, QPointF(262, 21));
            return false;
        },
        15000))
        << label->FullCaption.toStdString();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'|').toStdString();
}

TEST_F(SampleMedia, VideoSoundGifAndPicture) {
    auto* river = find<TSkMedia>("river");
    auto* bell = find<TSkMedia>("bell");
    ASSERT_TRUE(river && bell);
    engine->RunCommand(QStringLiteral("media_load*river*media\\river.webm"));
    ASSERT_TRUE(WaitUntil([&] { return river->isVisible() && river->Position() > 200; }, 15000))
        << dialogs.texts().join(u'|').toStdString();
    // The length comes with its own signal, which may follow the first frames.
    auto* bar = find<TSkTrackBar>("river_bar");
    ASSERT_TRUE(WaitUntil([&] { return bar->Max() > 0; }, 5000));
    EXPECT_NEAR(bar->Max(), 3000, 200);
    EXPECT_EQ(river->FrameShown().size(), QSize(160, 120));
    engine->RunCommand(QStringLiteral("media_load*bell*sound\\greeting.wav"));
    ASSERT_TRUE(WaitUntil([&] { return bell->Position() > 200; }, 15000));
    EXPECT_FALSE(bell->isVisible());

    auto* boat = find<TSkGif>("boat");
    ASSERT_TRUE(boat && boat->Movie());
    EXPECT_EQ(boat->Movie()->state(), QMovie::Running);

    // 640 x 400 fitted into its frame (at most 150 %) and centred there.
    auto* lake = find<TSkImage>("lake");
    ASSERT_TRUE(lake);
    const QSize frame = lake->parentWidget()->size();
    double w = 640, h = 400, k = qMin(1.5, (frame.width() - 2) / 640.0);
    w *= k;
    h *= k;
    if (h > frame.height() - 2) {
        w *= (frame.height() - 2) / h;
        h = frame.height() - 2;
    }
    const QSize fitted(int(std::ceil(w)), int(std::ceil(h)));
    EXPECT_EQ(lake->Picture().size(), fitted);
    EXPECT_EQ(lake->pos(),
              QPoint((frame.width() - fitted.width()) / 2, (frame.height() - fitted.height()) / 2));
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'|').toStdString();
}

// The page's link to the movie: "swf*" with its path, run by the engine, opens the movie
// window.
TEST_F(SampleMedia, APagesMovieLinkOpensTheMovieWindow) {
    auto* page = find<TSkHtml>("html_links");
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitUntil([&] { return !page->Viewer()->IsLoading(); }, 20000));
    dialogs.windowResults.push_back(2); // closes it at once
    ClickInPage(page->Viewer(), QStringLiteral("document.getElementById('film')"));
    ASSERT_TRUE(WaitUntil([&] { return !dialogs.windows.isEmpty(); }, 10000));
    EXPECT_EQ(dialogs.windows, QStringList{QStringLiteral("movie_window")});
    EXPECT_TRUE(handed.isEmpty()) << handed.join(u'|').toStdString(); // not handed on
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'|').toStdString();
}

TEST_F(SampleMedia, DISABLED_Screenshots) {
    const QString out = QStringLiteral(COURSE_SOURCE_DIR "/docs/screenshots/");
    QDir().mkpath(out);
    auto* f = find<TSkFlash>("film");
    ASSERT_TRUE(WaitUntil([&] { return f->MovieReady() && f->CurrentFrame() > 20; }, 30000));
    engine->RunCommand(QStringLiteral("media_load*river*media\\river.webm"));
    auto* river = find<TSkMedia>("river");
    ASSERT_TRUE(WaitUntil([&] { return river->Position() > 1000; }, 15000));
    auto* label = find<TSkLabel>("label_movie");
    WaitUntil(
        [&] {
            if (label->FullCaption == QStringLiteral("Фильм прислал команду"))
                return true;
            clickMovie(f, QPointF(262, 21));
            return false;
        },
        10000);
    QScreen* screen = QGuiApplication::primaryScreen();
    screen->grabWindow(0, form->x(), form->y(), form->width(), form->height())
        .save(out + "media_window.png");
    // The picture scaled to a frame made larger with the window.
    form->resize(1100, 760);
    WaitUntil([] { return false; }, 800);
    screen->grabWindow(0, form->x(), form->y(), form->width(), form->height())
        .save(out + "media_window_scaled.png");
}
