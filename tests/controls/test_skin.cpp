// Skin loading through the virtual file access, the skin loader's registry, and a
// rendered skinned window (saved for the docs as controls_showcase.png).
#include "controls/skButton.h"
#include "controls/skCheckBox.h"
#include "controls/skComboBox.h"
#include "controls/skControl.h"
#include "controls/skEditBox.h"
#include "controls/skForm.h"
#include "controls/skLabel.h"
#include "controls/skListBox.h"
#include "controls/skPanel.h"
#include "controls/skProgressBar.h"
#include "controls/skRadioButton.h"
#include "controls/skSkin.h"
#include "controls/skSpeedButton.h"
#include "controls/skSpinEdit.h"
#include "controls/skTrackBar.h"
#include "util/uAppDir.h"
#include "util/uHostFs.h"

#include <QBuffer>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Creates the folders in the name first, because a file cannot be opened for writing in a folder
// that does not exist. An existing file of that name is overwritten. The returned path is
// converted by hostfs, since the skin loader reads through that layer and not from native paths.
QString WriteFile(QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(dir.filePath(name)).absolutePath());
    QFile f(dir.filePath(name));
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    f.close();
    return hostfs::fromNative(dir.filePath(name));
}

// Renders the widget with its children into an image, so the pixel shows what is painted and not
// just which style is set.
QColor PixelAt(QWidget* w, QPoint p) {
    return QColor(w->grab().toImage().pixel(p));
}

} // namespace

TEST(SkinLoader, NamesAreUniqueWithoutCase) {
    QWidget window;
    TSkSkin skins(&window);
    EXPECT_EQ(skins.FindThemeLink(QStringLiteral("a.skn")), nullptr);
    // An empty name is refused and adds no entry.
    EXPECT_FALSE(skins.AddSkin(QString()));
    EXPECT_TRUE(skins.AddSkin(QStringLiteral("C:\\skins\\a.skn")));
    // The name is compared without its folder and without case, so this is the same skin as a.skn
    // although it lies elsewhere.
    EXPECT_FALSE(skins.AddSkin(QStringLiteral("D:\\other\\A.SKN")));
    EXPECT_TRUE(skins.AddSkin(QStringLiteral("skins\\b.skn")));
    EXPECT_EQ(skins.Count(), 2);
    TTeThemeLink* a = skins.FindThemeLink(QStringLiteral("a.skn"));
    ASSERT_NE(a, nullptr);
    // The refused second path must not have replaced the first one.
    EXPECT_EQ(a->ThemeFile(), QStringLiteral("C:\\skins\\a.skn"));
    EXPECT_EQ(skins.FindThemeLink(QStringLiteral("X:\\any\\A.Skn")), a);
    // The link is a Qt child of the window, so both the window and the loader can end its life;
    // the next test covers the two orders.
    EXPECT_EQ(a->parent(), &window);
    EXPECT_EQ(skins.FindThemeLink(QStringLiteral("c.skn")), nullptr);
}

TEST(SkinLoader, LinksDieWithTheLoaderOrTheWindow) {
    auto window = std::make_unique<QWidget>();
    // A QPointer turns null when its object is deleted, which makes the deletion visible without
    // touching freed memory.
    QPointer<TTeThemeLink> link;
    {
        // The loader goes out of scope before the window does, so it has to delete the links
        // itself.
        TSkSkin skins(window.get());
        skins.AddSkin(QStringLiteral("a.skn"));
        link = skins.FindThemeLink(QStringLiteral("a.skn"));
        ASSERT_TRUE(link);
    }
    EXPECT_FALSE(link);
    // The window going first leaves the loader nothing to free twice.
    auto skins = std::make_unique<TSkSkin>(window.get());
    skins->AddSkin(QStringLiteral("b.skn"));
    // Deleting the window deletes the link as its child. The loader's destructor then runs with
    // that link already gone and must not delete it again.
    window.reset();
    skins.reset();
}

