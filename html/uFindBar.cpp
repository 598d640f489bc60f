/*
 * Puts a search bar over an HTML view, routes the find keys to it and marks given words in the
 * page. A key press meets an application-wide filter, which picks a viewer in the key's window,
 * gets or makes that viewer's bar, and opens, steps or closes it. The bar hands its text to the
 * engine's asynchronous find, whose answer fills the counts the label shows. The last text and
 * case sent decide whether a search starts over or moves on to the next match. Word marking is
 * separate: it runs a script in the page and shares no state with the bar.
 */
#include "html/uFindBar.h"

#include "controls/skHotKey.h"
#include "html/uHtmlViewer.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QWebEngineFindTextResult>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

// Pixels kept free around the bar; Place takes them off both sides when it limits the bar's size.
constexpr int kMargin = 6;

// Ctrl+F, F3 and Escape wherever an html view is; the form's own key handling comes after.
class TFindKeys : public QObject {
protected:
    // A key is swallowed only after a visible viewer was found for it; otherwise false lets it go
    // on to the widget and the form.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::KeyPress)
            return false;
        // The application filter also sees events of objects that are not widgets, such as native
        // windows; the cast gives null for those and they are passed over.
        auto* w = qobject_cast<QWidget*>(o);
        // Once per key: at the focus widget, or at the window when nothing has the focus.
        QWidget* focus = QApplication::focusWidget();
        if (!w || (focus ? w != focus : !w->isWindow()))
            return false;
        auto* k = static_cast<QKeyEvent*>(e);
        // The mask drops flags such as the keypad's, which would otherwise make the equality tests
        // below fail.
        const Qt::KeyboardModifiers mods =
            k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        const int key = TSkHotKey::KeyToShortCut(k->key(), 0); // F on any layout
        const bool find = key == Qt::Key_F && mods == Qt::ControlModifier;
        // Shift is taken out before the test because it only picks the direction: F3 and Shift+F3
        // pass, Ctrl+F3 and Alt+F3 do not.
        const bool step = k->key() == Qt::Key_F3 && (mods & ~Qt::ShiftModifier) == 0;
        const bool escape = k->key() == Qt::Key_Escape && mods == 0;
        if (!find && !step && !escape)
            return false;
        THtmlViewer* viewer = THtmlFindBar::TargetIn(w->window());
        if (!viewer)
            return false;
        // Escape asks without creating, so it makes no bar in a view that was never searched. The
        // other keys create one, so the pointer is not null below the Escape branch.
        THtmlFindBar* bar = THtmlFindBar::Of(viewer, !escape);
        if (escape) {
            if (!bar || !bar->IsOpen())
                return false;
            bar->Close();
            return true;
        }
        // Holding Ctrl+F sends repeats; they are swallowed so that they neither search again nor
        // reselect the text. A held F3 does go on stepping.
        if (k->isAutoRepeat() && find)
            return true;
        // Stepping needs an open bar with text in it; with the bar closed or the field empty, F3
        // opens it just as Ctrl+F does.
        if (step && bar->IsOpen() && !bar->Field()->text().isEmpty())
            bar->Step(mods & Qt::ShiftModifier);
        else
            bar->Open();
        return true;
    }
};

// The viewer whose web view holds `w`, if any.
THtmlViewer* viewerHolding(QWidget* w) {
    for (; w; w = w->parentWidget()) {
        if (auto* v = qobject_cast<THtmlViewer*>(w))
            return v;
        // Focus in the bar's own field counts as focus in the view it searches.
        if (auto* bar = qobject_cast<THtmlFindBar*>(w))
            return qobject_cast<THtmlViewer*>(bar->parentWidget());
    }
    return nullptr;
}

} // namespace

namespace {
// The application owns the filter as its child and deletes it at exit; the QPointer then turns
// null by itself instead of dangling.
QPointer<QObject>& FindKeys() {
    static QPointer<QObject> filter;
    return filter;
}
} // namespace

bool THtmlFindBar::InstallKeys() {
    QPointer<QObject>& filter = FindKeys();
    if (filter || !qApp)
        return false;
    filter = new TFindKeys;
    filter->setParent(qApp);
    qApp->installEventFilter(filter);
    return true;
}

