// The html kind in a window built from a description file: keys, commands, title label,
// and the enlarged-picture window.
#include "engine/KindWindowTest.h"
#include "html/HtmlFixture.h"

#include "controls/skForm.h"
#include "controls/skLabel.h"
#include "engine/kinds/skHtmlKind.h"
#include "engine/skUseStract.h"
#include "html/skHTML.h"
#include "shell/uViewPic.h"
#include "support/DialogRecorder.h"

#include <QApplication>
#include <QScreen>
#include <memory>

namespace {

// The text goes in as UTF-8 bytes behind the UTF-8 byte order mark, so the description carries a
// sign of its encoding.
QByteArray description(const char* utf8) {
    return QByteArray("\xEF\xBB\xBF") + QByteArray(utf8);
}

// Title and body go in through a single arg call, so a "%2" inside the title would stay as it is
// and not be replaced by the body.
QByteArray page(const char* title, const char* body) {
    return cp(QStringLiteral("<html><head><title>%1</title></head><body>%2</body></html>")
                  .arg(QString::fromUtf8(title), QString::fromUtf8(body))
                  .toUtf8()
                  .constData());
}

class HtmlKindTest : public TKindWindowTest {
protected:
    TSkStract& build(const char* text) { return buildWindow(description(text)); }
    TSkHtml* html() { return FindHtml(*engine, QStringLiteral("html")); }
    // Gives the viewer up to 15 seconds to finish and returns false if it is still loading, so
    // callers assert on the result before they look at the page.
    bool idle(TSkHtml* h) {
        return WaitUntil([&] { return !h->Viewer()->IsLoading(); }, 15000);
    }
};

const char kMain[] = "[main]\r\ntype=form\r\n"
                     "[label_page]\r\ntype=label\r\nmaster=main\r\nleft=4\r\ntop=4\r\n"
                     "width=300\r\nheight=20\r\n"
                     "[html]\r\ntype=html\r\nmaster=main\r\nanchor=16 48 16 60\r\n"
                     "label_title=label_page\r\naction=page\r\nload=content\\p1.htm\r\n"
                     "font_size=14\r\ncolor=#F0F0F0\r\n";

} // namespace

TEST_F(HtmlKindTest, KeysCommandsAndTheTitleLabel) {
    // Both pages must exist before the window is built, because the load key opens p1.htm as part
    // of the description.
    course.disk(QStringLiteral("content\\p1.htm"), page("Первая", "<a id=n href='$next'>n</a>"));
    course.disk(QStringLiteral("content\\p2.htm"), page("Вторая", "два"));
    build(kMain);
    TSkHtml* h = html();
    ASSERT_NE(h, nullptr);
    ASSERT_TRUE(idle(h));
    auto* label =
        qobject_cast<TSkLabel*>(engine->Registry().FindControl(QStringLiteral("label_page")));
    ASSERT_NE(label, nullptr);
    // The title is waited for here, as it may reach the label later than the end of loading.
    EXPECT_TRUE(WaitUntil([&] { return label->FullCaptionText() == "Первая"; }, 5000));
    EXPECT_EQ(h->ActionPrefix, QStringLiteral("page"));
    EXPECT_EQ(h->Viewer()->DefBackground(), QColor(0xF0, 0xF0, 0xF0));
    // Anchored: 16 from the left, top and right edges, 60 from the bottom.
    QWidget* parent = h->parentWidget();
    // The anchor key reads left, top, right, bottom: the width loses 16 + 16 = 32 and the height
    // 48 + 60 = 108.
    EXPECT_EQ(h->geometry(), QRect(16, 48, parent->width() - 32, parent->height() - 108));

    // The action of a command link reaches the engine, which hands it to the owner.
    bool handled = true;
    // The flag starts as true, so finding it false shows that the handler changed it. The action
    // handed on is the prefix "page", a star and the link without its "$".
    h->OnLinkClick(QStringLiteral("$next"), handled);
    EXPECT_FALSE(handled);
    EXPECT_EQ(handed, QStringList{QStringLiteral("page*next")});

    // The command is written with capitals here and in lower case below; both spellings must work.
    engine->RunCommand(QStringLiteral("Html_Load*html*content\\p2.htm"));
    ASSERT_TRUE(idle(h));
    EXPECT_EQ(label->FullCaptionText(), QStringLiteral("Вторая"));
    engine->RunCommand(QStringLiteral("html_back*html"));
    ASSERT_TRUE(idle(h));
    EXPECT_EQ(label->FullCaptionText(), QStringLiteral("Первая"));
    engine->RunCommand(QStringLiteral("html_forward*html"));
    ASSERT_TRUE(idle(h));
    EXPECT_EQ(h->Viewer()->CurrentFile(), course.win() + QStringLiteral("content\\p2.htm"));
    // p2 is showing after the step forward, and history argument 1 leads to p1.
    engine->RunCommand(QStringLiteral("html_go_history*html*1"));
    ASSERT_TRUE(idle(h));
    EXPECT_EQ(label->FullCaptionText(), QStringLiteral("Первая"));

    // A missing page ends the action: the error is shown, the next command does not run.
    handed.clear();
    engine->RunCommand(QStringLiteral("html_load*html*missing.htm//label*label_page*после"));
    EXPECT_EQ(dialogs.texts(),
              QStringList{QStringLiteral("Не найден файл (HtmlView): missing.htm")});
    EXPECT_EQ(label->FullCaptionText(), QStringLiteral("Первая"));
    // The failed load also leaves the page shown before it in place.
    EXPECT_EQ(h->Viewer()->CurrentFile(), course.win() + QStringLiteral("content\\p1.htm"));
}