TEST(SkinFiles, UrlsResolveThroughTheFileAccess) {
    QTemporaryDir dir;
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::green);
    QByteArray png;
    {
        // The inner block ends the buffer before its byte array is used.
        QBuffer buf(&png);
        buf.open(QIODevice::WriteOnly);
        img.save(&buf, "PNG");
    }
    // The picture lies in a folder below the skin's own, so url(img/tile.png) has to be resolved
    // against the folder of the skin file, not the working directory.
    WriteFile(dir, QStringLiteral("skins/img/tile.png"), png);
    const QString path =
        WriteFile(dir, QStringLiteral("skins/green.skn"),
                  "/* a skin */\nTSkPanel[skin=\"Tile\"] { border-image: url(img/tile.png); }\n"
                  "TSkPanel[skin=\"Gone\"] { border-image: url('img/missing.png'); }\n");
    TTeThemeLink link;
    link.SetThemeFile(path);
    ASSERT_TRUE(link.Loaded());
    const QString sheet = link.StyleSheet();
    // Matches a url in double quotes, the form a resolved picture is rewritten to. The sheet
    // itself uses none and single ones, so a match proves the rewrite took place.
    const QRegularExpression re(QStringLiteral("url\\(\"([^\"]+)\"\\)"));
    const auto m = re.match(sheet);
    ASSERT_TRUE(m.hasMatch()) << sheet.toStdString();
    // The rewritten path must open as an ordinary file, because Qt's style sheets load it
    // themselves; equal bytes show that it is the same picture.
    QFile copy(m.captured(1));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), png);
    // A picture that cannot be read leaves its url exactly as written, and the rest of the skin
    // still loads.
    EXPECT_TRUE(sheet.contains(QStringLiteral("url('img/missing.png')")));
}

TEST(SkinFiles, UnreadableSkinsKeepTheDefault) {
    QTemporaryDir dir;
    // The texts are an unclosed block, blanks, braces in the wrong order, and a good rule followed
    // by an unclosed parenthesis. The last shows that a skin is taken whole or not at all.
    for (const QByteArray& text :
         {QByteArray("QPushButton { color: red; "), QByteArray("  "), QByteArray("}{"),
          QByteArray("QPushButton { color: red; } QLabel { background: url(x.png }")}) {
        SCOPED_TRACE(text.constData());
        TTeThemeLink link;
        link.SetThemeFile(WriteFile(dir, QStringLiteral("bad.skn"), text));
        EXPECT_FALSE(link.Loaded());
        EXPECT_EQ(link.StyleSheet(), QString());
    }
    TTeThemeLink missing;
    missing.SetThemeFile(QStringLiteral("C:\\nowhere\\x.skn"));
    EXPECT_FALSE(missing.Loaded());
    TSkForm f;
    TTeThemeEngine engine(&f);
    // The engine must leave the form as it was before a failed load. Comparing with the sheet read
    // here catches a partly applied skin as well as a cleared one.
    const QString before = f.styleSheet();
    engine.SetThemeFile(QStringLiteral("C:\\nowhere\\x.skn"));
    EXPECT_EQ(f.styleSheet(), before);
    // The failed name is not kept, so ThemeFile tells which skin is really in use.
    EXPECT_EQ(engine.ThemeFile(), QString());
}

TEST(SkinFiles, LengthsBeyondTheScreenAreClamped) {
    // With a limit of 1280 the em values are held to 80, a sixteenth of it. The sign, the unit and
    // numbers without a unit are covered too: -99999px becomes -1280px and 2000 becomes 1280. The
    // whole part decides, so 1280.9px stays, and leading zeros do not make a number large. The
    // value of 21 digits does not fit into 64 bits, so it must be clamped without overflowing on
    // the way.
    const struct {
        const char* sheet;
        const char* taken;
    } cases[] = {
        {"TSkForm { min-width: 999999px; min-height: 999999999999999999999px; }",
         "TSkForm { min-width: 1280px; min-height: 1280px; }"},
        {"QLabel { margin: -99999px 2000 12px; font-size: 99999pt; }",
         "QLabel { margin: -1280px 1280 12px; font-size: 1280pt; }"},
        {"QWidget { min-width: 5000em; padding: 80.5em; }",
         "QWidget { min-width: 80em; padding: 80.5em; }"}, // 80.5 is not beyond 80
        {"QPushButton { min-width: 1280.9px; width: 0001280px; }",
         "QPushButton { min-width: 1280.9px; width: 0001280px; }"},
        // colours, names, urls, strings and comments keep their digits
        {"QFrame#a999999 { color: #999999; border-image: url(img/999999.png); }",
         "QFrame#a999999 { color: #999999; border-image: url(img/999999.png); }"},
        {"QLabel[skin=\"999999\"] { qproperty-text: '999999'; } /* 999999px */",
         "QLabel[skin=\"999999\"] { qproperty-text: '999999'; } /* 999999px */"},
        {"QWidget { qproperty-minimumWidth: 999999; }",
         "QWidget { qproperty-minimumWidth: 1280; }"},
        {"QSlider { width: 99999%; }", "QSlider { width: 99999%; }"}, // not a length Qt reads
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sheet);
        // The whole sheet is compared, so a change outside the clamped numbers, even to spacing or
        // a comment, fails the case.
        EXPECT_EQ(ClampSheetLengths(QString::fromUtf8(c.sheet), 1280), QString::fromUtf8(c.taken));
    }
}

