// Course pages in the view: where they are read from, what they show, history, bars.
#include "ViewerTest.h"
#include "html/uPageZoom.h"
#include "util/uSettings.h"

#include "support/DialogRecorder.h"

#include "html/uCourseScheme.h"
#include <QLabel>

#include <QScrollBar>
#include <QStringEncoder>
#include <QTcpServer>

namespace {
// The page declares no charset, so the view has to work out the encoding from the bytes. Both
// values go in through one arg call, so a percent marker inside the title is not filled with the
// body.
QByteArray page(const char* title, const char* body) {
    return cp(QStringLiteral("<html><head><title>%1</title></head><body>%2</body></html>")
                  .arg(QString::fromUtf8(title), QString::fromUtf8(body))
                  .toUtf8()
                  .constData());
}
} // namespace

TEST_F(ViewerTest, ArchiveWinsOverDiskAndMissingPageKeepsTheOldOne) {
    // The same name exists in the archive and on disk with different text, so the text that is
    // shown tells which source was read.
    course.pack(QStringLiteral("content\\p1.htm"), page("Первая", "<p>Из архива</p>"));
    course.disk(QStringLiteral("content\\p1.htm"), page("Диск", "<p>С диска</p>"));
    course.mount();
    ASSERT_TRUE(loadPage(QStringLiteral("content\\p1.htm")));
    EXPECT_EQ(text(), QStringLiteral("Из архива"));
    EXPECT_EQ(viewer()->CurrentFile(), course.win() + QStringLiteral("content\\p1.htm"));
    EXPECT_EQ(viewer()->DocumentTitle(), QStringLiteral("Первая"));

    try {
        // The error is thrown from LoadPage itself and carries the name as it was passed, not a
        // resolved path. The checks after it hold the rule that a failed load changes nothing: no
        // load is left pending, and the file, the text and the single history entry stay.
        view->LoadPage(QStringLiteral("missing.htm"));
        FAIL() << "no error";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("Не найден файл (HtmlView): missing.htm"));
    }
    EXPECT_FALSE(viewer()->IsLoading());
    EXPECT_EQ(viewer()->CurrentFile(), course.win() + QStringLiteral("content\\p1.htm"));
    EXPECT_EQ(text(), QStringLiteral("Из архива"));
    EXPECT_EQ(viewer()->History().Count(), 1);
}

