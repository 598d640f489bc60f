#pragma once
// Set-up of the targets that make widgets: one QApplication on the offscreen platform, made
// once per process, with the program folder holding a copy of the sample course so that
// item files, skins and pictures a description names are there to read.

#include "fuzz/FuzzSupport.h"

#include "controls/skForm.h"

#include <QApplication>
#include <QDirIterator>
#include <QFileInfo>

namespace fuzzsupport {

inline void copyTree(const QString& from, const QString& to) {
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(file);
        QDir().mkpath(QFileInfo(target).path());
        QFile::copy(file, target);
    }
}

inline void initUi(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: Qt's own globals (the GL share context among them) go away first at
    // exit, and a QApplication destroyed after them crashes.
    static QApplication* app = new QApplication(*argc, *argv);
    (void)app;
    setUp();
#ifdef COURSE_SAMPLE_DIR
    copyTree(QStringLiteral(COURSE_SAMPLE_DIR), scratchFolder());
#endif
}

// Shows `form` as the window of the description `path`, 320 x 240, before its engine builds it.
inline void showWindow(TSkForm& form, const QString& path) {
    form.DescriptionFile = path;
    form.resize(320, 240);
    form.show();
}

} // namespace fuzzsupport