TEST(SkinFiles, AWindowSkinOfAMillionPixelsGivesAWindowTheDesktopHolds) {
    QTemporaryDir dir;
    const QString skin = WriteFile(dir, QStringLiteral("huge.skn"),
                                   "TSkForm { min-width: 999999px; min-height: 999999px; }\n");
    TSkForm f;
    f.resize(300, 200);
    TTeThemeEngine engine(&f);
    // The skin is applied before the window is shown, so its minimum size takes part in the first
    // real layout.
    engine.SetThemeFile(skin);
    f.show();
    QApplication::processEvents();
    EXPECT_LE(std::max(f.width(), f.height()), SkinLengthLimit() + 8); // and the frame's border
    // A picture of a window too large to allocate would come back null.
    EXPECT_FALSE(f.grab().isNull());
}

TEST(SkinFiles, SkinObjectsAndLinksPaint) {
    QTemporaryDir dir;
    // Both files define the same skin object with different colours, so the painted pixel tells
    // which file a panel took its style from.
    const QString windowSkin = WriteFile(dir, QStringLiteral("w.skn"),
                                         "TSkPanel[skin=\"Red\"] { background: #ff0000; }\n");
    const QString ownSkin = WriteFile(dir, QStringLiteral("own.skn"),
                                      "TSkPanel[skin=\"Red\"] { background: #0000ff; }\n");
    TSkForm f;
    // The pages must exist before controls can be placed on one.
    f.CreatePages();
    TTeThemeEngine engine(&f);
    engine.SetThemeFile(windowSkin);
    EXPECT_EQ(engine.ThemeFile(), windowSkin);
    auto* a = new TSkPanel(f.Pages->Page(0));
    auto* b = new TSkPanel(f.Pages->Page(0));
    TSkControl::Of(a)->SetBounds(10, 10, 50, 50);
    TSkControl::Of(b)->SetBounds(100, 10, 50, 50);
    TSkControl::Of(a)->SetSkinObject(QStringLiteral("Red"));
    TSkControl::Of(b)->SetSkinObject(QStringLiteral("Red"));
    // Links are deleted together with this loader, so it has to live until the last pixel is read.
    TSkSkin skins(&f);
    ASSERT_TRUE(skins.AddSkin(ownSkin));
    // Panel b now has a skin of its own, which wins over the window's for the same object name;
    // panel a stays with the window's.
    TSkControl::Of(b)->SetThemeLink(skins.FindThemeLink(ownSkin));
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_EQ(PixelAt(a, QPoint(25, 25)), QColor(0xff, 0, 0));
    EXPECT_EQ(PixelAt(b, QPoint(25, 25)), QColor(0, 0, 0xff));
    // A colour of the control's own beats its skin object.
    TSkControl::Of(a)->SetColor(QColor(0, 0x80, 0));
    EXPECT_EQ(PixelAt(a, QPoint(25, 25)), QColor(0, 0x80, 0));
}