void THtmlFindBar::RemoveKeys() {
    // Deleting the filter also takes it off the application and nulls the guarded pointer, so
    // InstallKeys can install a new one later. With none installed this deletes null, which does
    // nothing.
    delete FindKeys().data();
}

THtmlViewer* THtmlFindBar::TargetIn(QWidget* window) {
    if (!window)
        return nullptr;
    if (THtmlViewer* v = viewerHolding(window->focusWidget()); v && v->isVisible())
        return v;
    THtmlViewer* best = nullptr;
    int bestArea = 0;
    for (THtmlViewer* v : window->findChildren<THtmlViewer*>()) {
        // findChildren also descends into dialogs parented to this window; their views belong to
        // another window and are passed over.
        if (!v->isVisible() || v->window() != window)
            continue;
        const int area = v->width() * v->height();
        // Strictly larger, so of equal views the first found stays and a view of zero area is not
        // chosen. A 300 x 200 view (60000) loses to a 400 x 300 one (120000).
        if (area > bestArea) {
            best = v;
            bestArea = area;
        }
    }
    return best;
}

THtmlFindBar* THtmlFindBar::Of(THtmlViewer* viewer, bool create) {
    if (!viewer)
        return nullptr;
    // The viewer's child list is the only record of its bar, so repeated calls find the first bar
    // instead of making a second.
    if (auto* bar = viewer->findChild<THtmlFindBar*>(QString(), Qt::FindDirectChildrenOnly))
        return bar;
    return create ? new THtmlFindBar(viewer) : nullptr;
}

