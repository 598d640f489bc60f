/*
 * Wraps lines that already hold the body in page tags.
 */
#include "html/uHtmlPage.h"

void BeginHtmlPage(QStringList& lines, const QString& bodyAttributes) {
    // Each goes in at the top, hence the reverse order.
    lines.insert(0, QStringLiteral("<body ") + bodyAttributes + u'>');
    lines.insert(0, QStringLiteral("<head></head>"));
    lines.insert(0, QStringLiteral("<html>"));
}

void EndHtmlPage(QStringList& lines) {
    lines << QStringLiteral("</body>") << QStringLiteral("</html>");
}
