/*
 * Searches the course from a tool window that belongs to the main window. StartIndex gathers seed
 * pages, exclusions and a stamp into a job, and the job's Finished signal leads to opening the
 * index. RunQuery turns the hits into list items whose data roles carry the page, the words and
 * the HTML; the delegate paints from them and OpenSelected navigates by them. A query that meets
 * no open index waits in FPendingQuery until IndexFinished picks it up, while FShownQuery tells
 * the key handler whether Return should search or open.
 */
#include "shell/uCourseSearch.h"

#include "archive/gPackArchive.h"
#include "archive/gPackPaths.h"
#include "controls/skControl.h"
#include "controls/skTree.h"
#include "controls/skTreeEx.h"
#include "html/skHTML.h"
#include "html/uCourseFolders.h"
#include "html/uCourseUrl.h"
#include "html/uFindBar.h"
#include "shell/uMain.h"
#include "tutor/uJournal.h"
#include "util/uAppDir.h"
#include "util/uCodePage.h"
#include "util/uDialogs.h"
#include "util/uErrors.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

using namespace courseindex;

namespace {

// After the start: the instruction page is painted well within this.
constexpr int kIndexDelayMs = 3000;

// Passed to Search as its limit. The status line counts the hits returned, so it reports the rows
// listed and not every match in the course.
constexpr int kMaxResults = 50;
constexpr int kRolePage = Qt::UserRole;
constexpr int kRoleWords = Qt::UserRole + 1;
constexpr int kRoleHtml = Qt::UserRole + 2;
const QString kSep = QStringLiteral(" › ");

// A result as rich text: the title, its place in the tree, the snippet.
class TResultDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The style draws the row with its text cleared, which leaves the background, selection and
    // focus; the rich text is then drawn over that.
    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem o = option;
        initStyleOption(&o, index);
        const bool selected = o.state & QStyle::State_Selected;
        QString html = index.data(kRoleHtml).toString();
        // This matches the exact colour text written by resultHtml; change one and the other must
        // follow, or the place stays gray on a selected row.
        if (selected) // the place stays readable on the selection's colour
            html.replace(QStringLiteral("color:gray"), QStringLiteral("color:#d8e6ea"));
        o.text.clear();
        QStyle* style = o.widget ? o.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &o, p, o.widget);
        QTextDocument doc;
        layout(doc, html, o);
        p->save();
        // The offset of 6 and 4 pixels is half of the 12 and 8 that sizeHint adds, so the margins
        // come out equal on both sides.
        p->translate(o.rect.topLeft() + QPoint(6, 4));
        QAbstractTextDocumentLayout::PaintContext ctx;
        ctx.palette = o.palette;
        ctx.palette.setColor(
            QPalette::Text, o.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        doc.documentLayout()->draw(p, ctx);
        p->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem o = option;
        initStyleOption(&o, index);
        QTextDocument doc;
        layout(doc, index.data(kRoleHtml).toString(), o);
        return QSize(int(doc.idealWidth()) + 12, int(doc.size().height()) + 8);
    }

private:
    // Shared by paint and sizeHint so that lines wrap at the same width when measured and when
    // drawn. A list 480 pixels wide gives 450 for the text; a very narrow one still gets 120.
    static void layout(QTextDocument& doc, const QString& html, const QStyleOptionViewItem& o) {
        doc.setDefaultFont(o.font);
        doc.setDocumentMargin(0);
        doc.setHtml(html);
        const int width = o.widget ? o.widget->width() - 30 : o.rect.width() - 12;
        doc.setTextWidth(std::max(120, width));
    }
};

// Title and place are plain text and are escaped here. Snippet goes in as ready HTML, because its
// bold marks must survive.
QString resultHtml(const RHit& hit, const QString& place) {
    QString html = QStringLiteral("<div><b>") + hit.Title.toHtmlEscaped() + QStringLiteral("</b>");
    if (!place.isEmpty())
        html += QStringLiteral("<br><span style=\"color:gray\">") + place.toHtmlEscaped() +
                QStringLiteral("</span>");
    html += QStringLiteral("<br>") + hit.Snippet + QStringLiteral("</div>");
    return html;
}

QString plainOf(const QString& html) {
    QTextDocument doc;
    doc.setHtml(html);
    return doc.toPlainText();
}

// The key form for FPlaces. CollectTree and PlaceOf both go through it, so a page is found
// whatever the letter case of its name.
QString folded(const QString& page) {
    return AnsiLowerCase(page);
}

// Tree links name pages relative to the program folder.
QString treePage(const QString& link) {
    // The anchor is cut before the path is expanded: "a.htm#p2" and "a.htm" name the same page.
    return ExpandRelativePath(link.section(u'#', 0, 0), AppDir());
}

