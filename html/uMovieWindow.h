#pragma once
// The movie window: a Flash movie that a page links to ("film.swf", the command "swf*"
// with the movie's path) plays in a skinned window of its own, shown modally over
// `owner`, at the movie's own size (within the screen). Its FSCommand calls go to
// `onAction`, so a movie opened from a page still drives the window of that page.

#include "controls/skAction.h"

#include <QString>
#include <functional>

class QWidget;

void ShowMovieWindow(QWidget* owner, const QString& moviePath,
                     const std::function<void(const RHelpAction&)>& onAction);
