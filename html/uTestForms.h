#pragma once
// The tutor's view of a shown test page: its form controls as the checker reads them, and
// the right answers put back (Ctrl+O). Both are asynchronous; `done` runs from the event
// loop once the page has loaded and the page has answered.

#include "tutor/uFormControl.h"

#include <functional>
#include <vector>

class THtmlViewer;

void ReadTestControls(THtmlViewer& view,
                      std::function<void(const std::vector<TFormControl>&)> done);
void FillTestControls(THtmlViewer& view, const std::vector<TControlFill>& fills,
                      std::function<void()> done = {});
