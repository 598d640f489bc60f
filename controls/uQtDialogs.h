#pragma once
// The dialog seam's real implementation: Qt message boxes and file dialogs.

#include "util/uDialogs.h"

class QFont;

class QtDialogs final : public dialogs::IDialogs {
public:
    void message(dialogs::MsgKind kind, const QString& text, const QString& title) override;
    // The same box with its text in `font` (nullptr: the default one).
    void messageWithFont(dialogs::MsgKind kind, const QString& text, const QString& title,
                         const QFont* font);
    int question(const QString& text, const QString& title) override;
    QString openFile(const QString& filter, const QString& title) override;
    QString saveFile(const QString& filter, const QString& defaultName,
                     const QString& title) override;
};
