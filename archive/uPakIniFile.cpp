#include "archive/gPack.h"
#include "archive/uIniFiles.h"

TPakIniFile::TPakIniFile(const QString& path) {
    SetStrings(LoadPackStrings(path));
}
