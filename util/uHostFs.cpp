#include "util/uHostFs.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

#ifndef Q_OS_WIN
#include <algorithm>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#endif

namespace hostfs {

namespace {

enum class Want { Any, File, Folder };
enum class Kind { None, File, Folder, Link, Other };

bool hasDrive(const QString& p) {
    return p.size() >= 2 && p[1] == u':' && p[0].isLetter();
}

#ifdef Q_OS_WIN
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
#endif

#ifndef Q_OS_WIN
// What identifies one state of a folder. Times alone can be as coarse as two seconds, so
// the inode and size come too, and a listing taken soon after its folder changed is never
// trusted (see Listing::Settled).
struct Stamp {
    dev_t Dev = 0;
    ino_t Ino = 0;
    off_t Size = 0;
    struct timespec MTime {};
    struct timespec CTime {};
    bool operator==(const Stamp& o) const {
        return Dev == o.Dev && Ino == o.Ino && Size == o.Size && MTime.tv_sec == o.MTime.tv_sec &&
               MTime.tv_nsec == o.MTime.tv_nsec && CTime.tv_sec == o.CTime.tv_sec &&
               CTime.tv_nsec == o.CTime.tv_nsec;
    }
};

bool stampOf(const struct stat& st, Stamp& out) {
    if (!S_ISDIR(st.st_mode))
        return false;
    out.Dev = st.st_dev;
    out.Ino = st.st_ino;
    out.Size = st.st_size;
    out.MTime = st.st_mtim;
    out.CTime = st.st_ctim;
    return true;
}

bool statFolder(const QByteArray& path, Stamp& out) {
    struct stat st;
    return ::stat(path.isEmpty() ? "." : path.constData(), &st) == 0 && stampOf(st, out);
}

bool statFd(int fd, Stamp& out) {
    struct stat st;
    return ::fstat(fd, &st) == 0 && stampOf(st, out);
}

// The first second in which a listing of the folder at `at` is kept.
qint64 settlesAt(const Stamp& at) {
    return qint64(std::max(at.MTime.tv_sec, at.CTime.tv_sec)) + 3;
}

bool settled(const Stamp& at, const struct timespec& now) {
    return settlesAt(at) <= qint64(now.tv_sec);
}

// What a path is on the disk now (following links).
Kind kindNow(const QByteArray& path) {
    struct stat st;
    if (::stat(path.constData(), &st) != 0)
        return Kind::None;
    return S_ISDIR(st.st_mode) ? Kind::Folder : S_ISREG(st.st_mode) ? Kind::File : Kind::Other;
}

// One reading of a folder. Kinds come from the listing itself; a link's target can change
// without its folder changing, so links are looked at again on every use.
struct Listing {
    struct Entry {
        QString Name;
        Kind What; // Kind::Link: ask the disk
    };
    Stamp At;
    // Taken two seconds or more after the folder last changed: a change after the reading
    // is bound to give the folder another time, even where times have two-second steps.
    bool Settled = false;
    std::vector<Entry> Entries;                // name order
    QHash<QString, qsizetype> Exact;           // name -> entry
    QHash<QString, QList<qsizetype>> ByFolded; // folded name -> entries, in name order
    bool HasLinks = false;
};
using ListingPtr = std::shared_ptr<const Listing>;

ListingPtr readListing(const QByteArray& path, const Stamp& at) {
    auto l = std::make_shared<Listing>();
    l->At = at;
    struct timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    l->Settled = settled(at, now);
    DIR* d = ::opendir(path.isEmpty() ? "." : path.constData());
    if (!d)
        return nullptr;
    while (const dirent* e = ::readdir(d)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0)
            continue;
        Kind k = Kind::Other;
        unsigned char type = e->d_type;
        if (type == DT_UNKNOWN) {
            struct stat st;
            if (::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0)
                type = S_ISDIR(st.st_mode)   ? DT_DIR
                       : S_ISREG(st.st_mode) ? DT_REG
                       : S_ISLNK(st.st_mode) ? DT_LNK
                                             : DT_UNKNOWN;
        }
        if (type == DT_DIR)
            k = Kind::Folder;
        else if (type == DT_REG)
            k = Kind::File;
        else if (type == DT_LNK)
            k = Kind::Link;
        l->HasLinks = l->HasLinks || k == Kind::Link;
        l->Entries.push_back({QFile::decodeName(e->d_name), k});
    }
    ::closedir(d);
    std::sort(l->Entries.begin(), l->Entries.end(),
              [](const Listing::Entry& a, const Listing::Entry& b) { return a.Name < b.Name; });
    l->Exact.reserve(qsizetype(l->Entries.size()));
    for (qsizetype i = 0; i < qsizetype(l->Entries.size()); ++i) {
        l->Exact.insert(l->Entries[size_t(i)].Name, i);
        l->ByFolded[l->Entries[size_t(i)].Name.toCaseFolded()] << i;
    }
    return l;
}

QByteArray joinBytes(const QByteArray& folder, const QString& name) {
    QByteArray p = folder;
    if (!p.isEmpty() && !p.endsWith('/'))
        p += '/';
    return p + QFile::encodeName(name);
}

bool fits(Kind k, Want want) {
    switch (want) {
    case Want::File:
        return k == Kind::File;
    case Want::Folder:
        return k == Kind::Folder;
    default:
        return k != Kind::None;
    }
}

// `name` in the folder read as `l`: the exact spelling when it is what is wanted, else the
// first entry in name order that folds alike and is; "" when none.
QString pick(const Listing& l, const QByteArray& folder, const QString& name, Want want) {
    auto kindOf = [&](qsizetype i) {
        const Listing::Entry& e = l.Entries[size_t(i)];
        return e.What == Kind::Link ? kindNow(joinBytes(folder, e.Name)) : e.What;
    };
    const auto exact = l.Exact.constFind(name);
    if (exact != l.Exact.cend() && fits(kindOf(*exact), want))
        return name;
    const auto folded = l.ByFolded.constFind(name.toCaseFolded());
    if (folded == l.ByFolded.cend())
        return {};
    for (qsizetype i : *folded)
        if (fits(kindOf(i), want))
            return l.Entries[size_t(i)].Name;
    return {};
}

// A folder reached from a path in another letter case, and what keeps that answer right:
// `Top`, the folder as written above the first part in another case, checked by its path
// (whatever is there is the right one), and every folder below it down to `Real`, checked
// through a descriptor opened when it was found. While `Top` is unchanged its entries
// are the same, so each descriptor still names the folder at its place, and so on down;
// one check by path and a cheap one per folder below.
struct FolderHit {
    QByteArray Real;
    QByteArray Top;
    Stamp TopAt;
    std::vector<std::pair<int, Stamp>> Chain; // Real last
    mutable ListingPtr Listed;                // of Real, guarded by the cache's lock
    FolderHit() = default;
    FolderHit(const FolderHit&) = delete;
    FolderHit& operator=(const FolderHit&) = delete;
    ~FolderHit() {
        for (const auto& link : Chain)
            ::close(link.first);
    }
};
using FolderHitPtr = std::shared_ptr<const FolderHit>;

// Folder listings and folders found in another letter case, kept while the folders stay
// as they were read, so a course named in any case costs about what its exact names do.
class LookupCache {
public:
    ListingPtr listing(const QByteArray& folder, const Stamp& at) {
        QMutexLocker lock(&mutex);
        auto it = listings.find(folder);
        if (it != listings.end() && (*it)->Settled && (*it)->At == at)
            return *it;
        lock.unlock();
        ListingPtr l = readListing(folder, at);
        if (!l)
            return nullptr;
        lock.relock();
        if (listings.size() >= kMaxFolders)
            listings.clear();
        listings.insert(folder, l);
        return l;
    }