// Climbs from the item to the root and prepends each caption, so the outermost branch reads first,
// as in "Course › Part 2 › Topic".
QString placeOf(const QTreeWidgetItem* item) {
    QStringList parts;
    for (; item; item = item->parent())
        parts.prepend(item->text(0).trimmed());
    return parts.join(kSep);
}

} // namespace

void TfrmCourseSearch::Install(TfrmMain* main) {
    if (!main || Of(main))
        return;
    // The shortcut and the timer hold a guarded pointer: once the main window is gone it reads as
    // null, and Ensure answers null with null.
    QPointer<TfrmMain> owner(main);
    auto ensure = [owner] { return Ensure(owner); };
    auto* open = new QAction(main);
    // The key of F is А on the Russian layout (Qt codes letters by their capital).
    open->setShortcuts(QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F),
                                           QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key(0x0410))});
    open->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(open, &QAction::triggered, main, [ensure] {
        if (TfrmCourseSearch* window = ensure())
            window->ShowSearch();
    });
    main->addAction(open);
    // The index is checked or built in the background once the start is over, so the first
    // page does not share the processor with it; asked for sooner, it starts at once.
    QTimer::singleShot(kIndexDelayMs, main, [ensure] { ensure(); });
}

// Making the window is what starts the index, even if it is not shown. Whichever comes first, the
// shortcut or the timer, creates it; the other then finds the same child through Of and starts
// nothing again.
TfrmCourseSearch* TfrmCourseSearch::Ensure(TfrmMain* main) {
    if (!main)
        return nullptr;
    TfrmCourseSearch* window = Of(main);
    return window ? window : new TfrmCourseSearch(main);
}

TfrmCourseSearch* TfrmCourseSearch::Of(TfrmMain* main) {
    return main ? main->findChild<TfrmCourseSearch*>(QString(), Qt::FindDirectChildrenOnly)
                : nullptr;
}

TfrmCourseSearch::TfrmCourseSearch(TfrmMain* main) : TSkForm(main), Main(main) {
    setObjectName(QStringLiteral("frmCourseSearch"));
    setWindowTitle(QStringLiteral("Поиск по курсу"));
    setWindowFlag(Qt::Tool, true);     // stays over the main window, no task bar entry
    setStyleSheet(main->styleSheet()); // the course's skin
    resize(520, 460);
    EscClose = true;
    // Masks out only the maximize and minimize buttons; the other border icons stay as they were.
    SkinFrame->SetBorderIcons(SkinFrame->BorderIcons() & ~(kbiMaximize | kbiMinimize));
    auto* box = new QVBoxLayout(ClientArea());
    box->setContentsMargins(10, 10, 10, 10);
    box->setSpacing(6);
    FQuery = new QLineEdit(ClientArea());
    FQuery->setObjectName(QStringLiteral("searchQuery"));
    FQuery->setPlaceholderText(QStringLiteral("Слова или \"фраза в кавычках\""));
    FQuery->setAccessibleName(QStringLiteral("Что искать"));
    // The filter sees Return and the arrows before the field does, so the list can be driven
    // without leaving the query. On the list itself it takes only Escape, and Return there arrives
    // as itemActivated.
    FQuery->installEventFilter(this);
    FStatus = new QLabel(ClientArea());
    FStatus->setObjectName(QStringLiteral("searchStatus"));
    FResults = new QListWidget(ClientArea());
    FResults->setObjectName(QStringLiteral("searchResults"));
    FResults->setAccessibleName(QStringLiteral("Найденные страницы"));
    FResults->setItemDelegate(new TResultDelegate(FResults));
    FResults->setWordWrap(true);
    FResults->setUniformItemSizes(false);
    FResults->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    FResults->installEventFilter(this);
    connect(FResults, &QListWidget::itemActivated, this, [this] { OpenSelected(); });
    box->addWidget(FQuery);
    box->addWidget(FStatus);
    box->addWidget(FResults, 1);
    // Comes last because StartIndex writes to the status label, which must exist by then.
    StartIndex();
}

TfrmCourseSearch::~TfrmCourseSearch() {
    FJob.reset(); // stops a build before the file access goes
}

