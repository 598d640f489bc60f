#pragma once
// Search the course: the window "Поиск по курсу" that Ctrl+Shift+F opens over the main
// window, and the course's index behind it.
//
// The index (tutor/uCourseIndex.h) is checked, and built when it is not current, in the
// background as soon as the main window has been made; the window says "Индекс строится…"
// with the pages read meanwhile, and a query asked for then runs when it is ready. Return
// in the field runs the query and selects the first result; Return again (or Return in the
// list, or a double click) opens the selected result in the main window's page view the
// way a link to it opens (confined to the course, history, tree and title following) and
// marks the words found in it. A result shows the page's title, where the content tree
// lists it, and a snippet with the words in bold.

#include "controls/skForm.h"
#include "tutor/uCourseIndex.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class TfrmMain;

class TfrmCourseSearch : public TSkForm {
    Q_OBJECT
public:
    // Binds Ctrl+Shift+F in `main` and starts the index; the window is made on first use.
    static void Install(TfrmMain* main);
    static TfrmCourseSearch* Of(TfrmMain* main);
    // The window, made (and its index started) now when it is not there yet.
    static TfrmCourseSearch* Ensure(TfrmMain* main);

    explicit TfrmCourseSearch(TfrmMain* main);
    ~TfrmCourseSearch() override;

    // Shows and raises the window with the query field focused.
    void ShowSearch();
    void RunQuery();
    void OpenSelected();

    QLineEdit* QueryField() const { return FQuery; }
    QListWidget* ResultList() const { return FResults; }
    QString StatusText() const;
    bool IndexReady() const { return FIndex.IsOpen(); }
    // Where the content tree lists a page ("" when it does not).
    QString PlaceOf(const QString& page) const;

signals:
    // The index can be searched (again).
    void Ready();
    // A query has been answered (results shown, the first selected).
    void Answered(int results);
    // A result's page was asked of the page view; its words are marked once it is shown.
    void Opened(const QString& page);
    void Highlighted(int marks);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void StartIndex();
    void IndexFinished(bool ok);
    void CollectTree(QStringList& seeds);
    void SetStatus(const QString& text);

    QPointer<TfrmMain> Main;
    QLineEdit* FQuery = nullptr;
    QLabel* FStatus = nullptr;
    QListWidget* FResults = nullptr;
    courseindex::TCourseIndex FIndex;
    std::unique_ptr<courseindex::TIndexJob> FJob;
    QString FFolder;
    QHash<QString, QString> FPlaces; // folded page name -> its place in the tree
    QString FPendingQuery;           // asked for while the index was building
    QString FShownQuery;             // the query whose results are shown
    bool FFailed = false;
};
