#pragma once
// One directory record of the course archive in memory, as the byte format reads it and the
// mounted archive keeps it.

#include <QByteArray>
#include <cstdint>

struct TData {
    uint8_t NameLen = 0;
    QByteArray Name; // bytes as stored
    uint32_t Offset = 0;
    uint32_t Size = 0;
    uint8_t Flags = 0;
};
