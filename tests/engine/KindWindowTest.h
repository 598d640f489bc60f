#pragma once
// The fixture of the kind tests: a window built from a description file written into a test
// course, shown and built as the engine builds one, with the commands it hands its owner kept.

#include "html/HtmlFixture.h"

#include "controls/skForm.h"
#include "engine/skUseStract.h"
#include "support/DialogRecorder.h"

#include <QApplication>
#include <QSize>
#include <QTest>
#include <memory>

class TKindWindowTest : public ::testing::Test {
protected:
    // Writes `description` as struct_test.txt, shows a window of `size` and builds it there.
    TSkStract& buildWindow(const QByteArray& description, QSize size = QSize(640, 480)) {
        course.disk(QStringLiteral("struct_test.txt"), description);
        form = std::make_unique<TSkForm>();
        form->resize(size);
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        engine = std::make_unique<TSkStract>(form.get(), QStringLiteral("struct_test.txt"));
        engine->Build();
        engine->ActivatePage();
        engine->OnAction = [this](const RHelpAction& a) { handed << a.Command; };
        QApplication::processEvents();
        return *engine;
    }

    CourseFolder course;
    DialogRecorder dialogs;
    QStringList handed;            // commands the window handed to its owner
    std::unique_ptr<TSkForm> form; // outlives its engine
    std::unique_ptr<TSkStract> engine;
};
