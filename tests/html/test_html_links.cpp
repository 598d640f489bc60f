// Links clicked in a shown page, as a user clicks them.
#include "ViewerTest.h"

#include "html/uCourseScheme.h"
#include "html/uPictureWindow.h"
#include "support/DialogRecorder.h"
#include "util/uShell.h"

namespace {

// What the clicks led to, each kind in order of arrival: commands handed to the program, files
// passed to the shell as verb|file|parameters, and pictures as page|link.
struct Recorded {
    QStringList actions;
    QStringList shell;
    QStringList pictures;
};

class LinkTest : public ViewerTest {
protected:
    void SetUp() override {
        // The base class goes first, since the view that gets the handler below has to exist by
        // then.
        ViewerTest::SetUp();
        view->OnAction = [this](const RHelpAction& a) { rec.actions << a.Command; };
        // Both hooks only record, so no test starts a program or opens a picture window. The
        // earlier ones are kept for TearDown.
        oldShell = SetShellOpenHook([this](const QString& f, const QString& p, const QString& v) {
            rec.shell << (v + u'|' + f + u'|' + p);
        });
        oldPicture = SetPictureWindowOpener([this](const QString& page, const QString& pic) {
            rec.pictures << (page + u'|' + pic);
        });
    }
    void TearDown() override {
        // The hooks refer to this object, so they are put back before it goes.
        SetShellOpenHook(oldShell);
        SetPictureWindowOpener(oldPicture);
        ViewerTest::TearDown();
    }
    // Clicks the link with id `id` and waits until something reacted.
    void clickAndWait(const char* id, const std::function<bool()>& reacted) {
        // A click goes through the browser and its effect comes later, so the caller's condition
        // is polled. The condition must be false before the click, or the wait ends without having
        // seen anything.
        click(QStringLiteral("#") + QLatin1String(id));
        EXPECT_TRUE(WaitUntil(reacted)) << "no reaction to " << id;
    }
    Recorded rec;
    TShellOpenHook oldShell;
    TPictureWindowOpener oldPicture;
};

// One link of each kind. The tall block before the last anchor gives the page enough length for a
// jump to #end to be measured.
const char kLinks[] = "<html><head><title>Ссылки</title></head><body style='margin:0'>"
                      "<p><a id=cmd href='$next'>дальше</a></p>"
                      "<p><a id=swf href='film.swf'>фильм</a></p>"
                      "<p><a id=pic href='pic.jpg#x'>рисунок</a></p>"
                      "<p><a id=pdf href='doc.pdf'>документ</a></p>"
                      "<p><a id=mail href='mailto:teacher@school.ru'>почта</a></p>"
                      "<p><a id=web href='http://example.com/'>сайт</a></p>"
                      "<p><a id=page href='sub/p2.htm'>вторая</a></p>"
                      "<p><a id=missing href='nothere.htm'>нет</a></p>"
                      "<p><a id=anchor href='#end'>вниз</a></p>"
                      "<div style='height:3000px'></div><a name=end>конец</a></body></html>";

} // namespace