    // The real folder for `asWritten` and its listing now, when an earlier lookup found it
    // and nothing it depended on has changed since.
    ListingPtr folder(const QString& asWritten, QByteArray& real) {
        QMutexLocker lock(&mutex);
        const auto it = folders.constFind(asWritten);
        if (it == folders.cend())
            return nullptr;
        const FolderHitPtr hit = *it;
        lock.unlock();
        Stamp now;
        bool same = statFolder(hit->Top, now) && now == hit->TopAt;
        for (auto link = hit->Chain.begin(); same && link != hit->Chain.end(); ++link)
            same = statFd(link->first, now) && now == link->second;
        if (!same) {
            lock.relock();
            if (folders.value(asWritten) == hit)
                folders.remove(asWritten);
            return nullptr;
        }
        real = hit->Real;
        lock.relock();
        ListingPtr l = hit->Listed;
        lock.unlock();
        if (!l || !l->Settled || !(l->At == now)) {
            l = listing(real, now);
            lock.relock();
            hit->Listed = l;
        }
        return l;
    }

    void remember(const QString& asWritten, std::unique_ptr<FolderHit> hit) {
        QMutexLocker lock(&mutex);
        if (folders.size() >= kMaxHits)
            folders.clear();
        folders.insert(asWritten, FolderHitPtr(std::move(hit)));
    }

private:
    static constexpr qsizetype kMaxFolders = 256;
    static constexpr qsizetype kMaxHits = 64; // each holds a few descriptors
    QMutex mutex;
    QHash<QByteArray, ListingPtr> listings;
    QHash<QString, FolderHitPtr> folders;
};

LookupCache& cache() {
    static LookupCache c;
    return c;
}

// `name` inside the real folder `folder` whose state is `at`, through its listing.
ListingPtr pickIn(const QByteArray& folder, const Stamp& at, const QString& name, Want want,
                  QString& found) {
    const ListingPtr l = cache().listing(folder, at);
    found = l ? pick(*l, folder, name, want) : QString();
    return l;
}

// Walks the native path one folder at a time; a part that does not exist as written is
// matched without regard to case among the folder's entries (in name order, so the choice
// is stable when several differ only in case). The folder it ends in is remembered when
// it took another case and every folder it depended on had settled.
bool lookupFolded(const QString& native, Want want, QString* path) {
    const bool absolute = native.startsWith(u'/');
    const QStringList parts = native.split(u'/', Qt::SkipEmptyParts);
    if (parts.isEmpty()) {
        if (!absolute || !fits(kindNow("/"), want))
            return false;
        if (path)
            *path = QStringLiteral("/");
        return true;
    }
    struct timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    QByteArray cur = absolute ? QByteArray("/") : QByteArray();
    auto hit = std::make_unique<FolderHit>();
    bool folded = false;
    bool cacheable = absolute && !native.endsWith(u'/');
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        const QString& part = parts[i];
        const QByteArray exact = joinBytes(cur, part);
        QByteArray next;
        if (part == u"." || part == u".." || kindNow(exact) == Kind::Folder) {
            next = exact;
        } else {
            Stamp at;
            if (!statFolder(cur, at))
                return false;
            QString found;
            const ListingPtr l = pickIn(cur, at, part, Want::Folder, found);
            if (!l || found.isEmpty())
                return false;
            // The listing that chose must be of the folder state that will be checked.
            cacheable = cacheable && l->Settled && !l->HasLinks &&
                        (!folded || (!hit->Chain.empty() && l->At == hit->Chain.back().second));
            if (!folded) {
                hit->Top = cur;
                hit->TopAt = at;
                folded = true;
            }
            next = joinBytes(cur, found);
        }
        cur = next;
        if (folded && cacheable) {
            const int fd = ::open(cur.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            Stamp at;
            if (fd < 0) {
                cacheable = false;
            } else {
                hit->Chain.emplace_back(fd, Stamp());
                cacheable = statFd(fd, at) && settled(at, now);
                hit->Chain.back().second = at;
            }
        }
    }
    if (folded && cacheable && settled(hit->TopAt, now)) {
        hit->Real = cur;
        cache().remember(native.left(native.lastIndexOf(u'/')), std::move(hit));
    }
    const QString& last = parts.last();
    const QByteArray exact = joinBytes(cur, last);
    if (last == u"." || last == u".." || fits(kindNow(exact), want)) {
        if (path)
            *path = QFile::decodeName(exact);
        return true;
    }
    Stamp at;
    QString found;
    if (!statFolder(cur, at) || !pickIn(cur, at, last, want, found) || found.isEmpty())
        return false;
    if (path)
        *path = QFile::decodeName(joinBytes(cur, found));
    return true;
}

// Whether the native path exists as wanted, and where (when `path` is given).
bool resolveNative(const QString& native, Want want, QString* path) {
    // A folder already found in another case: its path as written cannot exist, so no
    // exact try is spent on it.
    const qsizetype slash = native.lastIndexOf(u'/');
    if (slash > 0 && native.startsWith(u'/')) {
        const QString name = native.mid(slash + 1);
        QByteArray real;
        if (!name.isEmpty() && name != u"." && name != u"..") {
            if (const ListingPtr l = cache().folder(native.left(slash), real)) {
                const QString found = pick(*l, real, name, want);
                if (found.isEmpty())
                    return false;
                if (path)
                    *path = QFile::decodeName(joinBytes(real, found));
                return true;
            }
        }
    }
    if (fits(kindNow(QFile::encodeName(native)), want)) {
        if (path)
            *path = native;
        return true;
    }
    return lookupFolded(native, want, path);
}
#endif

bool resolve(const QString& winPath, Want want, QString* path = nullptr) {
    if (winPath.isEmpty())
        return false;
    const QString native = toNative(winPath);
#ifdef Q_OS_WIN
    if (!matches(QFileInfo(native), want))
        return false;
    if (path)
        *path = native;
    return true;
#else
    return resolveNative(native, want, path);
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

QString displayPath(const QString& path) {
    if (!hasDrive(path))
        return path;
    const QString found = resolveExisting(path);
    return found.isEmpty() ? toNative(path) : found;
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
    QString native;
    return resolve(winPath, Want::Any, &native) ? native : QString();
}

QString resolveFile(const QString& winPath) {
    QString native;
    return resolve(winPath, Want::File, &native) ? native : QString();
}

bool fileExists(const QString& winPath) {
    return resolve(winPath, Want::File);
}

bool folderExists(const QString& winPath) {
    return resolve(winPath, Want::Folder);
}

bool readNativeFile(const QString& native, QByteArray& out) {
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

bool readWholeFile(const QString& winPath, QByteArray& out) {
    return readNativeFile(resolveFile(winPath), out);
}

qint64 treeSettlesAt(const QString& native) {
#ifdef Q_OS_WIN
    Q_UNUSED(native);
    return 0;
#else
    Stamp at;
    if (!statFolder(QFile::encodeName(native), at))
        return 0;
    qint64 latest = settlesAt(at);
    QDirIterator it(native, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        if (statFolder(QFile::encodeName(it.next()), at))
            latest = std::max(latest, settlesAt(at));
    return latest;
#endif
}

} // namespace hostfs
