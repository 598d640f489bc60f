// Test entry for window-free tests.
#include <QCoreApplication>
#include <gtest/gtest.h>

#include "TestCourseFolders.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Has to precede RUN_ALL_TESTS, so that the tests run with the temporary folder admitted.
    AdmitTemporaryFolderToCourse();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
