#pragma once
// Find in the page: a bar over the top right corner of an html view with a field, previous
// and next, the count ("3 из 7") and match case (off by default). Every match is
// highlighted and the current one scrolled to; the engine's own find does it, so no form
// control of a test page changes.
//
// Keys, in any window with html views (one application-wide filter): Ctrl+F opens the bar
// of the view that has the focus, else of the largest html view shown in the active
// window; F3 and Shift+F3 step to the next and previous match (or open the bar); Escape
// closes it and clears the highlights. Enter and Shift+Enter in the field step too.
//
// `HighlightWords` marks words found by the course search in the page shown and scrolls to
// the first; the marks go with the next document.

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;
class THtmlViewer;

class THtmlFindBar : public QWidget {
    Q_OBJECT
public:
    // The bar of `viewer`, made when `create` (nullptr otherwise when it has none).
    static THtmlFindBar* Of(THtmlViewer* viewer, bool create = true);
    // The view Ctrl+F in `window` finds (see above); nullptr when it shows none.
    static THtmlViewer* TargetIn(QWidget* window);
    // Makes the keys work in every window (idempotent; each view calls it).
    static void InstallKeys();

    // Shows the bar with the field focused and its text selected; a non-empty `text`
    // replaces the field's and is searched at once.
    void Open(const QString& text = {});
    // Hides the bar and clears the highlights.
    void Close();
    // To the next (previous) match of the field's text.
    void Step(bool backward);
    bool IsOpen() const { return isVisible(); }

    QLineEdit* Field() const { return FField; }
    QCheckBox* MatchCase() const { return FCase; }
    // "3 из 7", "Не найдено", or "" before a search.
    QString Status() const;
    int Matches() const { return FMatches; }
    int ActiveMatch() const { return FActive; }

signals:
    // A search answered (count and current match are up to date).
    void Searched();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit THtmlFindBar(THtmlViewer* viewer);
    void Find(bool backward);
    void Place();

    THtmlViewer* Viewer = nullptr; // the parent: the bar goes with it
    QLineEdit* FField = nullptr;
    QToolButton* FPrev = nullptr;
    QToolButton* FNext = nullptr;
    QLabel* FCount = nullptr;
    QCheckBox* FCase = nullptr;
    QToolButton* FClose = nullptr;
    int FMatches = 0;
    int FActive = 0;
    bool FAnswered = false;
    QString FLastText; // of the engine's running search
    bool FLastCase = false;
};

// Marks every occurrence of the words (whole words, without regard to case) in the page
// shown and scrolls the first into view; `done` gets the count of marks.
void HighlightWords(THtmlViewer* viewer, const QStringList& words,
                    std::function<void(int)> done = {});
