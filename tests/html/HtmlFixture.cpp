#include "HtmlFixture.h"

#include "html/uHtmlViewer.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QWebEngineView>

QByteArray PictureBytes(int w, int h, const char* format, Qt::GlobalColor color) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(color);
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, format);
    return out;
}

QVariant RunPageScript(THtmlViewer* viewer, const QString& js) {
    QVariant result;
    bool done = false;
    viewer->RunHelperScript(js, [&](const QVariant& v) {
        result = v;
        done = true;
    });
    EXPECT_TRUE(WaitUntil([&] { return done; }, 10000)) << js.toStdString();
    return result;
}

namespace {

// The presses the page received and the frames it showed since the last ClickInPage.
QJsonObject clickWatch(THtmlViewer* viewer) {
    return QJsonDocument::fromJson(
               RunPageScript(viewer, QStringLiteral("JSON.stringify(window.__clickWatch || {})"))
                   .toString()
                   .toUtf8())
        .object();
}

// Asks `done` until it holds or `ms` have passed; each answer comes from the event loop.
bool keepAsking(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done())
        if (t.elapsed() > ms)
            return false;
    return true;
}

} // namespace

void ClickInPage(THtmlViewer* viewer, const QString& elementJs) {
    // Scrolls the element into view and counts two frames from there.
    const QString prepare =
        QStringLiteral("(function(){var t=window.__clickWatch;"
                       "if(!t){t=window.__clickWatch={presses:0,frames:0};"
                       "document.addEventListener('mousedown',function(){++t.presses;},true);}"
                       "var e=(%1);if(!e) return false;"
                       "e.scrollIntoView({block:'nearest',inline:'nearest'});"
                       "t.frames=0;requestAnimationFrame(function(){++t.frames;"
                       "requestAnimationFrame(function(){++t.frames;});});return true;})()")
            .arg(elementJs);
    if (!RunPageScript(viewer, prepare).toBool()) {
        ADD_FAILURE() << "no element " << elementJs.toStdString();
        return;
    }
    if (!keepAsking([&] { return clickWatch(viewer).value(u"frames").toInt() >= 2; }, 10000)) {
        ADD_FAILURE() << "the page shows no frames";
        return;
    }
    // Measured once the page is on the screen as it will be clicked.
    const QString measure =
        QStringLiteral("(function(){var r=(%1).getBoundingClientRect();"
                       "return JSON.stringify({x:r.left+r.width/2,y:r.top+r.height/2,"
                       "presses:window.__clickWatch.presses});})()")
            .arg(elementJs);
    const QJsonObject o =
        QJsonDocument::fromJson(RunPageScript(viewer, measure).toString().toUtf8()).object();
    QWidget* target = viewer->WebView()->focusProxy();
    ASSERT_NE(target, nullptr);
    const QPoint p(int(o.value(u"x").toDouble()), int(o.value(u"y").toDouble()));
    const int before = o.value(u"presses").toInt();
    // The press was taken when the page counted it, or when the click has already replaced
    // the document (a followed link) and the count went with it.
    auto taken = [&] {
        const QJsonObject w = clickWatch(viewer);
        return !w.contains(u"presses") || w.value(u"presses").toInt() > before;
    };
    for (int attempt = 0; attempt < 5; ++attempt) {
        QTest::mouseClick(target, Qt::LeftButton, {}, p);
        if (keepAsking(taken, 3000))
            return;
    }
    const QString seen =
        RunPageScript(viewer, QStringLiteral("(function(){var e=document.elementFromPoint(%1,%2);"
                                             "return scrollX+','+scrollY+' '+innerWidth+'x'+"
                                             "innerHeight+' '+(e?e.outerHTML.slice(0,80):'');})()")
                                  .arg(p.x())
                                  .arg(p.y()))
            .toString();
    ADD_FAILURE() << "the page took no press on " << elementJs.toStdString() << " at " << p.x()
                  << "," << p.y() << " (" << target->metaObject()->className() << " "
                  << target->width() << "x" << target->height() << " visible "
                  << target->isVisible() << "; page " << seen.toStdString() << ")";
}
