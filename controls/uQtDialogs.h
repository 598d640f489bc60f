#pragma once
// The dialog seam's real implementation: Qt message boxes and file dialogs.

#include "util/uDialogs.h"

class QtDialogs final : public dialogs::IDialogs {
public:
    void message(dialogs::MsgKind kind, const QString& text, const QString& title) override;
    int question(const QString& text, const QString& title) override;
    QString openFile(const QString& filter, const QString& title) override;
    QString saveFile(const QString& filter, const QString& defaultName,
                     const QString& title) override;
};