// Trees name the pages a course is read through, and where they stand.
void TfrmCourseSearch::CollectTree(QStringList& seeds) {
    FPlaces.clear();
    // The first place recorded for a page wins. Links "t.htm#a" and "t.htm#b" add t.htm to the
    // seeds twice, but only the first item gives its place.
    auto add = [&](const QString& link, const QTreeWidgetItem* item) {
        if (link.isEmpty() || !courseurl::IsHtmlName(link.section(u'#', 0, 0)))
            return;
        const QString page = treePage(link);
        seeds.append(page);
        const QString key = folded(page);
        if (!FPlaces.contains(key))
            FPlaces.insert(key, placeOf(item));
    };
    // These trees are read before the TSkTree ones, so their places take precedence for a page
    // listed in both.
    for (TSkTreeEx* t : Main->findChildren<TSkTreeEx*>()) {
        for (int i = 0; i < t->RecordCount(); ++i)
            if (const auto* r = t->Record(i))
                add(r->Link, r->Item);
    }
    for (TSkTree* t : Main->findChildren<TSkTree*>()) {
        for (int i = 0; i < t->NodeCount(); ++i)
            if (const auto* r = t->Record(i))
                add(r->Link, r->Node);
    }
}

// Runs from the constructor and again from RunQuery, after a failed build or a failed search.
// Closing the index first makes IsOpen false, so queries are held back until the new job is done.
void TfrmCourseSearch::StartIndex() {
    FIndex.Close();
    FFailed = false;
    RBuildInput in;
    in.ArchivePages = ArchivePages();
    CollectTree(in.Seeds);
    // The page on view is a seed too, so a page that no tree lists can still be reached.
    if (Main && Main->Html() && !Main->Html()->Viewer()->CurrentFile().isEmpty())
        in.Seeds.append(Main->Html()->Viewer()->CurrentFile());
    // The tutor's templates and question texts are no course pages, nor is the journal's.
    if (Main) {
        QString tests = Main->Tutor().Options().DirTest;
        // "Tests" becomes "Tests\", naming a folder. An empty option stays empty and adds no
        // exclusion below.
        if (!tests.isEmpty() && !tests.endsWith(u'\\'))
            tests += u'\\';
        // Pages may come from the program folder or from the mounted archive's folder, so each
        // exclusion is given under both. Without an archive the two roots are the same and the
        // entries simply repeat.
        for (const QString& root :
             {AppDir(), DatPack().Mounted ? DatPack().ArchiveFolder : AppDir()}) {
            if (!tests.isEmpty())
                in.Excluded.append(ExpandRelativePath(tests, root));
            in.Excluded.append(ExpandRelativePath(TJournal::TemplatePath, root));
        }
    }
    // Other content files or options make another index.
    in.Stamp = ArchiveStamp() + u'\n' + in.Seeds.join(u'\n') + u'\n' + in.Excluded.join(u'\n');
    in.Decode = courseurl::DecodePage;
    FFolder = DefaultIndexFolder();
    FJob = std::make_unique<TIndexJob>(
        FFolder, in, [](const QString& name) { return FetchPage(name, coursefolders::Inside); });
    connect(FJob.get(), &TIndexJob::Progress, this, [this](int done, int known) {
        SetStatus(QStringLiteral("Индекс строится… %1 из %2").arg(done).arg(known));
    });
    connect(FJob.get(), &TIndexJob::Finished, this, &TfrmCourseSearch::IndexFinished);
    SetStatus(QStringLiteral("Индекс строится…"));
    // Started only after the signals are connected and the status is set, so even a job that ends
    // at once is heard and its outcome is not overwritten by the building message.
    FJob->Start();
}

// A failed job and an index that will not open end the same way: FFailed is set, and the next
// query starts another build. The job's own error text is shown when it has one.
void TfrmCourseSearch::IndexFinished(bool ok) {
    if (!ok || !FIndex.Open(FFolder)) {
        FFailed = true;
        const QString why = FJob ? FJob->Result().Error : QString();
        SetStatus(why.isEmpty() ? QStringLiteral("Индекс не построен") : why);
        return;
    }
    SetStatus(QString());
    emit Ready();
    // A waiting query runs only if the field still holds it: after "atom" was asked and the text
    // edited to "atom core", nothing runs until Return. It is cleared before RunQuery, which may
    // set it again if the search fails.
    if (!FPendingQuery.isEmpty() && FPendingQuery == FQuery->text().trimmed()) {
        FPendingQuery.clear();
        RunQuery();
    }
}

void TfrmCourseSearch::SetStatus(const QString& text) {
    FStatus->setText(text);
    // An empty status hides the label, giving its height to the list.
    FStatus->setVisible(!text.isEmpty());
}

QString TfrmCourseSearch::StatusText() const {
    return FStatus->text();
}

QString TfrmCourseSearch::PlaceOf(const QString& page) const {
    return FPlaces.value(folded(page));
}

void TfrmCourseSearch::ShowSearch() {
    if (!isVisible() && Main) {
        // Beside the main window's right edge when there is room, else over it.
        const QRect m = Main->frameGeometry();
        // With the main window at x 0 and 1000 wide, right() is 999, so a window 520 wide goes to
        // x 455. This happens only when it is hidden; one already on screen stays where the
        // learner put it.
        move(m.right() - width() - 24, m.top() + 80);
    }
    show();
    raise();
    activateWindow();
    FQuery->setFocus(Qt::ShortcutFocusReason);
    FQuery->selectAll();
}