TEST(SkinFiles, SpeedButtonsShowTheirFaceWhenNotTransparent) {
    TSkForm f;
    f.CreatePages();
    // Red makes a transparent button easy to recognise: the page's colour is visible in the middle
    // of it.
    f.Pages->SetPageColor(QColor(0xff, 0, 0));
    auto* flat = new TSkSpeedButton(f.Pages->Page(0));
    auto* solid = new TSkSpeedButton(f.Pages->Page(0));
    TSkControl::Of(flat)->SetBounds(10, 10, 60, 30);
    TSkControl::Of(solid)->SetBounds(100, 10, 60, 30);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    TSkControl::Of(solid)->SetTransparent(false); // the key transparent=0, after polish
    // Transparent is the state a new speed button starts in; the other button had to be switched.
    EXPECT_EQ(flat->property("transparent"), QVariant(true));
    // A button under the pointer shows its hover face; the pointer goes elsewhere.
    QCursor::setPos(f.geometry().bottomRight() + QPoint(40, 40));
    (void)QTest::qWaitFor([&] { return !flat->underMouse() && !solid->underMouse(); }, 2000);
    QWidget* page = f.Pages->Page(0);
    // The point is the centre of the first button: 10 + 60 / 2 = 40 and 10 + 30 / 2 = 25. The
    // second button's centre lies at 100 + 30 = 130.
    EXPECT_EQ(PixelAt(page, QPoint(40, 25)), QColor(0xff, 0, 0)); // the page shows through
    EXPECT_NE(PixelAt(page, QPoint(130, 25)), QColor(0xff, 0, 0));
}

