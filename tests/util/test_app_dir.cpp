/*
 * Checks that StripProgramDir takes the overridden program folder off an absolute path and leaves
 * a relative one alone.
 */
#include "util/uAppDir.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

TEST(AppDir, StripProgramDirStripsOnlyTheProgramFolder) {
    SetAppDirOverride("C:\\prog\\course");
    EXPECT_EQ(StripProgramDir("C:\\prog\\course\\content\\p1.htm"), "content\\p1.htm");
    EXPECT_EQ(StripProgramDir("content\\p1.htm"), "content\\p1.htm");
    SetAppDirOverride("");
}
