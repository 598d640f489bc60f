#pragma once
// Page helpers: the enlarged-picture window launcher and the opening and closing lines of
// generated HTML pages.

#include <QString>
#include <QStringList>
#include <functional>

// Creates the enlarged-picture window, lets it show `picture` relative to `page`, shows it
// modally and frees it.
void ShowPictureWindow(const QString& page, const QString& picture);
// Tests see the request instead of the window opening; returns the previous hook.
using TPictureWindowHook = std::function<void(const QString& page, const QString& picture)>;
TPictureWindowHook SetPictureWindowHook(TPictureWindowHook hook);

// Inserts "<html>", "<head></head>" and "<body " + attributes + ">" at the top.
void BeginHtmlPage(QStringList& lines, const QString& bodyAttributes);
// Appends "</body>" and "</html>".
void EndHtmlPage(QStringList& lines);