void TfrmCourseSearch::RunQuery() {
    const QString query = FQuery->text().trimmed();
    // The old results and FShownQuery go before any early return, so Return cannot open a hit left
    // from an earlier query.
    FResults->clear();
    FShownQuery.clear();
    if (query.isEmpty()) {
        SetStatus(QString());
        return;
    }
    if (!FIndex.IsOpen()) {
        FPendingQuery = query; // runs when the index is ready
        // While a build is running, another Return only replaces the waiting query; a new job is
        // started only after a failure.
        if (FFailed)
            StartIndex();
        return;
    }
    QString error;
    const std::vector<RHit> hits = FIndex.Search(query, kMaxResults, &error);
    if (!error.isEmpty()) {
        // A database that fails a query is not trusted again: it is built anew.
        FPendingQuery = query;
        // StartIndex closes the index, so the query kept above is retried through IndexFinished.
        StartIndex();
        return;
    }
    // Set only once a search has succeeded; from here Return on unchanged text opens the selected
    // hit.
    FShownQuery = query;
    for (const RHit& hit : hits) {
        auto* item = new QListWidgetItem(FResults);
        const QString html = resultHtml(hit, PlaceOf(hit.Page));
        item->setData(kRoleHtml, html);
        item->setData(kRolePage, hit.Page);
        item->setData(kRoleWords, hit.Words);
        item->setText(plainOf(html)); // what a screen reader reads
    }
    if (hits.empty()) {
        SetStatus(QStringLiteral("Ничего не найдено"));
    } else {
        SetStatus(QStringLiteral("Найдено страниц: %1").arg(hits.size()));
        FResults->setCurrentRow(0);
    }
    // Sent for zero hits as well, but not for an empty query or one put off until the index is
    // ready.
    emit Answered(int(hits.size()));
}

// The result goes the way a link to it goes: the course's confinement, the linked trees,
// the history and the title all follow.
void TfrmCourseSearch::OpenSelected() {
    QListWidgetItem* item = FResults->currentItem();
    TSkHtml* html = Main ? Main->Html() : nullptr;
    if (!item || !html)
        return;
    const QString page = item->data(kRolePage).toString();
    const QStringList words = item->data(kRoleWords).toStringList();
    THtmlViewer* viewer = html->Viewer();
    try {
        bool handled = false;
        // The page view's link handler has the first say; the viewer follows the link itself only
        // when the handler leaves it unhandled. An EInOutError from either shows a message and
        // ends here, before Opened is emitted.
        html->OnLinkClick(page, handled);
        if (!handled)
            viewer->FollowLink(page);
    } catch (const EInOutError& e) {
        dialogs::ShowError(e.text());
        return;
    }
    // The main window hides this label on its tutor screens, so it has to be brought back for a
    // course page.
    if (html->TitleLabel)
        TSkControl::Of(html->TitleLabel)->SetVisible(true);
    emit Opened(page);
    // Loading finishes later, when this window or the viewer may be gone, so the callbacks hold
    // guarded pointers and test them first.
    QPointer<TfrmCourseSearch> self(this);
    QPointer<THtmlViewer> v(viewer);
    viewer->WhenLoaded([self, v, page, words] {
        if (!self || !v || !AnsiSameText(v->CurrentFile(), page))
            return; // refused, or another page came first
        HighlightWords(v, words, [self](int marks) {
            if (self)
                emit self->Highlighted(marks);
        });
    });
}

// Returning true swallows the key. Whatever is not handled here goes on to the base class's
// filter.
bool TfrmCourseSearch::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (watched == FQuery && enter) {
            // The same query again opens what it found; a new one is run.
            if (!FShownQuery.isEmpty() && FShownQuery == FQuery->text().trimmed() &&
                FResults->currentItem())
                OpenSelected();
            else
                RunQuery();
            return true;
        }
        if (watched == FQuery && (k->key() == Qt::Key_Down || k->key() == Qt::Key_Up) &&
            FResults->count() > 0) {
            const int step = k->key() == Qt::Key_Down ? 1 : -1;
            // The clamp stops at the ends without wrapping: in a list of 5, Down on row 4 stays on
            // 4 and Up on row 0 stays on 0. With no current row (-1), either key selects row 0.
            FResults->setCurrentRow(
                std::clamp(FResults->currentRow() + step, 0, FResults->count() - 1));
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            // Hiding keeps the window with its index, query and results, so the next ShowSearch
            // has them at once.
            hide();
            return true;
        }
    }
    return TSkForm::eventFilter(watched, event);
}
