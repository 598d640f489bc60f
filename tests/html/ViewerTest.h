#pragma once
// Shared steps of the windowed view tests: a shown view, loads awaited on the event loop,
// the rendered text, and clicks on links where a user would click.

#include "HtmlFixture.h"
#include "html/skHTML.h"
#include "util/uErrors.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QWebEngineView>
#include <memory>

class ViewerTest : public ::testing::Test {
protected:
    void SetUp() override {
        view = std::make_unique<TSkHtml>();
        view->resize(640, 480);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
    void TearDown() override { view.reset(); }

    THtmlViewer* viewer() const { return view->Viewer(); }

    // Runs `act` and waits for the load it starts.
    bool loaded(const std::function<void()>& act) {
        QSignalSpy spy(viewer(), &THtmlViewer::DocumentLoaded);
        act();
        return spy.count() > 0 || spy.wait(15000);
    }
    bool loadPage(const QString& name) {
        return loaded([&] { view->LoadPage(name); });
    }
    QVariant script(const QString& js) {
        QVariant result;
        bool done = false;
        viewer()->RunHelperScript(js, [&](const QVariant& v) {
            result = v;
            done = true;
        });
        EXPECT_TRUE(WaitUntil([&] { return done; }, 10000));
        return result;
    }
    QString text() {
        QString t;
        bool done = false;
        viewer()->ReadText([&](const QString& s) {
            t = s;
            done = true;
        });
        EXPECT_TRUE(WaitUntil([&] { return done; }, 10000));
        return t.trimmed();
    }
    // Clicks the middle of the first element matching `selector`, as a user would, and
    // returns once the page has received the press. A page drops input until it has shown
    // its first frames, so the click waits for those; a press the page never received was
    // dropped and is sent again, one it received never is (a slow reaction is not a lost
    // click).
    void click(const QString& selector) {
        const QString sel = QString::fromUtf8(
            QJsonDocument(QJsonArray{selector}).toJson(QJsonDocument::Compact).mid(1).chopped(1));
        // Counts the frames shown and the presses received, in the helper's world.
        const QString watch = QStringLiteral(
            "(function(){if(window.__t===undefined){window.__t={frames:0,presses:0};"
            "document.addEventListener('mousedown',function(){++window.__t.presses;},true);"
            "(function tick(){if(++window.__t.frames<3)requestAnimationFrame(tick);})();}"
            "return JSON.stringify(window.__t);})()");
        auto state = [&] {
            return QJsonDocument::fromJson(script(watch).toString().toUtf8()).object();
        };
        ASSERT_TRUE(until([&] { return state().value(u"frames").toInt() >= 3; }, 10000))
            << "the page shows no frames";
        const QVariant r = script(
            QStringLiteral("(function(){var e=document.querySelector(%1);"
                           "if(!e) return '';var r=e.getBoundingClientRect();"
                           "return JSON.stringify({x:r.left+r.width/2,y:r.top+r.height/2});})()")
                .arg(sel));
        const QJsonObject o = QJsonDocument::fromJson(r.toString().toUtf8()).object();
        ASSERT_FALSE(o.isEmpty()) << "no element " << selector.toStdString();
        QWidget* target = viewer()->WebView()->focusProxy();
        ASSERT_NE(target, nullptr);
        const QPoint p(int(o.value(u"x").toDouble()), int(o.value(u"y").toDouble()));
        const int before = state().value(u"presses").toInt();
        for (int attempt = 0; attempt < 5; ++attempt) {
            QTest::mouseClick(target, Qt::LeftButton, {}, p);
            if (until([&] { return state().value(u"presses").toInt() > before; }, 3000))
                return;
        }
        FAIL() << "the page took no press on " << selector.toStdString();
    }
    // Asks `done` again and again (each answer comes from the event loop) until it holds or
    // `ms` have passed. For conditions that themselves wait on the page.
    static bool until(const std::function<bool()>& done, int ms) {
        QElapsedTimer t;
        t.start();
        while (!done())
            if (t.elapsed() > ms)
                return false;
        return true;
    }

    CourseFolder course;
    std::unique_ptr<TSkHtml> view;
};
