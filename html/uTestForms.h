#pragma once
// The tutor's view of a shown test page: its form controls as the checker reads them, and
// the right answers put back (Ctrl+O). Both are asynchronous; `done` runs from the event
// loop once the page has loaded and the page has answered.

#include "tutor/uFormControl.h"

#include <QString>
#include <functional>
#include <vector>

class THtmlViewer;

void ReadTestControls(THtmlViewer& view,
                      std::function<void(const std::vector<TFormControl>&)> done);
void FillTestControls(THtmlViewer& view, const std::vector<TControlFill>& fills,
                      std::function<void()> done = {});

// Gives every form control of the shown page that has no name one a screen reader reads:
// a radio button or check box the text beside it, a text field or list its question's text
// (the text before it in the nearest block that has any). Pictures whose src is
// `rightMark` or `wrongMark` (the answer page's marks) are named "верно" and "неверно".
// Names the page gives itself (aria-label, a label, a title) stay.
void NameTestControls(THtmlViewer& view, const QString& rightMark, const QString& wrongMark,
                      std::function<void()> done = {});

// The time warning at the top of the shown page, an alert a screen reader announces at
// once. `linkText` non-empty adds a link to `linkTarget` (a command link, "$more_time").
void ShowTimeWarning(THtmlViewer& view, const QString& text, const QString& linkText = {},
                     const QString& linkTarget = {});
void HideTimeWarning(THtmlViewer& view);
// Says `text` through the page's polite live region (kept out of sight).
void AnnounceInPage(THtmlViewer& view, const QString& text);
