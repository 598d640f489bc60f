#pragma once
// Tests lay their courses out in the temporary folder: for them it is one of the course's
// folders too. A test of the confinement itself holds a TCourseFoldersOnly, under which
// only the program's own folders count.

#include "util/uAppDir.h"
#include "util/uConfine.h"
#include "util/uHostFs.h"

#include <QDir>

// The folders the program itself would use (the program folder, the archive folder).
inline confine::TCourseFolders& ProgramCourseFolders() {
    static confine::TCourseFolders folders;
    return folders;
}

inline QStringList ProgramCourseFolderList() {
    return ProgramCourseFolders() ? ProgramCourseFolders()() : QStringList{AppDir()};
}

inline void AdmitTemporaryFolderToCourse() {
    ProgramCourseFolders() = confine::SetCourseFolders({});
    confine::SetCourseFolders([] {
        QStringList folders = ProgramCourseFolderList();
        folders << hostfs::fromNative(QDir::tempPath());
        return folders;
    });
}

class TCourseFoldersOnly {
public:
    TCourseFoldersOnly() : Previous(confine::SetCourseFolders(ProgramCourseFolderList)) {}
    ~TCourseFoldersOnly() { confine::SetCourseFolders(std::move(Previous)); }
    TCourseFoldersOnly(const TCourseFoldersOnly&) = delete;
    TCourseFoldersOnly& operator=(const TCourseFoldersOnly&) = delete;

private:
    confine::TCourseFolders Previous;
};
