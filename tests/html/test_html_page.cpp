// The opening and closing lines of generated pages.
#include "html/uHtmlPage.h"

#include <gtest/gtest.h>

TEST(HtmlPage, BeginAndEndHtmlPage) {
    QStringList lines;
    BeginHtmlPage(lines, QStringLiteral("leftMargin=0"));
    EXPECT_EQ(lines, (QStringList{"<html>", "<head></head>", "<body leftMargin=0>"}));
    EndHtmlPage(lines);
    EXPECT_EQ(lines.mid(3), (QStringList{"</body>", "</html>"}));
    QStringList bare{QStringLiteral("<p>")};
    // The opening lines go in ahead of what the list already holds, and an empty attribute string
    // still leaves the space after the tag name.
    BeginHtmlPage(bare, {});
    EXPECT_EQ(bare.at(2), QStringLiteral("<body >"));
    EXPECT_EQ(bare.at(3), QStringLiteral("<p>"));
}