// A window of every basic control in the default skin; the picture goes to the build
// folder so that it can be looked at (docs/controls_window.png is one of these).
namespace {

// Fills the form with controls, enlarges it, shows it and checks where the anchored and aligned
// controls went. It sets no skin itself, so the same window can be drawn with the default skin or
// with one applied beforehand.
void BuildShowcase(TSkForm& f) {
    f.setWindowTitle(QStringLiteral("Курс: проверочная работа"));
    f.SetHelpButton(true);
    f.CreatePages();
    // The size is set before the children are placed, because the anchored ones below are laid out
    // for a page of this size.
    TSkControl::Of(&f)->SetBounds(0, 0, 720, 480);
    QWidget* page = f.Pages->Page(0);

    auto* header = new TSkPanel(page);
    // The width of 10 is a placeholder: alTop stretches the panel over the page and keeps the
    // height of 56.
    TSkControl::Of(header)->SetBounds(0, 0, 10, 56);
    TSkControl::Of(header)->SetAlign(TAlign::alTop);
    TSkControl::Of(header)->SetSkinObject(QStringLiteral("header"));
    auto* title = new TSkLabel(header);
    TSkControl::Of(title)->SetBounds(20, 12, 500, 32);
    QFont tf = title->font();
    tf.setPointSize(14);
    tf.setBold(true);
    title->setFont(tf);
    TSkControl::Of(title)->SetFontColor(Qt::white);
    title->SetFullCaption(QStringLiteral("Урок 3. Дроби и проценты"));

    auto* side = new TSkPanel(page);
    // Here the width of 200 is kept, and alLeft replaces the height.
    TSkControl::Of(side)->SetBounds(0, 0, 200, 10);
    TSkControl::Of(side)->SetAlign(TAlign::alLeft);
    TSkControl::Of(side)->SetSkinObject(QStringLiteral("sidebar"));
    const char* items[] = {"Содержание", "Задания", "Журнал", "Справка"};
    int y = 16;
    for (const char* t : items) {
        auto* sb = new TSkSpeedButton(side);
        sb->setText(QString::fromUtf8(t));
        TSkControl::Of(sb)->SetBounds(12, y, 176, 32);
        // The buttons share a group, which is set before one of them is pressed down.
        sb->SetGroupIndex(1);
        y += 38;
        // After the first button y is 16 + 38 = 54, so the condition holds once and marks the
        // first entry as the current one.
        if (y == 54)
            sb->SetDown(true);
    }
    auto* list = new TSkListBox(side);
    // List items separate the caption from its second part with #;#, whereas the combo box below
    // takes a single semicolon.
    list->FillItems({QStringLiteral("Глава 1#;#a"), QStringLiteral("Глава 2#;#b"),
                     QStringLiteral("Глава 3#;#c")});
    list->setCurrentRow(1);
    TSkControl::Of(list)->SetBounds(12, 180, 176, 110);

    auto* card = new TSkPanel(page);
    TSkControl::Of(card)->SetBounds(220, 76, 480, 300);
    // Anchored on four sides, the card grows with the window from 480 x 300 to 520 x 340.
    TSkControl::Of(card)->SetAnchors(akLeft | akTop | akRight | akBottom);
    TSkControl::Of(card)->SetSkinObject(QStringLiteral("card"));
    auto* q = new TSkLabel(card);
    TSkControl::Of(q)->SetBounds(20, 16, 440, 24);
    q->SetCutLength(true);
    q->SetFullCaption(QStringLiteral("Сколько процентов составляет одна четвёртая часть числа?"));
    auto* edit = new TSkEditBox(card);
    edit->OnlyNumber = true;
    edit->setText(QStringLiteral("25"));
    TSkControl::Of(edit)->SetBounds(20, 52, 120, 30);
    auto* spin = new TSkSpinEdit(card);
    spin->SetMinimum(0);
    spin->SetValue(3);
    TSkControl::Of(spin)->SetBounds(150, 52, 80, 30);
    auto* combo = new TSkComboBox(card);
    combo->FillItems({QStringLiteral("Вариант А;a"), QStringLiteral("Вариант Б;b")});
    combo->SetReadOnly(true);
    TSkControl::Of(combo)->SetBounds(240, 52, 220, 30);
    auto* r1 = new TSkRadioButton(card);
    r1->setText(QStringLiteral("В процентах"));
    r1->setChecked(true);
    TSkControl::Of(r1)->SetBounds(20, 96, 160, 24);
    auto* r2 = new TSkRadioButton(card);
    r2->setText(QStringLiteral("В долях"));
    TSkControl::Of(r2)->SetBounds(190, 96, 160, 24);
    auto* check = new TSkCheckBox(card);
    check->setText(QStringLiteral("Показать подсказку"));
    check->setChecked(true);
    TSkControl::Of(check)->SetBounds(20, 128, 240, 24);
    auto* track = new TSkTrackBar(card);
    track->SetMax(100);
    track->SetPosition(40);
    TSkControl::Of(track)->SetBounds(20, 166, 440, 24);
    auto* progress = new TSkProgressBar(card);
    progress->SetPosition(65);
    TSkControl::Of(progress)->SetBounds(20, 204, 440, 8);
    auto* link = new TSkLabel(card);
    TSkControl::Of(link)->SetBounds(20, 226, 300, 22);
    link->SetFullCaption(QStringLiteral("Правило: как найти процент от числа"));
    link->SetUrlStyle(true);

    auto* ok = new TSkButton(page);
    ok->setText(QStringLiteral("Проверить"));
    TSkControl::Of(ok)->SetSkinObject(QStringLiteral("primary"));
    TSkControl::Of(ok)->SetBounds(580, 392, 120, 34);
    // Right and bottom anchors keep the size and the distance to the lower right corner, so the
    // button moves with the window's growth.
    TSkControl::Of(ok)->SetAnchors(akRight | akBottom);
    auto* next = new TSkButton(page);
    next->setText(QStringLiteral("Далее"));
    TSkControl::Of(next)->SetBounds(450, 392, 120, 34);
    TSkControl::Of(next)->SetAnchors(akRight | akBottom);

    auto* wave = new TSkPanel(card);
    TSkControl::Of(wave)->SetBounds(0, 260, 10, 40);
    TSkControl::Of(wave)->SetAlign(TAlign::alBottom);
    TSkControl::Of(wave)->SetSkinObject(QStringLiteral("wave"));

    // The window grows after the controls have been placed, so that the anchors have something to
    // do and the picture shows the result.
    TSkControl::Of(&f)->SetBounds(0, 0, 760, 520);
    f.show();
    // A failed ASSERT in a helper leaves the helper alone, not the test that called it, and it
    // requires the helper to return void.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    // Anchored controls followed the window's growth by 40 x 40.
    EXPECT_EQ(ok->geometry().topLeft(), QPoint(620, 432));
    EXPECT_EQ(card->size(), QSize(520, 340));
    // The card is 520 x 340 with a border of 1, so the strip is 520 - 2 = 518 wide and starts at
    // 340 - 1 - 40 = 299.
    EXPECT_EQ(wave->geometry(), QRect(1, 299, 518, 40)); // inside the card's border
}

} // namespace

