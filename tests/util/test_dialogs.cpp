#include "support/DialogRecorder.h"

#include <gtest/gtest.h>

TEST(DialogSeam, RecorderSeesMessagesAndRestoresPrevious) {
    dialogs::IDialogs* before = &dialogs::current();
    {
        DialogRecorder rec;
        rec.files.push_back("C:\\a.txt");
        dialogs::ShowMessage("x");
        EXPECT_EQ(dialogs::current().openFile("*.txt", {}), "C:\\a.txt");
        EXPECT_EQ(dialogs::current().openFile("*.txt", {}), "");
        EXPECT_EQ(rec.texts(), QStringList{"x"});
    }
    EXPECT_EQ(&dialogs::current(), before);
}
