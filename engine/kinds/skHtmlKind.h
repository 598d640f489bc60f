#pragma once
// The html kind (type html): the course's html view inside the interface description
// engine, with its keys and the commands html_load, html_back, html_forward, html_copy,
// html_sel_all, html_go_top and html_go_history (skHtmlKind.cpp).

#include <QString>

class TSkHtml;
class TSkWindowContext;

// The html view of that name (reported when missing).
TSkHtml* FindHtml(TSkWindowContext& e, const QString& name);