TEST(Showcase, DefaultSkinWindow) {
    TSkForm f;
    BuildShowcase(f);
    const QImage shot = f.grab().toImage();
    shot.save(QStringLiteral(COURSE_BINARY_DIR "/controls_showcase.png"));
    // The caption bar is dark, the page light.
    EXPECT_LT(QColor(shot.pixel(300, 10)).lightness(), 90);
    EXPECT_GT(QColor(shot.pixel(shot.width() - 10, shot.height() - 10)).lightness(), 200);
}

// The sample course's example skin, read from its sources as the archive would give it.
TEST(Showcase, SampleSkinWindow) {
    // The folder is turned into the path form of the file layer, which is why the skin's name is
    // joined with a backslash afterwards.
    const QString course = hostfs::fromNative(QStringLiteral(COURSE_SOURCE_DIR "/courses/sample/"));
    SetAppDirOverride(course); // the course the skin is part of
    const QString skin = course + QStringLiteral("skins\\ocean.skn");
    TSkForm f;
    TTeThemeEngine engine(&f);
    engine.SetThemeFile(skin);
    // The engine keeps a name after a successful load, so this stops the test early if the skin
    // could not be read.
    ASSERT_EQ(engine.ThemeFile(), skin);
    // The original url text must be gone, which means the picture was found and its path
    // rewritten.
    EXPECT_FALSE(f.WindowSkinSheet().contains(QStringLiteral("url(img/wave.png)")));
    BuildShowcase(f);
    const QImage shot = f.grab().toImage();
    shot.save(QStringLiteral(COURSE_BINARY_DIR "/controls_showcase_ocean.png"));
    // The teal caption bar, and the wave picture at the card's foot.
    const QColor bar(shot.pixel(300, 10));
    // Comparing channels instead of one exact colour tells teal from the dark default bar and
    // still allows a gradient.
    EXPECT_GT(bar.green(), bar.red() + 60);
    // Column 600 lies inside the card, which spans 220 to 740 on the page. The strip covers page
    // rows 375 to 414, and the caption bar above the page pushes it further down in the picture.
    const QColor sea(shot.pixel(600, 444));
    EXPECT_GT(sea.green(), sea.red() + 60) << sea.name().toStdString();
    // The override outlives this window, so it is taken back for the tests that run later in the
    // same process.
    SetAppDirOverride(QString());
}

// The window's skin key as the engine applies it: the file through the loader, then the
// frame's skin object.
TEST(SkinFiles, WindowSkinAndFrameObject) {
    QTemporaryDir dir;
    // One rule addresses the caption bar through the skin object name given to the frame, the
    // other the page, so the two can be checked separately.
    const QString file = WriteFile(dir, QStringLiteral("dark.skn"),
                                   "#frameBar[skin=\"Night\"] { background: #101820; }\n"
                                   "QWidget[skin=\"page\"] { background: #202830; }\n");
    TSkForm f;
    f.CreatePages();
    TSkSkin skins(&f);
    TTeThemeEngine theme(&f);
    ASSERT_TRUE(skins.AddSkin(file));
    TTeThemeLink* link = skins.FindThemeLink(file);
    // The frame gets the link and the engine gets the same file by name, so one skin reaches the
    // window along two ways.
    f.SkinFrame->SetThemeLink(link);
    theme.SetThemeFile(link->ThemeFile());
    f.SkinFrame->SetSkinObject(QStringLiteral("Night"));
    // Although the skin arrives twice, its rules must be in the window's sheet once.
    EXPECT_EQ(f.styleSheet().count(QStringLiteral("#frameBar[skin=\"Night\"]")), 1);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    const QImage shot = f.grab().toImage();
    // The middle of the top edge, five rows down, is caption bar; the centre of the window is
    // page. Both colours are flat, so they can be compared exactly.
    EXPECT_EQ(QColor(shot.pixel(f.width() / 2, 5)), QColor(0x10, 0x18, 0x20));
    EXPECT_EQ(QColor(shot.pixel(f.width() / 2, f.height() / 2)), QColor(0x20, 0x28, 0x30));
}