TEST_F(ViewerTest, CyrillicFromWindows1251WithoutDeclarationAndUtf8WithMark) {
    course.disk(QStringLiteral("w.htm"), cp("<p>Съешь же ещё этих мягких французских булок</p>"));
    // The three files take the three routes to an encoding: no hint at all, a byte order mark, and
    // a meta declaration. This one has only the mark to go by.
    course.disk(QStringLiteral("u.htm"),
                QByteArray("\xEF\xBB\xBF") + "<p>Съешь же ещё этих мягких французских булок</p>");
    course.disk(QStringLiteral("m.htm"),
                QByteArray("<meta charset=\"utf-8\"><p>Съешь же ещё этих мягких</p>"));
    for (const char* name : {"w.htm", "u.htm"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(loadPage(QString::fromLatin1(name)));
        EXPECT_EQ(text(), QStringLiteral("Съешь же ещё этих мягких французских булок"));
    }
    ASSERT_TRUE(loadPage(QStringLiteral("m.htm")));
    EXPECT_EQ(text(), QStringLiteral("Съешь же ещё этих мягких"));
}

// A style sheet that neither marks, declares nor is UTF-8 is read in its page's encoding,
// and in Windows-1251 where the page is UTF-8 (a generated page is, whatever its author
// wrote). Each sheet hides the marker its page holds when its Russian selector reads right.
TEST_F(ViewerTest, StyleSheetsReadInTheirOwnOrTheirPagesEncoding) {
    QStringEncoder koi("koi8-r");
    const QString rule = QStringLiteral("p[title=\"Ёж\"]{display:none}");
    const QString body = QStringLiteral("<p>видно</p><p title=\"Ёж\">МЕТКА</p>");
    // This returns text and not bytes, so each caller picks the page's encoding separately from
    // the sheet's. Inside this test it hides the file's own page helper.
    const auto page = [&](const char* meta, const char* sheet) {
        return QStringLiteral("<html><head>%1<link rel=stylesheet href=\"%2\"></head><body>%3"
                              "</body></html>")
            .arg(QLatin1String(meta), QLatin1String(sheet), body);
    };
    course.disk("koi.css", koi.encode(rule));
    course.disk("cp.css", cp1251::encode(rule));
    course.disk("u8.css", rule.toUtf8());
    course.disk("koi-declared.css", koi.encode("@charset \"koi8-r\";\n" + rule));
    // Neither this sheet nor the next names its encoding. This one must be read as koi8-r because
    // its page says so, while cp.css under a UTF-8 page must fall to Windows-1251.
    course.disk("koi.htm", koi.encode(page("<meta charset=koi8-r>", "koi.css")));
    course.disk("u8-cp.htm", page("<meta charset=utf-8>", "cp.css").toUtf8());
    course.disk("cp-u8.htm", cp1251::encode(page("", "u8.css")));
    // Here the sheet's own declaration has to win over the page, which is in Windows-1251.
    course.disk("cp-koi.htm", cp1251::encode(page("", "koi-declared.css")));
    for (const char* name : {"koi.htm", "u8-cp.htm", "cp-u8.htm", "cp-koi.htm"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(loadPage(QString::fromLatin1(name)));
        // The check repeats until it holds or ten seconds pass, because the sheet's rule may take
        // effect after the page itself counts as loaded.
        EXPECT_TRUE(WaitUntil([&] { return text() == QStringLiteral("видно"); }, 10000))
            << text().toStdString();
    }
    // The page comes from a string, so its base folder is passed along with it; "cp.css" is found
    // only by resolving against that base.
    ASSERT_TRUE(loaded([&] { viewer()->LoadFromString(page("", "cp.css"), course.win()); }));
    EXPECT_TRUE(WaitUntil([&] { return text() == QStringLiteral("видно"); }, 10000))
        << text().toStdString();
}

TEST_F(ViewerTest, RelativePicturesAndStyleSheetsFromSubFolders) {
    // The page lies in the archive, but its parts come from several places: one picture is packed,
    // one is only on disk, and one does not exist. Paths use both slashes and backslashes, and one
    // file name is Cyrillic.
    course.pack(QStringLiteral("content\\sub\\a.htm"),
                cp("<html><head><link rel=\"stylesheet\" href=\"../css/main.css\">"
                   "<link rel=\"stylesheet\" href=\"gone\\common.css\"></head><body>"
                   "<img id=a src=\"../img/рис.png\"><img id=b src=\"..\\img\\second.png\">"
                   "<img id=c src=\"none.png\"><p id=p>текст</p><p id=q>ещё</p></body></html>"));
    course.pack(QStringLiteral("content\\css\\main.css"), "#p { color: rgb(1, 2, 3); }");
    course.pack(QStringLiteral("content\\img\\рис.png"), PictureBytes(30, 20, "PNG"));
    course.disk(QStringLiteral("content\\img\\second.png"), PictureBytes(7, 5, "PNG"));
    // A style sheet missing beside the page is taken from the program folder by name.
    course.disk(QStringLiteral("common.css"), "#q { color: rgb(4, 5, 6); }");
    course.mount();
    ASSERT_TRUE(loadPage(QStringLiteral("content\\sub\\a.htm")));
    // A picture still loading gives -1 and one that failed gives 0, since a failed picture is
    // complete but has no natural width. "30 7 0" therefore means that all three have settled and
    // only "none.png" was not found.
    const QString js = QStringLiteral(
        "(function(){function w(i){var e=document.getElementById(i);"
        "return e.complete ? e.naturalWidth : -1;}"
        "return [w('a'), w('b'), w('c'), getComputedStyle(document.getElementById('p')).color,"
        "getComputedStyle(document.getElementById('q')).color].join(' ');})()");
    EXPECT_TRUE(
        WaitUntil([&] { return script(js).toString().startsWith(QLatin1String("30 7 0")); }, 10000))
        << script(js).toString().toStdString();
    EXPECT_EQ(script(js).toString(), QStringLiteral("30 7 0 rgb(1, 2, 3) rgb(4, 5, 6)"));
}

TEST_F(ViewerTest, HistoryBackAndForwardWithTitles) {
    course.disk(QStringLiteral("content\\p1.htm"), page("Страница 1", "<p>один</p>"));
    course.disk(QStringLiteral("content\\p2.htm"), page("Страница 2", "<p>два</p>"));
    course.disk(QStringLiteral("content\\sub\\p3.htm"), page("Страница 3", "<p>три</p>"));
    QLabel title;
    view->TitleLabel = &title;
    ASSERT_TRUE(loadPage(QStringLiteral("content\\p1.htm")));
    // A name the file access finds is still resolved against the previous page's folder.
    ASSERT_TRUE(loadPage(QStringLiteral("content\\p2.htm")));
    EXPECT_EQ(viewer()->CurrentFile(), course.win() + QStringLiteral("content\\p2.htm"));
    ASSERT_TRUE(loadPage(QStringLiteral("content\\sub\\p3.htm")));
    EXPECT_EQ(title.text(), QStringLiteral("Страница 3"));
    // This is a reference, so the later Count() checks see the history as it is at that moment and
    // not as it was here.
    const THtmlHistory& h = viewer()->History();
    ASSERT_EQ(h.Count(), 3);
    EXPECT_EQ(viewer()->HistoryTitle(1), QStringLiteral("Страница 2"));
    EXPECT_EQ(viewer()->HistoryTitle(2), QStringLiteral("Страница 1"));

    QSignalSpy changed(viewer(), &THtmlViewer::HistoryChanged);
    // Index 0 is the newest page, so going back raises the index: from p3 at 0 to p2 at 1, then to
    // p1 at 2.
    ASSERT_TRUE(loaded([&] { view->GoBack(); }));
    EXPECT_EQ(viewer()->HistoryIndex(), 1);
    EXPECT_EQ(text(), QStringLiteral("два"));
    EXPECT_EQ(title.text(), QStringLiteral("Страница 2"));
    ASSERT_TRUE(loaded([&] { view->GoBack(); }));
    EXPECT_EQ(text(), QStringLiteral("один"));
    EXPECT_EQ(viewer()->CurrentFile(), course.win() + QStringLiteral("content\\p1.htm"));
    view->GoBack(); // nothing older: stays
    EXPECT_FALSE(viewer()->IsLoading());
    ASSERT_TRUE(loaded([&] { view->GoForward(); }));
    EXPECT_EQ(text(), QStringLiteral("два"));
    // The spy has seen two steps back and one forward, and each of them has to announce itself at
    // least once.
    EXPECT_GE(changed.count(), 3);
    // A new page from the middle drops the pages ahead of it.
    ASSERT_TRUE(loadPage(QStringLiteral("content\\p1.htm")));
    EXPECT_EQ(h.Count(), 3);
    EXPECT_EQ(viewer()->HistoryTitle(0), QStringLiteral("Страница 1"));
    EXPECT_EQ(viewer()->HistoryTitle(1), QStringLiteral("Страница 2"));
    ASSERT_TRUE(loaded([&] { view->GoHistory(1); }));
    EXPECT_EQ(title.text(), QStringLiteral("Страница 2"));
    // Back over a generated page is the page it covered.
    ASSERT_TRUE(loaded([&] { view->LoadHtmlText(QStringLiteral("<p>тест</p>")); }));
    EXPECT_EQ(h.Count(), 3);
    ASSERT_TRUE(loaded([&] { view->GoBack(); }));
    EXPECT_EQ(text(), QStringLiteral("два"));
    EXPECT_EQ(viewer()->HistoryIndex(), 1);
    ASSERT_TRUE(loaded([&] { view->GoHistory(2); }));
    EXPECT_EQ(title.text(), QStringLiteral("Страница 1"));
    EXPECT_EQ(text(), QStringLiteral("один"));
}

TEST_F(ViewerTest, SkinnedBarsOnlyForLargerDocuments) {
    course.disk(QStringLiteral("short.htm"), page("s", "<p>коротко</p>"));
    QByteArray tall = "<body style='margin:0'><div style='height:3000px;width:100px'>x</div>"
                      "<p id=end>end</p></body>";
    // The page is taller than the window but only 100 pixels wide, so a horizontal bar could
    // appear only if the room taken by the vertical one were counted wrongly.
    course.disk(QStringLiteral("tall.htm"), tall);
    ASSERT_TRUE(loadPage(QStringLiteral("short.htm")));
    EXPECT_FALSE(view->VBar()->isVisible());
    EXPECT_FALSE(view->HBar()->isVisible());

    ASSERT_TRUE(loadPage(QStringLiteral("tall.htm")));
    // The page leaves room for the vertical bar and fits its width beside it.
    EXPECT_TRUE(
        WaitUntil([&] { return view->VBar()->isVisible() && !view->HBar()->isVisible(); }, 5000));
    const RScrollRange v = viewer()->VRange();
    EXPECT_GE(v.Max, 3000);
    EXPECT_EQ(view->VBar()->pageStep(), viewer()->height());
    // The bar's greatest value is the document height less the visible height, so its end shows
    // the last line of the page. A 3000 pixel page in a 600 pixel view would give 2400.
    EXPECT_EQ(view->VBar()->maximum(), v.Max - viewer()->height());
    // Moving the skinned bar scrolls the view.
    view->VBar()->setValue(500);
    EXPECT_TRUE(
        WaitUntil([&] { return script(QStringLiteral("window.scrollY")).toInt() == 500; }, 5000));
    // This is the opposite direction: the view is moved and the bar has to follow. Both directions
    // must agree without feeding each other a different position.
    view->SetDocPosition(0);
    EXPECT_TRUE(WaitUntil([&] { return view->VBar()->value() == 0; }, 5000));
    EXPECT_EQ(script(QStringLiteral("window.scrollY")).toInt(), 0);
    // The tall page is still loaded, so the bar has to go because of the setting alone and not
    // because the document fits.
    view->SetVBarAllowed(false);
    EXPECT_FALSE(view->VBar()->isVisible());
}

// A bar that appears lies over the room the page left for it in its one layout: the web
// view keeps the control's size (no second layout for the bar), the page is as wide (high)
// as the view less the bar, and the bar is above the view where the pointer reaches it. A
// bar that is not allowed takes no room, and a page's own bar styles change none of it.
TEST_F(ViewerTest, ShownBarsLieOverTheRoomThePageLeftAndTheViewKeepsItsSize) {
    // VAllowed is what the test sets; WantV and WantH are what must then be visible. The last case
    // is as tall as the first but expects no bar, since the vertical one is not allowed.
    struct RCase {
        const char* Name;
        const char* Body;
        bool VAllowed, WantV, WantH;
    };
    const RCase cases[] = {
        {"tall", "<div style='height:3000px;width:100px'>x</div>", true, true, false},
        {"wide", "<div style='height:100px;width:2000px'>x</div>", true, false, true},
        {"both", "<div style='height:3000px;width:2000px'>x</div>", true, true, true},
        {"own bars",
         "<style>::-webkit-scrollbar,body::-webkit-scrollbar{width:40px;background:red}"
         "::-webkit-scrollbar-thumb{background:blue}</style>"
         "<div style='height:3000px;width:100px'>x</div>",
         true, true, false},
        {"no vertical", "<div style='height:3000px;width:100px'>x</div>", false, false, false},
    };
    // This filter only counts. It returns false so that the resize events still reach the web
    // view, which would otherwise stop following its parent's size.
    struct TResizes : QObject {
        int Count = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            Count += e->type() == QEvent::Resize;
            return false;
        }
    } resizes;
    viewer()->WebView()->installEventFilter(&resizes);
    course.disk(QStringLiteral("short.htm"), page("s", "<p>short</p>"));
    for (const RCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString name = QString::fromLatin1(c.Name).replace(u' ', u'_') + ".htm";
        course.disk(name, QByteArray("<body style='margin:0'>") + c.Body + "</body>");
        view->SetVBarAllowed(c.VAllowed);
        // Each case starts from a page that needs no vertical bar, so the bar has to appear during
        // the load being measured. The size is noted and the counter cleared only after that page
        // has settled.
        ASSERT_TRUE(loadPage(QStringLiteral("short.htm")));
        ASSERT_TRUE(WaitUntil([&] { return !view->VBar()->isVisible(); }, 5000));
        const QSize before = viewer()->WebView()->size();
        resizes.Count = 0;
        ASSERT_TRUE(loadPage(name));
        ASSERT_TRUE(WaitUntil(
            [&] {
                return view->VBar()->isVisible() == c.WantV && view->HBar()->isVisible() == c.WantH;
            },
            5000));
        // A second layout for the bar would show up here as a resize event. The size comparison
        // after it alone would miss a view that shrank and grew back.
        EXPECT_EQ(resizes.Count, 0);
        EXPECT_EQ(viewer()->WebView()->size(), before);
        EXPECT_EQ(viewer()->geometry(), view->rect());

        // A bar that is not wanted takes no room, so its share is zero. In an 800 by 600 control
        // with two bars 16 pixels thick, the page should be left 784 by 584.
        const int vw = c.WantV ? view->VBar()->width() : 0;
        const int hh = c.WantH ? view->HBar()->height() : 0;
        const QSize shown(view->width() - vw, view->height() - hh);
        EXPECT_EQ(viewer()->ViewportSize(), shown);
        const double zoom = viewer()->Zoom();
        // The page's own measure of the part it is shown in, in its CSS pixels.
        QSizeF client;
        const bool fits = WaitUntil(
            [&] {
                // Both numbers come back in one string, so they belong to the same moment. If the
                // script gives nothing, value() yields empty strings that read as zero, and the
                // wait simply goes on.
                const QStringList wh = script("document.scrollingElement.clientWidth + ' ' + "
                                              "document.scrollingElement.clientHeight")
                                           .toString()
                                           .split(u' ');
                // The page measures in CSS pixels and the control in its own, so the zoom
                // converts: 800 CSS pixels at 1.1 are 880. Client sizes are whole numbers, which
                // is why a difference below one pixel is accepted.
                client = QSizeF(wh.value(0).toDouble(), wh.value(1).toDouble()) * zoom;
                return std::abs(client.width() - shown.width()) < 1 &&
                       std::abs(client.height() - shown.height()) < 1;
            },
            5000);
        EXPECT_TRUE(fits) << client.width() << "x" << client.height() << ", not " << shown.width()
                          << "x" << shown.height();
        if (c.WantV) {
            // Where both bars show, the corner belongs to the horizontal one: the vertical bar
            // stops above it, while the horizontal bar runs the full width.
            EXPECT_EQ(view->VBar()->geometry(),
                      QRect(view->width() - vw, 0, vw, view->height() - hh));
            // childAt returns the topmost child at a point. Since the viewer covers the whole
            // control, getting the bar here means that it lies above the page and receives the
            // pointer.
            EXPECT_EQ(view->childAt(view->width() - vw / 2, 50), view->VBar());
            EXPECT_EQ(view->VBar()->pageStep(), shown.height());
            EXPECT_EQ(view->VBar()->maximum(), viewer()->VRange().Max - shown.height());
        }
        if (c.WantH) {
            EXPECT_EQ(view->HBar()->geometry(), QRect(0, view->height() - hh, view->width(), hh));
            EXPECT_EQ(view->HBar()->pageStep(), shown.width());
        }
        if (!c.VAllowed) {
            // The engine's own bar is nowhere to be seen either: the page's right edge is
            // its white background.
            const QImage edge = viewer()->grab(QRect(view->width() - 20, 0, 20, 200)).toImage();
            bool white = true;
            for (int y = 0; y < edge.height(); ++y)
                for (int x = 0; x < edge.width(); ++x)
                    white = white && edge.pixelColor(x, y) == Qt::white;
            EXPECT_TRUE(white);
        }
    }

    // Inside the page a box scrolls without a bar, as before; a text box keeps its own.
    course.disk(QStringLiteral("boxes.htm"),
                QByteArray("<div id=d style='width:200px;height:50px;overflow:auto'>") +
                    QByteArray("<p>line</p>").repeated(20) +
                    "</div><textarea id=t rows=3 cols=20>" + QByteArray("line\n").repeated(20) +
                    "</textarea>");
    ASSERT_TRUE(loadPage(QStringLiteral("boxes.htm")));
    // This is the element's outer width less its borders and its client width, which leaves the
    // room a scroll bar takes. The left border is doubled, so both side borders must be equally
    // wide. The div has no border and no visible bar: 200 - 0 - 200 = 0.
    const auto barRoom = [&](const char* id) {
        return script(QStringLiteral("(function (e) { return e.offsetWidth - e.clientLeft * 2 - "
                                     "e.clientWidth; })(document.getElementById('%1'))")
                          .arg(QLatin1String(id)))
            .toInt();
    };
    EXPECT_EQ(barRoom("d"), 0);
    EXPECT_GT(barRoom("t"), 5);
}

TEST_F(ViewerTest, AnchorScrollsAndGeneratedDocumentsResolveAgainstTheirBase) {
    course.disk(QStringLiteral("long.htm"),
                "<body style='margin:0'><div style='height:2000px'></div><a name=Part2>b</a>"
                "<div style='height:2000px'></div></body>");
    // The fragment is written "part2" and the anchor "Part2", so the match must ignore case. The
    // filler below the anchor matters too: without it the page could not scroll far enough to
    // bring the anchor to the top at 2000.
    ASSERT_TRUE(loadPage(QStringLiteral("long.htm#part2")));
    EXPECT_EQ(viewer()->Position(), 2000);

    course.disk(QStringLiteral("pics\\dot.png"), PictureBytes(11, 9, "PNG"));
    ASSERT_TRUE(
        loaded([&] { view->LoadHtmlText(QStringLiteral("<img id=i src='pics/dot.png'>")); }));
    // A generated page has no file of its own, yet its relative picture must still load, so the
    // base folder is kept apart from CurrentFile.
    EXPECT_EQ(viewer()->CurrentFile(), QString());
    EXPECT_TRUE(WaitUntil(
        [&] {
            return script(QStringLiteral("document.getElementById('i').naturalWidth")).toInt() ==
                   11;
        },
        5000));
    const QString shown = view->ShowPicturePage(course.win() + QStringLiteral("x\\page.htm"),
                                                QStringLiteral("..\\pics\\dot.png"));
    EXPECT_EQ(shown, course.win() + QStringLiteral("pics\\dot.png"));
    ASSERT_TRUE(WaitUntil([&] { return !viewer()->IsLoading(); }, 10000));
    EXPECT_TRUE(WaitUntil(
        [&] {
            // While the document holds no picture the script answers -1, so reading the first
            // element cannot fail during the change of pages.
            return script(QStringLiteral("document.images.length ? "
                                         "document.images[0].naturalWidth : -1"))
                       .toInt() == 11;
        },
        5000));
    EXPECT_EQ(viewer()->DocumentSize().width() >= 11, true);
}

TEST_F(ViewerTest, NoRequestLeavesTheScheme) {
    QTcpServer server;
    // No port is given, so the system picks a free one. Its number goes into the page's addresses,
    // and a request that got out would arrive here and be counted.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    int connections = 0;
    QObject::connect(&server, &QTcpServer::newConnection, [&] { ++connections; });
    const QString base = QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort());
    // The page tries many ways to fetch: sheets, prefetch, scripts, backgrounds, pictures and
    // frames, over http and file. The address starting with "//" has no scheme of its own and
    // takes the page's, so it is not an http request.
    course.disk(QStringLiteral("net.htm"),
                QStringLiteral("<html><head><link rel=stylesheet href='%1s.css'>"
                               "<link rel=prefetch href='%1p'><script src='%1x.js'></script>"
                               "</head><body background='%1bg.png'><img src='%1i.png'>"
                               "<iframe src='%1f.htm'></iframe><iframe src='file:///etc/hostname'>"
                               "</iframe><a id=web href='%1page'>web</a>"
                               "<script>document.title='script ran'</script>"
                               "<img src='//127.0.0.1:%2/proto.png'></body></html>")
                    .arg(base)
                    .arg(server.serverPort())
                    .toUtf8());
    // The counter is shared by all views in the process, so only its growth from here says
    // anything about this page.
    const int refusedBefore = CourseInterceptor().Refused();
    ASSERT_TRUE(loadPage(QStringLiteral("net.htm")));
    EXPECT_NE(viewer()->DocumentTitle(), QStringLiteral("script ran")); // no page scripts
    // Waiting for a refusal first gives the zero connections below a meaning: by then the page has
    // really tried to fetch something.
    EXPECT_TRUE(WaitUntil([&] { return CourseInterceptor().Refused() > refusedBefore; }, 5000));
    for (const QUrl& u : CourseInterceptor().RefusedUrls())
        EXPECT_NE(u.scheme(), QStringLiteral("course")) << u.toString().toStdString();
    EXPECT_EQ(connections, 0);
}

