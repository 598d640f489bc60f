#include "shell/main_window.h"

#include "archive/gPack.h"

TfrmMain::TfrmMain(const QStringList& args, QWidget* parent) : QWidget(parent) {
    FormCreate(args);
}

TfrmMain::~TfrmMain() { FormDestroy(); }

void TfrmMain::FormCreate(const QStringList& args) {
    ReturnProgram = args.size() > 1 ? args.at(1) : QString();
    MountArchive(ProgramPath("interface.dat")); // a missing archive means files from disk
    resize(800, 600);
}

void TfrmMain::FormDestroy() { CloseArchive(); }
