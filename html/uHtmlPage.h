#pragma once
// The opening and closing lines of generated HTML pages.

#include <QString>
#include <QStringList>

// Inserts "<html>", "<head></head>" and "<body " + attributes + ">" at the top.
void BeginHtmlPage(QStringList& lines, const QString& bodyAttributes);
// Appends "</body>" and "</html>".
void EndHtmlPage(QStringList& lines);
