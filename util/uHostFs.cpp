#include "util/uHostFs.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

namespace hostfs {

namespace {

enum class Want { Any, File, Folder };

bool hasDrive(const QString& p) {
    return p.size() >= 2 && p[1] == u':' && p[0].isLetter();
}

bool matches(const QFileInfo& fi, Want want) {
    switch (want) {
    case Want::File:
        return fi.isFile();
    case Want::Folder:
        return fi.isDir();
    default:
        return fi.exists();
    }
}

#ifndef Q_OS_WIN
// Folder listings by folded name, kept while the folder's modification time stays the
// same, so that a page with many pictures in another letter case lists its folder once.
class ListingCache {
public:
    // The entries of `folder` whose names fold like `name`, in name order; `fresh` lists
    // the folder again whatever its time says (times may be as coarse as two seconds).
    QStringList candidates(const QString& folder, const QString& name, bool fresh) {
        const QFileInfo info(folder);
        const QDateTime stamp = info.lastModified();
        const QString key = info.absoluteFilePath();
        QMutexLocker lock(&mutex);
        auto it = cache.find(key);
        if (fresh || it == cache.end() || it->stamp != stamp) {
            if (cache.size() >= kMaxFolders)
                cache.clear();
            Listing l;
            l.stamp = stamp;
            const QStringList names = QDir(folder).entryList(
                QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
            for (const QString& n : names)
                l.byFolded[n.toCaseFolded()] << n;
            it = cache.insert(key, std::move(l));
        }
        return it->byFolded.value(name.toCaseFolded());
    }

private:
    struct Listing {
        QDateTime stamp;
        QHash<QString, QStringList> byFolded;
    };
    static constexpr qsizetype kMaxFolders = 256;
    QMutex mutex;
    QHash<QString, Listing> cache;
};

ListingCache& listings() {
    static ListingCache c;
    return c;
}

// Walks the native path one folder at a time; a part that does not exist as written is
// matched without regard to case among the folder's entries (in name order, so the choice
// is stable when several differ only in case).
QString lookupFolded(const QString& native, Want want) {
    const bool absolute = native.startsWith(u'/');
    const QStringList parts = native.split(u'/', Qt::SkipEmptyParts);
    QString cur = absolute ? QStringLiteral("/") : QString();
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        const bool last = i + 1 == parts.size();
        auto join = [&](const QString& name) {
            if (cur.isEmpty())
                return name;
            return cur.endsWith(u'/') ? cur + name : cur + u'/' + name;
        };
        const QString exact = join(part);
        const QFileInfo exactInfo(exact);
        if (part == u"." || part == u".." ||
            (last ? matches(exactInfo, want) : exactInfo.isDir())) {
            cur = exact;
            continue;
        }
        const QString base = cur.isEmpty() ? QStringLiteral(".") : cur;
        QString found;
        for (bool fresh : {false, true}) {
            for (const QString& name : listings().candidates(base, part, fresh)) {
                const QFileInfo fi(join(name));
                if (last ? matches(fi, want) : fi.isDir()) {
                    found = name;
                    break;
                }
            }
            if (!found.isEmpty())
                break;
        }
        if (found.isEmpty())
            return {};
        cur = join(found);
    }
    if (cur.isEmpty())
        return {};
    return matches(QFileInfo(cur), want) ? cur : QString();
}
#endif

QString resolve(const QString& winPath, Want want) {
    if (winPath.isEmpty())
        return {};
    const QString native = toNative(winPath);
#ifdef Q_OS_WIN
    return matches(QFileInfo(native), want) ? native : QString();
#else
    if (matches(QFileInfo(native), want))
        return native;
    return lookupFolded(native, want);
#endif
}

} // namespace

QString toNative(const QString& winPath) {
#ifdef Q_OS_WIN
    return winPath;
#else
    QString p = winPath;
    if (hasDrive(p)) {
        p.remove(0, 2);
        if (!p.startsWith(u'\\') && !p.startsWith(u'/'))
            p.prepend(u'/');
    }
    p.replace(u'\\', u'/');
    return p;
#endif
}

QString fromNative(const QString& nativePath) {
#ifdef Q_OS_WIN
    return QDir::toNativeSeparators(nativePath);
#else
    QString p = nativePath;
    p.replace(u'/', u'\\');
    if (nativePath.startsWith(u'/'))
        p.prepend(QStringLiteral("C:"));
    return p;
#endif
}

QString resolveExisting(const QString& winPath) {
    return resolve(winPath, Want::Any);
}

bool fileExists(const QString& winPath) {
    return !resolve(winPath, Want::File).isEmpty();
}

bool folderExists(const QString& winPath) {
    return !resolve(winPath, Want::Folder).isEmpty();
}

bool readWholeFile(const QString& winPath, QByteArray& out) {
    const QString native = resolve(winPath, Want::File);
    if (native.isEmpty())
        return false;
    QFile f(native);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QByteArray data = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return false;
    out = std::move(data);
    return true;
}

} // namespace hostfs
