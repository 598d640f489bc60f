// The course search window over the main window, on the sample course's loose files: the
// index built in the background, a result opened by a double click the way a link opens
// (history, tree and title follow), the words marked, nothing found, and a page outside
// the course refused as a link to it is.
#include "archive/gPackArchive.h"
#include "controls/skLinkedTree.h"
#include "html/skHTML.h"
#include "shell/uCourseSearch.h"
#include "shell/uMain.h"
#include "support/DialogRecorder.h"
#include "support/Wait.h"
#include "util/uAppDir.h"
#include "util/uHostFs.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class CourseSearch : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        for (const char* v : {"XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
            saved.emplace_back(v, qgetenv(v));
            qputenv(v, home.path().toLocal8Bit());
        }
        CloseArchive();
        SetAppDirOverride(hostfs::fromNative(COURSE_SOURCE_DIR "/courses/sample/"));
    }
    void TearDown() override {
        main.reset();
        SetAppDirOverride(QString());
        for (const auto& [name, value] : saved)
            qputenv(name, value);
    }

    QTemporaryDir home;
    std::vector<std::pair<const char*, QByteArray>> saved;
    DialogRecorder dialogs;
    std::unique_ptr<TfrmMain> main;
};

} // namespace

TEST_F(CourseSearch, BuildsThenFindsAndOpensAResultAsALinkOpens) {
    main = std::make_unique<TfrmMain>(QStringList{"courseplayer"});
    main->show();
    // The index waits for the start to be over; asked for, it starts at once.
    EXPECT_EQ(TfrmCourseSearch::Of(main.get()), nullptr);
    TfrmCourseSearch* search = TfrmCourseSearch::Ensure(main.get());
    ASSERT_NE(search, nullptr);
    // Nothing is indexed yet in this cache: the window says so until the job is done.
    EXPECT_TRUE(search->StatusText().startsWith(QStringLiteral("Индекс строится…")))
        << search->StatusText().toStdString();
    ASSERT_TRUE(WaitUntil([&] { return search->IndexReady(); }))
        << search->StatusText().toStdString();
    ASSERT_TRUE(WaitUntil([&] { return !main->Html()->Viewer()->IsLoading(); }));

    search->ShowSearch();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(search));
    EXPECT_EQ(search->windowTitle(), QStringLiteral("Поиск по курсу"));
    search->QueryField()->setText(QStringLiteral("водоразделами"));
    search->RunQuery();
    QListWidget* list = search->ResultList();
    ASSERT_EQ(list->count(), 1) << search->StatusText().toStdString();
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_TRUE(list->item(0)->text().contains(QStringLiteral("Реки › Как устроена река")))
        << list->item(0)->text().toStdString();

    THtmlViewer* viewer = main->Html()->Viewer();
    const int history = viewer->History().Count();
    QSignalSpy marked(search, &TfrmCourseSearch::Highlighted);
    QSignalSpy opened(search, &TfrmCourseSearch::Opened);
    const QRect item = list->visualItemRect(list->item(0));
    // Through the window system, as a pointer's two clicks come.
    const QPoint at = list->viewport()->mapTo(search, item.center());
    QTest::mouseClick(search->windowHandle(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(search->windowHandle(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(WaitUntil([&] { return marked.count() > 0; }))
        << viewer->CurrentFile().toStdString();
    EXPECT_EQ(opened.count(), 1);
    EXPECT_EQ(marked.at(0).at(0).toInt(), 1); // "водоразделом", once
    EXPECT_TRUE(viewer->CurrentFile().endsWith(QStringLiteral("content\\rivers\\river.htm"),
                                               Qt::CaseInsensitive));
    EXPECT_EQ(viewer->History().Count(), history + 1);
    EXPECT_EQ(viewer->DocumentTitle(), QStringLiteral("Как устроена река"));
    ASSERT_NE(main->Html()->LinkedTreeEx, nullptr);
    EXPECT_EQ(main->Html()->LinkedTreeEx->SelectedPageName().toLower(),
              QStringLiteral("content\\rivers\\river.htm"));

    search->QueryField()->setText(QStringLiteral("абракадабра"));
    search->RunQuery();
    EXPECT_EQ(list->count(), 0);
    EXPECT_EQ(search->StatusText(), QStringLiteral("Ничего не найдено"));
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'\n').toStdString();

    // A result naming a page outside the course (an index of another program's making)
    // is refused the way a link to it is, and the page shown stays.
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    auto* foreign = new QListWidgetItem(QStringLiteral("чужая"), list);
    foreign->setData(Qt::UserRole, hostfs::fromNative(outside.path()) + QStringLiteral("\\x.htm"));
    list->setCurrentItem(foreign);
    const QString before = viewer->CurrentFile();
    search->OpenSelected();
    EXPECT_EQ(viewer->CurrentFile(), before);
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts()[0].startsWith(QStringLiteral("Не найден файл (HtmlView)")))
        << dialogs.texts()[0].toStdString();
}
