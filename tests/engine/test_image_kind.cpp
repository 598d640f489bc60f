// The image control: its fitting arithmetic on the limit cases, the refit test, the
// re-centring after its bounds change (also when its placement keys came before its
// picture), suspending around the window commands, the JPEG copy and the wallpaper.
#include "engine/KindWindowTest.h"
#include "html/HtmlFixture.h"

#include "archive/gPack.h"
#include "controls/skControl.h"
#include "controls/skForm.h"
#include "controls/skImage.h"
#include "controls/uCourseMessage.h"
#include "engine/skUseStract.h"
#include "support/DialogRecorder.h"
#include "util/uDesktop.h"
#include "util/uFolders.h"
#include "util/uPictures.h"
#include "util/uSettings.h"

#include <QApplication>
#include <QBuffer>
#include <memory>

namespace {

// Before any print code asks: the print scheduler's socket leads nowhere, so this test
// program knows no printer.
const bool kNoPrinter = [] {
    qputenv("CUPS_SERVER", "/nonexistent/course-image-tests.sock");
    qunsetenv("PRINTER");
    qunsetenv("LPDEST");
    return true;
}();

QImage picture(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(x * 255 / w, y * 255 / h, 128));
    return img;
}

QByteArray jpeg(const QImage& img) {
    return BitmapToJpeg(img, 95);
}

struct FitCase {
    const char* name;
    int parentW, parentH;
    int minPercent, maxPercent;
    bool scale, requireScale;
    bool changed;
    int w, h; // the bitmap afterwards
    int controlW, controlH;
};

TEST(ImageFit, FitPictureOnItsLimitCases) {
    const FitCase cases[] = {
        {"halved", 202, 500, 0, 0, true, true, true, 200, 150, 200, 150},
        {"height correction", 802, 202, 0, 0, true, true, true, 267, 200, 267, 200},
        {"max 100: factor exactly 1", 802, 702, 0, 100, true, true, false, 400, 300, 400, 300},
        {"min 150 raises", 302, 1000, 150, 0, true, true, true, 600, 450, 600, 450},
        {"max wins when they cross", 402, 1000, 200, 50, true, true, true, 200, 150, 200, 150},
        {"correction ignores min", 802, 152, 100, 0, true, true, true, 200, 150, 200, 150},
        {"fits exactly", 402, 302, 0, 0, true, true, false, 400, 300, 400, 300},
        {"no parent width", 0, 300, 0, 0, true, true, false, 400, 300, 10, 10},
        {"no parent height", 300, 0, 0, 0, true, true, false, 400, 300, 10, 10},
        {"scale off, required", 202, 500, 0, 0, false, true, false, 400, 300, 10, 10},
        {"scale off, not required", 202, 500, 0, 0, false, false, true, 200, 150, 200, 150},
    };
    const QImage source = picture(400, 300);
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget parent;
        parent.resize(c.parentW, c.parentH);
        auto* image = new TSkImage(&parent);
        SkCtl(image)->SetBounds(0, 0, 10, 10);
        image->MinScale = c.minPercent / 100.0;
        image->MaxScale = c.maxPercent / 100.0;
        if (c.scale)
            image->SetScale(true);
        QImage b = source;
        EXPECT_EQ(image->FitPicture(b, c.requireScale), c.changed);
        EXPECT_EQ(b.size(), QSize(c.w, c.h));
        EXPECT_EQ(image->size(), QSize(c.controlW, c.controlH));
        if (!c.changed) {
            EXPECT_EQ(b, source); // not resampled
        }
    }
}

// The resampled picture is the bilinear one: a two-colour picture halved keeps its halves.
TEST(ImageFit, ResamplingIsBilinear) {
    QImage two(400, 300, QImage::Format_RGB32);
    two.fill(qRgb(255, 0, 0));
    for (int y = 0; y < 300; ++y)
        for (int x = 201; x < 400; ++x) // the border falls inside a resampled pixel
            two.setPixel(x, y, qRgb(0, 0, 255));
    QWidget parent;
    parent.resize(272, 500); // k = 0.675: 270 x 202.5
    auto* image = new TSkImage(&parent);
    image->SetScale(true);
    ASSERT_TRUE(image->FitPicture(two, true));
    EXPECT_EQ(two.size(), QSize(270, 203));
    EXPECT_EQ(two.pixel(10, 75), qRgb(255, 0, 0));
    EXPECT_EQ(two.pixel(260, 75), qRgb(0, 0, 255));
    bool blended = false; // at the border the colours mix
    for (int x = 130; x < 140; ++x)
        blended = blended || (qRed(two.pixel(x, 75)) > 0 && qBlue(two.pixel(x, 75)) > 0);
    EXPECT_TRUE(blended);
}

