#pragma once
// Shared steps of the windowed view tests: a shown view, loads awaited on the event loop,
// the rendered text, and clicks on links where a user would click.

#include "HtmlFixture.h"
#include "html/skHTML.h"
#include "util/uErrors.h"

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
    // Clicks the middle of the first element matching `selector`, as a user would.
    void click(const QString& selector) {
        const QVariant r = script(
            QStringLiteral("(function(){var e=document.querySelector(%1);"
                           "if(!e) return '';var r=e.getBoundingClientRect();"
                           "return JSON.stringify({x:r.left+r.width/2,y:r.top+r.height/2});})()")
                .arg(QString::fromUtf8(
                         QJsonDocument(QJsonObject{{"s", selector}}).toJson(QJsonDocument::Compact))
                         .mid(5)
                         .chopped(1)));
        const QJsonObject o = QJsonDocument::fromJson(r.toString().toUtf8()).object();
        ASSERT_FALSE(o.isEmpty()) << "no element " << selector.toStdString();
        QWidget* target = viewer()->WebView()->focusProxy();
        ASSERT_NE(target, nullptr);
        const QPoint p(int(o.value(u"x").toDouble()), int(o.value(u"y").toDouble()));
        QTest::mouseClick(target, Qt::LeftButton, {}, p);
    }

    CourseFolder course;
    std::unique_ptr<TSkHtml> view;
};