THtmlFindBar::THtmlFindBar(THtmlViewer* viewer) : QWidget(viewer), Viewer(viewer) {
    setObjectName(QStringLiteral("findBar"));
    setProperty("skin", QStringLiteral("find_bar"));
    // A plain QWidget subclass does not paint a style sheet's background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    // The window's skin styles the parts; the bar itself only needs to stand out.
    setStyleSheet(QStringLiteral("THtmlFindBar { background: palette(window); "
                                 "border: 1px solid palette(mid); border-radius: 4px; }"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 4, 4, 4);
    row->setSpacing(4);
    FField = new QLineEdit(this);
    FField->setObjectName(QStringLiteral("findField"));
    FField->setPlaceholderText(QStringLiteral("Найти на странице"));
    FField->setAccessibleName(QStringLiteral("Найти на странице"));
    FField->setMinimumWidth(180);
    FField->installEventFilter(this);
    FCount = new QLabel(this);
    FCount->setObjectName(QStringLiteral("findCount"));
    FCount->setMinimumWidth(70);
    FPrev = new QToolButton(this);
    FPrev->setObjectName(QStringLiteral("findPrev"));
    FPrev->setText(QStringLiteral("▲"));
    FPrev->setToolTip(QStringLiteral("Предыдущее (Shift+F3)"));
    FPrev->setAccessibleName(QStringLiteral("Предыдущее"));
    FNext = new QToolButton(this);
    FNext->setObjectName(QStringLiteral("findNext"));
    FNext->setText(QStringLiteral("▼"));
    FNext->setToolTip(QStringLiteral("Следующее (F3)"));
    FNext->setAccessibleName(QStringLiteral("Следующее"));
    FCase = new QCheckBox(QStringLiteral("Учитывать регистр"), this);
    FCase->setObjectName(QStringLiteral("findCase"));
    FClose = new QToolButton(this);
    FClose->setObjectName(QStringLiteral("findClose"));
    FClose->setText(QStringLiteral("✕"));
    FClose->setToolTip(QStringLiteral("Закрыть (Esc)"));
    FClose->setAccessibleName(QStringLiteral("Закрыть"));
    row->addWidget(FField, 1);
    row->addWidget(FCount);
    row->addWidget(FPrev);
    row->addWidget(FNext);
    row->addWidget(FCase);
    row->addWidget(FClose);
    // A change of text or case searches forward at once; the arrow buttons repeat the search in
    // their direction.
    connect(FField, &QLineEdit::textChanged, this, [this] { Find(false); });
    connect(FCase, &QCheckBox::toggled, this, [this] { Find(false); });
    connect(FPrev, &QToolButton::clicked, this, [this] { Step(true); });
    connect(FNext, &QToolButton::clicked, this, [this] { Step(false); });
    connect(FClose, &QToolButton::clicked, this, &THtmlFindBar::Close);
    // A new document drops the engine's highlights: search it again while the bar is open.
    connect(viewer, &THtmlViewer::DocumentLoaded, this, [this] {
        // Forgetting the text makes the next Find start over in the new document instead of
        // stepping on.
        FLastText.clear();
        if (IsOpen())
            Find(false);
    });
    connect(viewer, &THtmlViewer::ScrollChanged, this, [this] {
        if (isVisible())
            Place(); // the page's bar came or went
    });
    viewer->installEventFilter(this);
    // An explicitly hidden child stays hidden when its parent is shown; otherwise the bar would
    // appear together with the view.
    hide();
}

void THtmlFindBar::Place() {
    if (!Viewer)
        return;
    // The bar takes its preferred size, or the view's less the margins if that is smaller. In an
    // 800 pixel viewport a 400 pixel bar lands at x = 800 - 400 - 6 - 16 = 378.
    const QSize want = sizeHint().boundedTo(Viewer->size() - QSize(2 * kMargin, 2 * kMargin));
    resize(want);
    // Beside the page's vertical bar, which lies over the viewer's right edge.
    move(Viewer->ViewportSize().width() - width() - kMargin - 16, kMargin);
}

void THtmlFindBar::Open(const QString& text) {
    Place();
    show();
    raise();
    window()->activateWindow();
    FField->setFocus(Qt::ShortcutFocusReason);
    // setText searches through textChanged, which does not fire for an unchanged text, so the
    // second branch has to call Find itself.
    if (!text.isEmpty() && text != FField->text())
        FField->setText(text); // searches
    else if (!FField->text().isEmpty())
        Find(false);
    FField->selectAll();
}

void THtmlFindBar::Close() {
    hide();
    FMatches = FActive = 0;
    FAnswered = false;
    FCount->clear();
    // Reopening with the same text then counts as a new search in Find.
    FLastText.clear();
    // Finding an empty text ends the engine's search and takes its highlights off the page.
    if (Viewer && Viewer->WebPage())
        Viewer->WebPage()->findText(QString());
    if (Viewer && Viewer->WebView())
        Viewer->WebView()->setFocus(Qt::OtherFocusReason);
}

void THtmlFindBar::Step(bool backward) {
    // Repeating the search with the same text and case is what moves the engine to the
    // neighbouring match.
    Find(backward);
}

// Every search goes through here. Typing "cat" sends "c", "ca" and "cat", each as a new search;
// Enter then sends "cat" again, which differs in nothing from the last one and so moves from match
// 1 to match 2.
void THtmlFindBar::Find(bool backward) {
    if (!Viewer || !Viewer->WebPage())
        return;
    const QString text = FField->text();
    QWebEnginePage::FindFlags flags;
    if (backward)
        flags |= QWebEnginePage::FindBackward;
    if (FCase->isChecked())
        flags |= QWebEnginePage::FindCaseSensitively;
    // An emptied field is settled on the spot: no answer from the engine is awaited, so the signal
    // is sent from here.
    if (text.isEmpty()) {
        Viewer->WebPage()->findText(QString());
        FLastText.clear();
        FMatches = FActive = 0;
        FAnswered = false;
        FCount->clear();
        emit Searched();
        return;
    }
    // The engine steps on while the text stays the same: a new text or case starts anew.
    if (text != FLastText || FCase->isChecked() != FLastCase)
        Viewer->WebPage()->findText(QString());
    FLastText = text;
    FLastCase = FCase->isChecked();
    // The answer comes later, when the bar may already be gone; the guarded pointer is null then,
    // where a captured this would dangle.
    QPointer<THtmlFindBar> self(this);
    Viewer->WebPage()->findText(text, flags, [self, text](const QWebEngineFindTextResult& r) {
        if (!self || self->FField->text() != text)
            return; // an older search's answer
        self->FMatches = r.numberOfMatches();
        self->FActive = r.activeMatch();
        self->FAnswered = true;
        self->FCount->setText(self->Status());
        emit self->Searched();
    });
}

QString THtmlFindBar::Status() const {
    // Tells "no answer yet" from an answer of zero matches, which would otherwise both read as not
    // found.
    if (!FAnswered)
        return {};
    if (FMatches == 0)
        return QStringLiteral("Не найдено");
    return QStringLiteral("%1 из %2").arg(FActive).arg(FMatches);
}

bool THtmlFindBar::eventFilter(QObject* watched, QEvent* event) {
    // The resize is only observed and still reaches the viewer. A hidden bar needs no move, since
    // Open places it before showing it.
    if (watched == Viewer && event->type() == QEvent::Resize && isVisible())
        Place();
    if (watched == FField && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        // Both the main and the keypad Enter step; returning true keeps the key from the field and
        // the widgets above it.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            Step(k->modifiers() & Qt::ShiftModifier);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The script first turns earlier marks back into text and joins the pieces, so a repeated call
// does not nest marks. It collects the text nodes before changing any, because replacing them
// during the walk would disturb the walker. A word must lie within one text node: "cat" is marked
// in "a cat." but not in "cats". Without a viewer `done` is not called.
void HighlightWords(THtmlViewer* viewer, const QStringList& words, std::function<void(int)> done) {
    if (!viewer)
        return;
    // A JSON array is also a script literal, so quotes and backslashes in the words arrive escaped
    // and cannot end the string early.
    const QString list = QString::fromUtf8(
        QJsonDocument(QJsonArray::fromStringList(words)).toJson(QJsonDocument::Compact));
    // Whole words, any case; text of scripts, styles and form fields is left alone.
    const QString js = QStringLiteral(R"js((function (words) {
  var old = document.querySelectorAll('mark[data-course-found]');
  for (var i = 0; i < old.length; ++i) {
    var m = old[i], p = m.parentNode;
    p.replaceChild(document.createTextNode(m.textContent), m);
    p.normalize();
  }
  words = words.filter(function (w) { return w.length > 0; });
  if (!words.length || !document.body) return 0;
  var esc = words.map(function (w) { return w.replace(/[.*+?^${}()|[\]\\]/g, '\\$&'); });
  var re = new RegExp('(?<![\\p{L}\\p{N}])(?:' + esc.join('|') + ')(?![\\p{L}\\p{N}])', 'giu');
  var skip = { SCRIPT: 1, STYLE: 1, TEXTAREA: 1, OPTION: 1, SELECT: 1, MARK: 1, NOSCRIPT: 1 };
  var walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT, {
    acceptNode: function (n) {
      for (var e = n.parentNode; e && e !== document.body; e = e.parentNode)
        if (skip[e.nodeName]) return NodeFilter.FILTER_REJECT;
      return NodeFilter.FILTER_ACCEPT;
    }
  });
  var nodes = [];
  while (walker.nextNode()) nodes.push(walker.currentNode);
  var count = 0, first = null;
  nodes.forEach(function (n) {
    var text = n.nodeValue, last = 0, m, frag = null;
    re.lastIndex = 0;
    while ((m = re.exec(text)) !== null) {
      if (!frag) frag = document.createDocumentFragment();
      frag.appendChild(document.createTextNode(text.slice(last, m.index)));
      var mark = document.createElement('mark');
      mark.setAttribute('data-course-found', '');
      mark.style.background = '#ffe066';
      mark.style.color = 'inherit';
      mark.textContent = m[0];
      frag.appendChild(mark);
      if (!first) first = mark;
      ++count;
      last = m.index + m[0].length;
    }
    if (frag) {
      frag.appendChild(document.createTextNode(text.slice(last)));
      n.parentNode.replaceChild(frag, n);
    }
  });
  if (first) first.scrollIntoView({ block: 'center' });
  return count;
})(%1))js")
                           .arg(list);
    viewer->RunHelperScript(js, [done](const QVariant& v) {
        // The count arrives asynchronously; a result that is not a number is reported as 0.
        if (done)
            done(v.toInt());
    });
}
