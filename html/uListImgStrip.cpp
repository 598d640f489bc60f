/*
 * Turns the lines of an image list into target=thumbnail and target=hint strings, tracks which
 * target is current and writes the strip as HTML lines. SetItems fills both lists in step and
 * leaves the selection alone. Selecting goes by target text, not by position, and PageLines builds
 * its result from the lists and the selection as they are at the call, so the page has to be asked
 * for again after a selection changes.
 */
#include "html/uListImgStrip.h"

#include "html/uHtmlPage.h"
#include "util/uAppDir.h"
#include "util/uValues.h"

namespace {

QString nameOf(const QString& line) {
    return TokenBefore(line, QStringLiteral("="));
}

// Cuts at the first "=", so the value may itself contain "=".
QString valueOf(const QString& line) {
    const qsizetype i = line.indexOf(u'=');
    return i < 0 ? QString() : line.mid(i + 1);
}

// An empty name stays empty (an item without a target is shown without a link).
QString absoluteLower(const QString& name) {
    return ExpandRelativePath(name, AppDir()).toLower();
}

} // namespace

void TStripList::SetItems(const QStringList& lines) {
    FItems.clear();
    FHints.clear();
    for (QString line : lines) {
        if (line.trimmed().isEmpty())
            continue;
        // The cuts must stay in this order, since each works on what the one before left in the
        // line. "a_small.jpg=a.jpg;Text" gives the thumbnail, then the target, and leaves "Text"
        // as the hint, which keeps its case.
        const QString thumbnail = absoluteLower(CutToken(line, QStringLiteral("=")));
        const QString target = absoluteLower(CutToken(line, QStringLiteral(";")));
        FItems << target + u'=' + thumbnail;
        FHints << target + u'=' + line;
    }
}

QString TStripList::Target(int index) const {
    return index >= 0 && index < Count() ? nameOf(FItems.at(index)) : QString();
}

QString TStripList::Thumbnail(int index) const {
    return index >= 0 && index < Count() ? valueOf(FItems.at(index)) : QString();
}

// The comparison is exact, so the target must be in its stored form, absolute and lower case. Of
// several items with one target the first hint is returned.
QString TStripList::HintFor(const QString& target) const {
    for (const QString& line : FHints)
        if (line.contains(u'=') && nameOf(line) == target)
            return valueOf(line);
    return {};
}

void TStripList::SelectIndex(int index) {
    if (index >= 0 && index < Count())
        SelectItem(Target(index));
}

void TStripList::SelectItem(const QString& name) {
    if (FItems.isEmpty())
        return;
    int found = 0;
    // Searching from the end makes the last of several equal targets win. When nothing matches,
    // the index falls back to 0 but the name is still stored, and PageLines then draws no red
    // frame.
    for (int i = Count() - 1; i >= 0; --i) {
        if (nameOf(FItems.at(i)) == name) {
            found = i;
            break;
        }
    }
    FCurrentName = name;
    FCurrentIndex = found;
}

QString TStripList::Action(const QString& command) {
    QString c = command;
    if (c == QLatin1String("next")) {
        // At the last item this step is ignored, so the name returned is the one already current.
        SelectIndex(FCurrentIndex + 1);
        c = FCurrentName;
    } else if (c == QLatin1String("prev")) {
        SelectIndex(FCurrentIndex - 1);
        c = FCurrentName;
    }
    // For a plain name this makes the selection; after a step it only repeats it with the same
    // name.
    SelectItem(c);
    return ActionPrefix.isEmpty() ? c : ActionPrefix + u'*' + c;
}

QStringList TStripList::PageLines() const {
    QStringList lines;
    if (FItems.isEmpty())
        return lines;
    if (Center)
        lines << QStringLiteral("<center>");
    lines << QStringLiteral("<table border=\"0\"><tr>");
    auto plain = [](const QString& picture) {
        return QStringLiteral("<td><img src=\"") + picture + QStringLiteral("\"></td>");
    };
    auto arrow = [](const QString& link, const QString& picture) {
        return QStringLiteral("<td><a href=\"") + link + QStringLiteral("\"><img src=\"") +
               picture + QStringLiteral("\" Active></a></td>");
    };
    // The linked arrow gives way to a plain picture at the first item only if a start picture is
    // set. Otherwise the link stays, and following it there leaves the index where it is.
    if (!PrevPicture.isEmpty())
        lines << (FCurrentIndex == 0 && !PrevStartPicture.isEmpty()
                      ? plain(PrevStartPicture)
                      : arrow(QStringLiteral("$prev"), PrevPicture));
    const QString frame = QStringLiteral("<table width=\"52\" height=\"52\" border=\"1\" "
                                         "cellpadding=\"0\" cellspacing=\"0\"");
    for (int i = 0; i < Count(); ++i) {
        const QString target = Target(i);
        const QString image = QStringLiteral("<img src=\"") + Thumbnail(i) + u'"' + u'>';
        lines << QStringLiteral("<td>");
        // The empty target is tested first because FCurrentName is empty too until something is
        // selected, and the item would then get the red frame.
        if (target.isEmpty())
            lines << image;
        else if (target == FCurrentName)
            lines << frame + QStringLiteral(" bordercolor=\"#FF0000\"><tr><td>") + image +
                         QStringLiteral("</td></tr></table>");
        else
            lines << frame + QStringLiteral("  bordercolor=\"#FFFFFF\"><tr><td>") +
                         QStringLiteral("<a href=\"") + target + QStringLiteral("\">") + image +
                         QStringLiteral("</a></td></tr></table>");
        lines << QStringLiteral("</td>");
    }
    if (!NextPicture.isEmpty())
        lines << (FCurrentIndex == Count() - 1 && !NextEndPicture.isEmpty()
                      ? plain(NextEndPicture)
                      : arrow(QStringLiteral("$next"), NextPicture));
    lines << QStringLiteral("</tr></table>");
    if (Center)
        lines << QStringLiteral("</center>");
    BeginHtmlPage(lines, QStringLiteral("Link=FFFFFF leftMargin=%1 topMargin=%2 rigthMargin=%3")
                             .arg(LeftMargin)
                             .arg(TopMargin)
                             .arg(RightMargin));
    EndHtmlPage(lines);
    return lines;
}
