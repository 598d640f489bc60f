#pragma once
// The main window: mounts the course archive and (as later parts land) builds itself
// from struct_main.txt and runs the shell and tutor commands.

#include <QStringList>
#include <QWidget>

class TfrmMain : public QWidget {
    Q_OBJECT
public:
    explicit TfrmMain(const QStringList& args, QWidget* parent = nullptr);
    ~TfrmMain() override;

    QString ReturnProgram;

private:
    void FormCreate(const QStringList& args);
    void FormDestroy();
};
