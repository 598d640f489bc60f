// The picture-window seam: what a picture link reaches with and without an opener.
#include "html/uPictureWindow.h"

#include "support/QtPrinters.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Global because a Qt message handler is a plain function and cannot capture a test's variables.
QStringList warnings;

// Puts the logging category before the text, so a test can check both in one string. Messages of
// other levels are dropped while it is installed.
void keepWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtWarningMsg)
        warnings << QString::fromLatin1(context.category) + ": " + text;
}

// Starts with no opener installed and puts back whatever was there.
class PictureWindow : public ::testing::Test {
protected:
    // Setting an opener returns the one it replaces, which is how the old one is saved.
    void SetUp() override { before = SetPictureWindowOpener({}); }
    void TearDown() override { SetPictureWindowOpener(before); }
    TPictureWindowOpener before;
};

TEST_F(PictureWindow, WithoutAnOpenerNothingOpensAndAWarningIsLogged) {
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepWarnings);
    ShowPictureWindow("C:\\course\\page.htm", "img\\big.jpg");
    // Put back before the assertions, because a failed ASSERT leaves the test at once and would
    // keep the handler installed.
    qInstallMessageHandler(previous);
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].startsWith("course.html: ")) << warnings[0].toStdString();
    EXPECT_TRUE(warnings[0].contains("big.jpg")) << warnings[0].toStdString();
}

TEST_F(PictureWindow, TheInstalledOpenerGetsThePageAndThePictureUntilReplaced) {
    // The openers below hold references to these lists, so the last one must be removed before the
    // test ends.
    QStringList first, second;
    EXPECT_FALSE(SetPictureWindowOpener(
        [&](const QString& page, const QString& picture) { first << page << picture; }));
    ShowPictureWindow("C:\\course\\page.htm", "img\\big.jpg");
    EXPECT_EQ(first, (QStringList{"C:\\course\\page.htm", "img\\big.jpg"}));

    const TPictureWindowOpener replaced =
        SetPictureWindowOpener([&](const QString&, const QString& picture) { second << picture; });
    ShowPictureWindow("p.htm", "b.jpg");
    EXPECT_EQ(second, QStringList{"b.jpg"});
    // The second call went to the new opener alone. Calling the replaced one directly adds a page
    // and a picture, making 4.
    EXPECT_EQ(first.size(), 2);
    ASSERT_TRUE(replaced); // the previous opener comes back
    replaced("p.htm", "c.jpg");
    EXPECT_EQ(first.size(), 4);
    SetPictureWindowOpener({});
}

} // namespace