TEST_F(LinkTest, EachKindOfLinkDoesItsOwnThing) {
    course.disk(QStringLiteral("html\\a.htm"), cp(kLinks));
    course.disk(QStringLiteral("html\\pic.jpg"), PictureBytes(8, 8, "JPEG"));
    course.disk(QStringLiteral("html\\sub\\p2.htm"),
                cp("<html><head><title>Вторая</title></head><body>вторая</body></html>"));
    const QString page = course.win() + QStringLiteral("html\\a.htm");
    ASSERT_TRUE(loadPage(page));

    view->ActionPrefix = QStringLiteral("page");
    // The "$" marks a command: it is dropped, and the prefix, if there is one, goes in front with
    // a "*".
    clickAndWait("cmd", [&] { return !rec.actions.isEmpty(); });
    // takeFirst also empties the list, which the next wait for a non-empty list depends on.
    EXPECT_EQ(rec.actions.takeFirst(), QStringLiteral("page*next"));
    view->ActionPrefix.clear();
    clickAndWait("cmd", [&] { return !rec.actions.isEmpty(); });
    EXPECT_EQ(rec.actions.takeFirst(), QStringLiteral("next"));

    clickAndWait("swf", [&] { return !rec.actions.isEmpty(); });
    // A film becomes a "swf" command with the full path, taken against the page's folder. The file
    // isn't on the disk here, so its absence doesn't stop the command.
    EXPECT_EQ(rec.actions.takeFirst(),
              QStringLiteral("swf*") + course.win() + QStringLiteral("html\\film.swf"));

    clickAndWait("pic", [&] { return !rec.pictures.isEmpty(); });
    // The opener gets the page and the link as written, "#x" included, and not a finished path.
    EXPECT_EQ(rec.pictures.takeFirst(), page + QStringLiteral("|pic.jpg#x"));
    view->PictureWindow = false; // as inside the image strip
    view->ActionPrefix = QStringLiteral("strip");
    clickAndWait("pic", [&] { return !rec.actions.isEmpty(); });
    EXPECT_EQ(rec.actions.takeFirst(), QStringLiteral("strip*pic.jpg#x"));
    EXPECT_TRUE(rec.pictures.isEmpty());

    clickAndWait("pdf", [&] { return !rec.shell.isEmpty(); });
    // The shell list isn't emptied between these clicks, so each wait is for the next size.
    clickAndWait("mail", [&] { return rec.shell.size() == 2; });
    clickAndWait("web", [&] { return rec.shell.size() == 3; });
    // The shell gets the links as the page has them, doc.pdf without the page's folder.
    EXPECT_EQ(rec.shell, (QStringList{"open|doc.pdf|", "open|mailto:teacher@school.ru|",
                                      "open|http://example.com/|"}));
    EXPECT_EQ(viewer()->CurrentFile(), page); // the view stayed on its page
    EXPECT_FALSE(viewer()->IsLoading());

    // The in-page anchor scrolls and enters the history.
    clickAndWait("anchor", [&] { return viewer()->Position() > 2000; });
    // One entry for the page itself and one for the jump within it.
    EXPECT_EQ(viewer()->History().Count(), 2);
    view->GoBack();
    // Going back within the same page loads nothing, so the position is waited for and not a load.
    EXPECT_TRUE(WaitUntil([&] { return viewer()->Position() == 0; }, 5000));

    // A page link is followed by the view against the page's folder.
    clickAndWait("page", [&] { return viewer()->DocumentTitle() == QStringLiteral("Вторая"); });
    EXPECT_EQ(viewer()->CurrentFile(), course.win() + QStringLiteral("html\\sub\\p2.htm"));
    ASSERT_TRUE(loaded([&] { view->GoBack(); }));
    EXPECT_EQ(viewer()->CurrentFile(), page);

    DialogRecorder dialogs;
    clickAndWait("missing", [&] { return !dialogs.messages.empty(); });
    // The message names the full path in the host's form, with forward slashes.
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Не найден файл (HtmlView): ") +
                                           course.native() + QStringLiteral("html/nothere.htm")});
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].Kind, dialogs::MsgKind::Error);
    EXPECT_EQ(viewer()->CurrentFile(), page);
    // None of the page links, found or missing, was also handed on as a command.
    EXPECT_TRUE(rec.actions.isEmpty());
}

// A picture link to a picture that is not there, or not the course's, opens no empty
// picture window: the learner reads which one was not found.
TEST_F(LinkTest, APictureLinkThatIsNotThereOrNotTheCoursesSaysSo) {
    const TCourseFoldersOnly only;
    QTemporaryDir outside;
    QFile png(outside.filePath("s.png"));
    ASSERT_TRUE(png.open(QIODevice::WriteOnly));
    png.write(PictureBytes(8, 8, "PNG"));
    png.close();
    // A link inside the course folder that leads out of it: the path looks like the course's, the
    // file is not.
    ASSERT_TRUE(
        QFile::link(outside.path(), hostfs::toNative(course.win()) + QStringLiteral("outlink")));
    // The first picture doesn't exist. The other two do, so checking that the file is there isn't
    // enough to refuse them.
    const QString hrefs[] = {QStringLiteral("none.jpg"), QStringLiteral("outlink/s.png"),
                             hostfs::fromNative(outside.filePath("s.png"))};
    QString links;
    for (int i = 0; i < 3; ++i)
        links += QStringLiteral("<p><a id=p%1 href='%2'>p</a></p>").arg(i).arg(hrefs[i]);
    course.disk(QStringLiteral("a.htm"), ("<html><body>" + links + "</body></html>").toUtf8());
    ASSERT_TRUE(loadPage(course.win() + QStringLiteral("a.htm")));
    DialogRecorder dialogs;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(hrefs[i].toStdString());
        // Only this click's message may count, both for the wait and for the comparison.
        dialogs.messages.clear();
        // The wait also ends when a picture opens, so a wrong opening shows up in the checks below
        // and not as a missing reaction.
        clickAndWait(QStringLiteral("p%1").arg(i).toLatin1().constData(),
                     [&] { return !dialogs.messages.empty() || !rec.pictures.isEmpty(); });
        // The message repeats the link as the page has it, not the path it leads to.
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Не найден файл \r\n") + hrefs[i]});
        EXPECT_TRUE(rec.pictures.isEmpty());
    }
}