// Pictures and frames a page names outside the course, by absolute path, file URL, "..",
// a root-relative name or an encoded backslash, are not served; the course's own are.
TEST_F(ViewerTest, PagesReadNothingOutsideTheCourseFolders) {
    const TCourseFoldersOnly only;
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    const QString out = outside.path(); // beside the program folder, not inside it
    // The files outside really exist and hold valid content, so an empty result below means that
    // they were not served and not that they were missing.
    QFile png(out + QStringLiteral("/secret.png"));
    ASSERT_TRUE(png.open(QIODevice::WriteOnly));
    png.write(PictureBytes(8, 8, "PNG"));
    png.close();
    QFile htm(out + QStringLiteral("/secret.htm"));
    ASSERT_TRUE(htm.open(QIODevice::WriteOnly));
    htm.write("<html><body>secret</body></html>");
    htm.close();
    course.disk(QStringLiteral("img\\in.png"), PictureBytes(8, 8, "PNG"));
    course.disk(QStringLiteral("inner.htm"), "<html><body>inner</body></html>");
    // a link inside the course that leads out of it
    ASSERT_TRUE(QFile::link(out, hostfs::toNative(course.win()) + QStringLiteral("outlink")));
    const QString win = hostfs::fromNative(out);
    // The outside folder lies beside the program folder, so one step up and its own name lead
    // straight to it.
    const QString up = QStringLiteral("../") + QFileInfo(out).fileName();
    // One arg call with four values fills the markers %1 to %4 and leaves %5 alone, so each %5C
    // reaches the page as an encoded backslash. A fifth value would overwrite it.
    course.disk(QStringLiteral("sec.htm"),
                QStringLiteral("<html><body><img id=in src='img/in.png'>"
                               "<img id=abs src='%1\\secret.png'>"
                               "<img id=file src='file://%2/secret.png'>"
                               "<img id=up src='%3/secret.png'>"
                               "<img id=root src='%2/secret.png'>"
                               "<img id=enc src='img%5C..%5C..%5C%4/secret.png'>"
                               "<img id=link src='outlink/secret.png'>"
                               "<iframe id=fin src='inner.htm'></iframe>"
                               "<iframe id=fout src='file://%2/secret.htm'></iframe>"
                               "<iframe id=flink src='outlink/secret.htm'></iframe>"
                               "</body></html>")
                    .arg(win, out, up, QFileInfo(out).fileName())
                    .toUtf8());
    const int refusedBefore = CourseSchemeHandler().Refused();
    ASSERT_TRUE(loadPage(QStringLiteral("sec.htm")));
    // Refused pictures count as complete too, so this becomes true when every request has been
    // answered in some way, not only when every picture has loaded.
    const QString settled = QStringLiteral(
        "Array.from(document.images).every(function(i){return i.complete;}) &&"
        "Array.from(document.querySelectorAll('iframe')).every(function(f){"
        "return f.contentDocument && f.contentDocument.readyState === 'complete';})");
    for (int i = 0; i < 500 && !script(settled).toBool(); ++i) {
    }
    // A picture that was not served has a natural width of 0, while those served are 8 wide.
    // Joining them with their ids makes a failure name the way that got through.
    const QVariant widths = script(QStringLiteral(
        "Array.from(document.images).map(function(i){return i.id+'='+i.naturalWidth;}).join()"));
    EXPECT_EQ(widths.toString(), QStringLiteral("in=8,abs=0,file=0,up=0,root=0,enc=0,link=0"));
    // A frame without a document or body gives an empty text instead of a script error, so a
    // refused frame reads as "fout=".
    const QVariant frames = script(QStringLiteral(
        "Array.from(document.querySelectorAll('iframe')).map(function(f){"
        "var b=f.contentDocument&&f.contentDocument.body;return f.id+'='+(b?b.innerText:'');"
        "}).join()"));
    EXPECT_EQ(frames.toString(), QStringLiteral("fin=inner,fout=,flink="));
    EXPECT_GE(CourseSchemeHandler().Refused() - refusedBefore, 3); // one per distinct URL
}

