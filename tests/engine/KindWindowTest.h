#pragma once
// The fixtures of the kind tests. TKindWindowTest: a window built from a description file written
// into a test course, shown and built as the engine builds one, with the commands it hands its
// owner kept.

#include "html/HtmlFixture.h"

#include "archive/gPackArchive.h"
#include "controls/skForm.h"
#include "engine/skCursors.h"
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

// A window of the sample course read from its loose files, as the player reads them.
class TSampleWindowTest : public ::testing::Test {
protected:
    void OpenSample(const char* description) {
        SetAppDirOverride(hostfs::fromNative(COURSE_SOURCE_DIR "/courses/sample/"));
        CloseArchive();
        MountArchive(AppDir() + QStringLiteral("none.dat")); // loose files only
        RegisterCourseCursors();
        form = std::make_unique<TSkForm>();
        engine = std::make_unique<TSkStract>(form.get(), QString::fromLatin1(description));
        engine->Build();
        engine->ActivatePage();
        engine->OnAction = [this](const RHelpAction& a) { handed << a.Command; };
        form->move(0, 0);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    void TearDown() override {
        engine.reset();
        form.reset();
        CloseArchive();
        SetAppDirOverride(QString());
    }
    template <class T> T* find(const char* name) {
        return qobject_cast<T*>(engine->Registry().FindControl(QString::fromLatin1(name)));
    }

    QStringList handed;            // commands the window handed to its owner
    std::unique_ptr<TSkForm> form; // outlives its engine
    std::unique_ptr<TSkStract> engine;
};
