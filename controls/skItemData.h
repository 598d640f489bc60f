#pragma once
// The item record of combo boxes and list boxes: record i belongs to visible item i.
// (Named TItemData: the archive's directory record already takes the name TData.)

#include <QString>

struct TItemData {
    int Tag = 0;
    QString Value;
    void* Ref = nullptr; // stays empty
};
