#include "archive/uPakIniFile.h"

#include "archive/gPack.h"

#include "util/uCodePage.h"

TPakIniFile::TPakIniFile(const QString& path) {
    SetText(cp1251::decodeCourseText(TPack(path).bytes()));
}