class ImageKindTest : public TKindWindowTest {
protected:
    void SetUp() override { course.disk(QStringLiteral("img\\lake.jpg"), jpeg(picture(640, 400))); }
    TSkStract& build(const QString& imageKeys) {
        const QString text = QStringLiteral("\xEF\xBB\xBF[main]\r\ntype=form\r\n"
                                            "[frame]\r\ntype=panel\r\nleft=0\r\ntop=0\r\n"
                                            "width=400\r\nheight=300\r\n"
                                            "[img]\r\ntype=image\r\nmaster=frame\r\n") +
                             imageKeys;
        return buildWindow(text.toUtf8());
    }
    TSkImage* image() {
        return qobject_cast<TSkImage*>(engine->Registry().FindControl(QStringLiteral("img")));
    }
    QWidget* frame() {
        return qobject_cast<QWidget*>(engine->Registry().FindControl(QStringLiteral("frame")));
    }
};

// Placement keys come before the picture: the first bounds change found no picture. The
// guard is cleared anyway, so a later resize re-centres and re-fits.
TEST_F(ImageKindTest, AResizeAfterLoadingReCentresAndReFits) {
    build(QStringLiteral("left=10\r\ntop=10\r\nwidth=50\r\nheight=50\r\nanchor=0 0 0 0\r\n"
                         "scale=1\r\nload=img\\lake.jpg\r\n"));
    TSkImage* i = image();
    ASSERT_NE(i, nullptr);
    EXPECT_FALSE(i->Resizing());
    // 640 x 400 in 400 x 300: k = 398 / 640, 398 x 248.75, so 398 x 249.
    EXPECT_EQ(i->Picture().size(), QSize(398, 249));
    EXPECT_EQ(i->size(), QSize(398, 249));
    EXPECT_EQ(i->NaturalWidth, 640);
    EXPECT_EQ(i->pos(), QPoint(1, 25));
    SkCtl(frame())->SetBounds(0, 0, 300, 400); // the anchors stretch it
    QApplication::processEvents();
    // k = 298 / 640: 298 x 186.25, so 298 x 187, centred in 300 x 400.
    EXPECT_EQ(i->Picture().size(), QSize(298, 187));
    EXPECT_EQ(i->geometry(), QRect((300 - 298) / 2, (400 - 187) / 2, 298, 187));
    EXPECT_FALSE(i->Resizing());
    // A move of its own re-centres it too.
    SkCtl(i)->SetBounds(0, 0, 298, 187);
    EXPECT_EQ(i->pos(), QPoint(1, 106));
}

TEST_F(ImageKindTest, NeedsRefitOnlyWhenTheFitWouldDiffer) {
    build(QStringLiteral("scale=1\r\nload=img\\lake.jpg\r\n"));
    TSkImage* i = image();
    EXPECT_FALSE(i->NeedsRefit()); // just fitted
    SkCtl(frame())->SetBounds(0, 0, 200, 300);
    i->SetPicture(picture(398, 249)); // as if not refitted yet
    EXPECT_TRUE(i->NeedsRefit());
    SkCtl(frame())->SetBounds(0, 0, 642, 402); // the natural picture fits
    EXPECT_FALSE(i->NeedsRefit());
    SkCtl(frame())->SetBounds(0, 0, 200, 300);
    i->SetPicture(picture(398, 249));
    i->SetScale(false);
    EXPECT_FALSE(i->NeedsRefit());
    i->SetScale(true);
    i->hide();
    EXPECT_FALSE(i->NeedsRefit());
}

