/*
 * Finds names and symbolic links that lead out of a course, and buttons and windows that would go
 * round without end. Leaves judges the text of a name alone, while LinksLeaving walks the folder
 * on disk. The two loop searches share one path: Commands splits an action string, Clicked keeps
 * the buttons it clicks, and Reached adds the actions of those buttons in turn. Nothing is kept
 * between calls, and both loop searches sort their keys, because a QHash has no fixed order and
 * the findings should not change places between runs.
 */
#include "tools/uCourseEscapes.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>

namespace escapes {

namespace {

// The commands of a command string: the lower-case name and the non-empty arguments.
struct TCommand {
    QString Name;
    QStringList Args;
};

// Commands are parted by "//" and fields by "*": "Form_Show* a.txt//x" gives form_show with
// "a.txt", then x with no arguments. Empty fields vanish, so later arguments move up.
std::vector<TCommand> Commands(const QString& text) {
    std::vector<TCommand> out;
    for (const QString& one : text.split(QStringLiteral("//"), Qt::SkipEmptyParts)) {
        QStringList f = one.split(u'*', Qt::SkipEmptyParts);
        // A piece starting with "*" has no name. Without this test the split, which skips empty
        // fields, would take its first argument for the command.
        if (one.startsWith(u'*') || f.isEmpty())
            continue;
        TCommand c{f.takeFirst().trimmed().toLower(), {}};
        for (const QString& a : f)
            c.Args << a.trimmed();
        out.push_back(std::move(c));
    }
    return out;
}

bool isClick(const QString& name) {
    return name == u"click_but" || name == u"click_spbut";
}

bool isButton(const QString& type) {
    return type == u"button" || type == u"sp_button";
}

// The buttons an action clicks, of the kind the command clicks.
QStringList Clicked(const RWindow& w, const QString& action) {
    QStringList out;
    for (const TCommand& c : Commands(action)) {
        if (!isClick(c.Name) || c.Args.isEmpty())
            continue;
        const QString target = c.Args[0].toLower();
        // Only buttons present in Controls pass, so the callers can look a result up there without
        // testing again.
        const auto it = w.Controls.find(target);
        if (it != w.Controls.end() && isButton(it->Type))
            out << target;
    }
    return out;
}

// Every action run when `action` runs in `w`: itself and those of the buttons it clicks,
// each once.
QStringList Reached(const RWindow& w, const QString& action) {
    QStringList actions{action};
    QSet<QString> seen;
    QStringList todo = Clicked(w, action);
    // Buttons that click one another would keep this queue filled for ever; the seen set ends it.
    while (!todo.isEmpty()) {
        const QString b = todo.takeFirst();
        if (seen.contains(b))
            continue;
        seen.insert(b);
        actions << w.Controls[b].Action;
        todo << Clicked(w, w.Controls[b].Action);
    }
    return actions;
}

} // namespace

QString Leaves(const QString& name, const QString& base) {
    QString n = name.trimmed();
    if (n.isEmpty())
        return {};
    if (n.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        return QStringLiteral("адрес file: называет файл компьютера");
    n.replace(u'/', u'\\');
    // Slashes are already turned to backslashes here, so "c:/x" and "//host/x" are caught too.
    if ((n.size() > 1 && n[1] == u':') || n.startsWith(QLatin1String("\\\\")))
        return QStringLiteral("полный путь называет файл вне курса");
    // Base "a\b" gives depth 2, so "..\..\x" comes down to 0 and stays inside, while a third ".."
    // gives -1. The test is made at each step: from the top, "..\a\x" is reported although later
    // parts raise the depth again.
    int depth = int(base.split(u'\\', Qt::SkipEmptyParts).size());
    if (n.startsWith(u'\\'))
        depth = 0;
    for (const QString& p : n.split(u'\\', Qt::SkipEmptyParts)) {
        if (p == u"..") {
            if (--depth < 0)
                return QStringLiteral("«..\\» выводит из папки курса");
        } else if (p != u".") {
            ++depth;
        }
    }
    return {};
}

std::vector<RFinding> LinksLeaving(const QString& nativeFolder) {
    std::vector<RFinding> out;
    // Resolved, because the link targets below are compared in resolved form; empty when the
    // folder does not exist.
    const QString root = QFileInfo(nativeFolder).canonicalFilePath();
    if (root.isEmpty())
        return out;
    const QDir top(root);
    // QDir::System makes the walk list links whose target is missing. Links to folders are listed
    // but not entered.
    QDirIterator it(root, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString native = it.next();
        const QFileInfo fi(native);
        if (!fi.isSymLink())
            continue;
        const QString target = fi.canonicalFilePath(); // "" for a link that leads nowhere
        // The added slash keeps a neighbour such as "/c/course2" from passing as part of
        // "/c/course".
        if (!target.isEmpty() && (target == root || target.startsWith(root + u'/')))
            continue;
        QString name = top.relativeFilePath(native);
        name.replace(u'/', u'\\');
        out.push_back(
            {name, 0,
             target.isEmpty()
                 ? QStringLiteral("символическая ссылка никуда не ведёт (%1)")
                       .arg(fi.symLinkTarget())
                 : QStringLiteral("символическая ссылка ведёт из курса, в %1").arg(target)});
    }
    return out;
}

std::vector<RFinding> ClickLoops(const RWindow& w) {
    std::vector<RFinding> out;
    QStringList names = w.Controls.keys();
    names.sort();
    for (const QString& b : names) {
        const RControl& c = w.Controls[b];
        if (!isButton(c.Type))
            continue;
        // Does a click of b come back to b?
        QSet<QString> seen;
        QStringList todo = Clicked(w, c.Action);
        bool loops = false;
        // The queue starts with what b clicks, not with b, so meeting b means a way back. A button
        // that merely leads into a loop of others is not reported; seen runs its queue dry.
        while (!todo.isEmpty() && !loops) {
            const QString next = todo.takeFirst();
            loops = next == b;
            if (seen.contains(next))
                continue;
            seen.insert(next);
            todo << Clicked(w, w.Controls[next].Action);
        }
        if (loops)
            out.push_back({w.Shown, c.Line,
                           QStringLiteral("[%1]: нажатие нажимает её же снова, без конца "
                                          "(проигрыватель его прервёт)")
                               .arg(b)});
    }
    return out;
}

std::vector<RFinding> OpeningLoops(const QHash<QString, RWindow>& windows,
                                   QString (*resolve)(const QString& name)) {
    // What each window's building opens.
    QHash<QString, QStringList> opens;
    // Targets are lower-cased to match the keys of windows. One that names no known window simply
    // has nothing to open in the search below.
    for (auto it = windows.begin(); it != windows.end(); ++it)
        for (const QString& action : Reached(*it, it->FormAction))
            for (const TCommand& c : Commands(action))
                if (c.Name == u"form_show" && !c.Args.isEmpty())
                    if (const QString target = resolve(c.Args[0]).toLower(); !target.isEmpty())
                        opens[it.key()] << target;
    std::vector<RFinding> out;
    QStringList keys = windows.keys();
    keys.sort();
    for (const QString& w : keys) {
        QStringList path{w};
        QSet<QString> seen;
        QStringList todo = opens.value(w);
        // The window that first led to each one. The search goes breadth first and the first entry
        // stays, so the reported chain is a shortest one.
        QHash<QString, QString> from;
        for (const QString& t : todo)
            from.insert(t, w);
        bool loops = false;
        while (!todo.isEmpty() && !loops) {
            const QString next = todo.takeFirst();
            if (next == w) {
                loops = true;
                break;
            }
            if (seen.contains(next))
                continue;
            seen.insert(next);
            for (const QString& t : opens.value(next)) {
                todo << t;
                if (!from.contains(t))
                    from.insert(t, next);
            }
        }
        if (!loops)
            continue;
        QStringList chain{windows[w].Shown};
        // Walks back from w, inserting after the first name to get forward order: if a opens b, b
        // opens c and c opens a, the steps are c, then b, and the chain reads a -> b -> c -> a. It
        // is cut at 20 names before the closing one.
        for (QString at = from.value(w); !at.isEmpty() && at != w && chain.size() < 20;
             at = from.value(at))
            chain.insert(1, windows.contains(at) ? windows[at].Shown : at);
        chain << windows[w].Shown;
        out.push_back({windows[w].Shown, windows[w].FormLine,
                       QStringLiteral("окно открывает само себя, пока строится (%1); "
                                      "проигрыватель откажет внутреннему form_show")
                           .arg(chain.join(QStringLiteral(" -> ")))});
    }
    return out;
}

} // namespace escapes
