#pragma once
// The html kind inside the interface description engine: making the view, applying its
// keys and running the html commands (html_load, html_back, html_forward, html_copy,
// html_sel_all, html_go_top, html_go_history).

#include <QString>

class QWidget;
class TSkHtml;
class TSkStract;

// Makes the view under `parent`; its links' actions go to the engine's RunAction.
QWidget* MakeHtmlControl(TSkStract& e, QWidget* parent);
// One key of an html section. A page that cannot be found is reported and the other keys
// go on.
void ApplyHtmlKey(TSkStract& e, QWidget* w, const QString& key, const QString& value);
// Runs an html command; false when `name` is not one. A page that cannot be found raises
// EInOutError, which ends the action.
bool RunHtmlCommand(TSkStract& e, const QString& name, const QString& a0, const QString& a1);
// The html view of that name (reported when missing).
TSkHtml* FindHtml(TSkStract& e, const QString& name);