TEST_F(ImageKindTest, ScalingIsSuspendedAroundTheWindowCommands) {
    build(QStringLiteral("scale=1\r\nload=img\\lake.jpg\r\n"));
    TSkImage* i = image();
    engine->SuspendImageScaling();
    engine->SuspendImageScaling(); // the second remembers "off"
    EXPECT_FALSE(i->Scale());
    engine->ResumeImageScaling();
    EXPECT_FALSE(i->Scale());
    i->SetScale(true);
    engine->RunCommand(QStringLiteral("form_maxi"));
    EXPECT_TRUE(i->Scale());
    EXPECT_FALSE(i->Suspended);
    // Loading the picture shown already does nothing, even after the file changed.
    course.disk(QStringLiteral("img\\lake.jpg"), jpeg(picture(100, 100)));
    engine->RunCommand(QStringLiteral("img_load*img*img\\lake.jpg"));
    EXPECT_EQ(i->NaturalWidth, 640);
    engine->RunCommand(QStringLiteral("img_visible*img*0"));
    EXPECT_FALSE(i->isVisible());
    engine->RunCommand(QStringLiteral("img_visible*img"));
    EXPECT_TRUE(i->isVisible());
}

TEST_F(ImageKindTest, WithoutScaleTheKeysSizeStays) {
    build(QStringLiteral("width=120\r\nheight=90\r\nload=img\\lake.jpg\r\n"));
    TSkImage* i = image();
    EXPECT_EQ(i->size(), QSize(120, 90));
    EXPECT_EQ(i->Picture().size(), QSize(640, 400));
}

TEST_F(ImageKindTest, SavedAsJpegOfQuality90AtItsNaturalSize) {
    build(QStringLiteral("scale=1\r\nload=img\\lake.jpg\r\n"));
    const QString target = course.win() + "copy";
    dialogs.files.push_back(target);
    engine->RunCommand(QStringLiteral("img_save_as*img"));
    ASSERT_EQ(dialogs.filters.size(), 1);
    EXPECT_TRUE(dialogs.filters[0].contains(QLatin1String("*.jpg")));
    QFile f(course.dir.filePath(QStringLiteral("copy.jpg"))); // the default extension
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray written = f.readAll();
    const QImage natural = LoadPackBitmap(course.win() + "img\\lake.jpg");
    EXPECT_EQ(written, BitmapToJpeg(natural, 90));
    EXPECT_NE(written, BitmapToJpeg(natural, 50));
    QImage back;
    ASSERT_TRUE(back.loadFromData(written, "JPEG"));
    EXPECT_EQ(back.size(), QSize(640, 400));
    // Cancelled: nothing written.
    engine->RunCommand(QStringLiteral("img_save_as*img"));
    EXPECT_EQ(QDir(course.dir.path()).entryList({"*.jpg"}).size(), 1);
}

// The picture's page goes to the page printer's preview, which says when there is no
// printer.
TEST_F(ImageKindTest, PrintingWithoutAPrinterSaysSo) {
    ASSERT_TRUE(kNoPrinter);
    QStringList messages;
    const TCourseMessageShower previous =
        SetCourseMessageShower([&](const QString& text, const QFont*) { messages << text; });
    build(QStringLiteral("scale=1\r\nload=img\\lake.jpg\r\n"));
    engine->RunCommand(QStringLiteral("img_print*img"));
    SetCourseMessageShower(previous);
    EXPECT_EQ(messages, QStringList{QString::fromUtf8("Принтер не найден")});
    EXPECT_TRUE(dialogs.windows.isEmpty());
}

TEST_F(ImageKindTest, TheWallpaperIsTheNaturalPicture) {
    QTemporaryDir home;
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    TSettings::SetStoreOverride(home.filePath(QStringLiteral("settings.ini")));
    const QByteArray desktopName = qgetenv("XDG_CURRENT_DESKTOP");
    qputenv("XDG_CURRENT_DESKTOP", "GNOME"); // its adapter asks the runner below
    std::vector<desktop::Command> ran;
    const desktop::Runner previous =
        desktop::SetRunner([&](const desktop::Command& c, QByteArray*) {
            ran.push_back(c);
            return true;
        });
    build(QStringLiteral("scale=1\r\nload=img\\lake.jpg\r\n"));
    engine->RunCommand(QStringLiteral("img_wallpaper*img"));
    desktop::SetRunner(previous);
    TSettings::SetStoreOverride(QString());
    QImage written(hostfs::toNative(WindowsDir() + QStringLiteral("wallp.bmp")), "BMP");
    EXPECT_EQ(written.size(), QSize(640, 400));
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.texts().join("|").toStdString();
    bool named = false;
    for (const desktop::Command& c : ran)
        named = named || c.Args.join(' ').contains(QLatin1String("wallp.bmp"));
    EXPECT_TRUE(named);
    qputenv("XDG_CURRENT_DESKTOP", desktopName);
    if (dataHome.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", dataHome);
}

} // namespace
