#pragma once
// Shared steps of the windowed view tests: a shown view, loads awaited on the event loop,
// the rendered text, and clicks on links where a user would click.

#include "HtmlFixture.h"
#include "html/skHTML.h"
#include "support/TestCourseFolders.h"
#include "util/uErrors.h"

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
    QVariant script(const QString& js) { return RunPageScript(viewer(), js); }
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
    // Clicks the first element matching `selector` (see ClickInPage).
    void click(const QString& selector) {
        const QByteArray literal =
            QJsonDocument(QJsonArray{selector}).toJson(QJsonDocument::Compact);
        ClickInPage(
            viewer(),
            QStringLiteral("document.querySelector(%1[0])").arg(QString::fromUtf8(literal)));
    }

    CourseFolder course;
    std::unique_ptr<TSkHtml> view;
};