// A followed link stays inside the course like what a page loads: "..\", "../" and a drive
// path to a page outside show the not-found message, leave the page as it is and serve
// nothing from the outside folder afterwards; "..\" up to the course's root still works.
TEST_F(LinkTest, FollowedLinksStayInsideTheCourse) {
    const TCourseFoldersOnly only;
    QTemporaryDir outside; // beside the program folder, not inside it
    ASSERT_TRUE(outside.isValid());
    const QString outName = QFileInfo(outside.path()).fileName();
    const QString out = hostfs::fromNative(outside.path()) + u'\\';
    QFile secret(outside.filePath("secret.htm"));
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    // The page has a picture of its own, so the checks below can cover a second file in the same
    // folder.
    secret.write("<html><head><title>Чужая</title></head><body><img src='s.png'></body></html>");
    secret.close();
    QFile png(outside.filePath("s.png"));
    ASSERT_TRUE(png.open(QIODevice::WriteOnly));
    png.write(PictureBytes(8, 8, "PNG"));
    png.close();

    // Five ways out. "dots" starts with the course's own path and leaves by "..", and "link" stays
    // inside by its text alone, so comparing the start of the written path would let both pass.
    const struct {
        const char* id;
        QString href;
    } leaving[] = {
        {"back", QStringLiteral("..\\..\\%1\\secret.htm").arg(outName)},
        {"fwd", QStringLiteral("../../%1/secret.htm").arg(outName)},
        {"drive", out + QStringLiteral("secret.htm")},
        {"dots", course.win() + QStringLiteral("..\\%1\\secret.htm").arg(outName)},
        {"link", QStringLiteral("..\\outlink\\secret.htm")}, // a link in the course, led out
    };
    ASSERT_TRUE(
        QFile::link(outside.path(), hostfs::toNative(course.win()) + QStringLiteral("outlink")));
    QString links;
    for (const auto& l : leaving)
        links += QStringLiteral("<p><a id=%1 href='%2'>%1</a></p>").arg(l.id, l.href);
    course.disk(QStringLiteral("root.htm"),
                cp("<html><head><title>Корень</title></head><body>корень</body></html>"));
    course.disk(QStringLiteral("html\\a.htm"),
                ("<html><head><title>Ссылки</title></head><body>" + links +
                 "<p><a id=root href='..\\root.htm'>root</a></p></body></html>")
                    .toUtf8());
    const QString page = course.win() + QStringLiteral("html\\a.htm");
    ASSERT_TRUE(loadPage(page));

    DialogRecorder dialogs;
    for (const auto& l : leaving) {
        dialogs.messages.clear();
        // A load that starts by mistake ends the wait too. The next line lets it finish, so the
        // checks see a view at rest.
        clickAndWait(l.id, [&] { return !dialogs.messages.empty() || viewer()->IsLoading(); });
        ASSERT_TRUE(WaitUntil([&] { return !viewer()->IsLoading(); }));
        EXPECT_EQ(viewer()->CurrentFile(), page) << l.id;
        ASSERT_EQ(dialogs.messages.size(), 1u) << l.id;
        EXPECT_TRUE(
            dialogs.messages[0].Text.startsWith(QStringLiteral("Не найден файл (HtmlView): ")))
            << dialogs.messages[0].Text.toStdString();
        // A refused link must not open the outside folder to the scheme handler as a side effect,
        // neither for the page nor for the picture in it.
        for (const QString& f : {out + QStringLiteral("secret.htm"), out + QStringLiteral("s.png")})
            EXPECT_FALSE(CourseSchemeHandler().MayServe(f))
                << l.id << " opened " << f.toStdString();
    }
    // A picture the view follows itself (the control hands picture links on).
    dialogs.messages.clear();
    // Called directly, because a clicked picture link would go to the picture window and not reach
    // this path.
    viewer()->FollowLink(QStringLiteral("../../%1/s.png").arg(outName));
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Не найден файл (HtmlView): ") +
                                           hostfs::toNative(ExpandRelativePath(
                                               QStringLiteral("../../%1/s.png").arg(outName),
                                               course.win() + QStringLiteral("html\\")))});
    EXPECT_EQ(viewer()->CurrentFile(), page);

    clickAndWait("root", [&] { return viewer()->DocumentTitle() == QStringLiteral("Корень"); });
    EXPECT_EQ(viewer()->CurrentFile(), course.win() + QStringLiteral("root.htm"));
}
