/*
 * Fills itself on construction with the text that LoadPackDecodedText returns.
 */
#include "archive/uPakIniFile.h"

#include "archive/gPack.h"

TPakIniFile::TPakIniFile(const QString& path) {
    SetText(LoadPackDecodedText(path));
}
