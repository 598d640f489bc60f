#pragma once

#include "archive/uIniFiles.h"

#include <QString>

// A description or options file read through the virtual file access.
class TPakIniFile : public TMemIniFile {
public:
    explicit TPakIniFile(const QString& path);
};
