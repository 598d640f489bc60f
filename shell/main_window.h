#pragma once
// The main window: mounts the course archive, builds itself from struct_main.txt and
// runs the commands its description hands on (the shell's own; the tutor's join later).

#include "controls/skForm.h"

#include <QStringList>
#include <memory>

class TSkStract;

class TfrmMain : public TSkForm {
    Q_OBJECT
public:
    explicit TfrmMain(const QStringList& args, QWidget* parent = nullptr);
    ~TfrmMain() override;

    // The engine's OnAction: only the first command of the text is looked at.
    void HandleAction(const RHelpAction& action);

    QString ReturnProgram;
    TSkStract* Engine() const { return FEngine.get(); }

    // The command read: the page in a reading window built from struct_read.txt, modally.
    void ReadPage(const QString& page);

private:
    void FormCreate(const QStringList& args);
    void FormDestroy();
    std::unique_ptr<TSkStract> FEngine;
};