TEST_F(ViewerTest, ALoadStartedDuringAnotherOneWinsAndTheStoreKeepsOnlyWhatIsShown) {
    course.disk(QStringLiteral("a.htm"), page("A", "<p>первая</p>"));
    course.disk(QStringLiteral("b.htm"), page("B", "<p>вторая</p>"));
    // The store is shared, so what it already holds is noted first and the later checks compare
    // against that.
    const int before = CourseDocuments().Count();
    view->LoadPage(QStringLiteral("a.htm"));
    // The second load starts before the first can finish. The first must neither show up late nor
    // leave its document behind, so the store may grow by one and not by two.
    view->LoadPage(QStringLiteral("b.htm"));
    ASSERT_TRUE(WaitUntil([&] { return !viewer()->IsLoading(); }));
    EXPECT_EQ(text(), QStringLiteral("вторая"));
    EXPECT_EQ(viewer()->DocumentTitle(), QStringLiteral("B"));
    EXPECT_EQ(CourseDocuments().Count(), before + 1);
    // Destroying the view has to release the document it was showing, which brings the store back
    // to the starting count.
    view.reset();
    EXPECT_EQ(CourseDocuments().Count(), before);
}

// Ctrl+plus, Ctrl+minus and Ctrl+0 typed in the page zoom every view of the course, in the
// view's own pixels, and the zoom outlives the view (the next start reads it).
TEST_F(ViewerTest, LearnersZoomWithTheKeysAndTheZoomIsKeptForTheCourse) {
    // The zoom is written to the settings, so they are pointed at a file in the test's own folder,
    // and pointed back at the end.
    TSettings::SetStoreOverride(course.native() + QStringLiteral("settings.ini"));
    course.disk(QStringLiteral("tall.htm"),
                "<body style='margin:0'><div style='height:3000px;width:100px'>x</div></body>");
    ASSERT_TRUE(loadPage(QStringLiteral("tall.htm")));
    ASSERT_EQ(THtmlViewer::UserZoom(), 100);
    // The web view hands its focus to an inner widget, and that is where typed keys arrive, so the
    // key events are sent there.
    QWidget* keys = viewer()->WebView()->focusProxy();
    ASSERT_NE(keys, nullptr);
    viewer()->WebView()->setFocus();
    auto documentHeight = [&] { return viewer()->DocumentSize().height(); };
    EXPECT_TRUE(WaitUntil([&] { return documentHeight() == 3000; }, 5000)) << documentHeight();

    // Ctrl with the equals key is the plus key without Shift, and it has to zoom in just as the
    // shifted form further down does.
    QTest::keyClick(keys, Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_EQ(THtmlViewer::UserZoom(), 110);
    EXPECT_DOUBLE_EQ(viewer()->Zoom(), 1.1);
    // The document is measured in the view's pixels, so 3000 at 1.1 becomes 3300. The bar's
    // maximum plus its page step must add up to the same height.
    EXPECT_TRUE(WaitUntil([&] { return documentHeight() == 3300; }, 5000)) << documentHeight();
    EXPECT_TRUE(WaitUntil(
        [&] { return view->VBar()->maximum() + view->VBar()->pageStep() == 3300; }, 5000));
    QTest::keyClick(keys, Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(THtmlViewer::UserZoom(), 125);
    {
        TSkHtml other; // a second view of the course starts at the course's zoom
        EXPECT_DOUBLE_EQ(other.Viewer()->Zoom(), 1.25);
        // The key goes to the first view while the second is only watching: 125 steps down to 110,
        // and both views must take it, because the zoom belongs to the course.
        QTest::keyClick(keys, Qt::Key_Minus, Qt::ControlModifier);
        EXPECT_DOUBLE_EQ(other.Viewer()->Zoom(), 1.1); // and follows its steps
    }
    EXPECT_EQ(pagezoom::Stored(AppDir()), 110);
    QTest::keyClick(keys, Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(THtmlViewer::UserZoom(), 100);
    EXPECT_EQ(pagezoom::Stored(AppDir()), 100);
    EXPECT_TRUE(WaitUntil([&] { return documentHeight() == 3000; }, 5000)) << documentHeight();
    TSettings::SetStoreOverride(QString());
}

TEST(PageZoom, StepsScaleAndCoursesOfTheirOwn) {
    EXPECT_EQ(pagezoom::Step(100, +1), 110);
    EXPECT_EQ(pagezoom::Step(100, -1), 90);
    EXPECT_EQ(pagezoom::Step(105, +1), 110); // off a step: to the next one each way
    EXPECT_EQ(pagezoom::Step(105, -1), 100);
    // The steps end at 30 and 400, and a step past either end stays where it is.
    EXPECT_EQ(pagezoom::Step(400, +1), 400);
    EXPECT_EQ(pagezoom::Step(30, -1), 30);
    EXPECT_DOUBLE_EQ(pagezoom::TextScale(96), 1.0);
    // The scale is the screen's resolution over 96 but never below one: 72 / 96 would be 0.75 and
    // is raised to 1.0, while 192 / 96 gives 2.0.
    EXPECT_DOUBLE_EQ(pagezoom::TextScale(72), 1.0);
    EXPECT_DOUBLE_EQ(pagezoom::TextScale(192), 2.0);
    QTemporaryDir dir;
    TSettings::SetStoreOverride(dir.filePath("settings.ini"));
    pagezoom::Store("C:\\courses\\a\\", 150);
    EXPECT_EQ(pagezoom::Stored("C:\\courses\\a\\"), 150);
    EXPECT_EQ(pagezoom::Stored("C:\\COURSES\\A\\"), 150); // the same folder in any case
    EXPECT_EQ(pagezoom::Stored("C:\\courses\\b\\"), 100);
    TSettings settings;
    // Only one course has been stored so far, so the first value name is its entry. Using it
    // spares the test from knowing how a folder is turned into a name.
    settings.WriteInteger("page_zoom", settings.ValueNames("page_zoom").value(0), 123);
    EXPECT_EQ(pagezoom::Stored("C:\\courses\\a\\"), 100); // not a step: the default
    TSettings::SetStoreOverride(QString());
}
