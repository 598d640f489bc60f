/*
 * Runs the coursepack command line: RunCoursePack picks the work by the first argument and returns
 * the exit status. create turns the files of a folder into entries with lower-case Windows-1251
 * names, and replaces the archive only when all of it has been written. list, extract and verify
 * begin with openArchive and build an index over the records, which tells the record that counts
 * from earlier ones of the same name. extract puts a name through unsafeReason before
 * TTargetFolder writes it, and goes on past entries that fail, counting them. Messages go to the
 * error stream and results to the output stream, both carried by Context.
 */
#include "tools/uCoursePack.h"

#include "archive/uPackFormat.h"
#include "archive/uScrambleKey.h"
#include "engine/skFormat.h"
#include "tools/uCourseCheck.h"
#include "tools/uResultsMerge.h"
#include "util/uCodePage.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <algorithm>
#include <map>

#ifndef _WIN32
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// For the commands written here, kFailed means that the work itself went wrong, and kUsage that
// the command line was refused before any file was touched.
constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

const char* const kUsageText =
    "usage: coursepack create <folder> <archive> [--scramble PATTERN]...\n"
    "       coursepack list <archive>\n"
    "       coursepack extract <archive> <folder>\n"
    "       coursepack verify <archive>\n"
    "       coursepack check [--format=json] <folder>|<archive>\n"
    "       coursepack commands | keys\n"
    "       coursepack results <log>|<folder>... --csv <out.csv>\n"
    "PATTERN chooses files to scramble (\"*.txt\", \"content/*.htm\"; several, or one\n"
    "comma-separated list). The scramble key is the setting archive/scramble_key.\n";

struct Context {
    QTextStream& out;
    QTextStream& err;
    // Returns kFailed so that a caller can print and leave in one statement; "return c.fail(...),
    // kUsage" prints the same way but leaves with the other status.
    int fail(const QString& what) {
        err << "coursepack: " << what << "\n";
        return kFailed;
    }
};

// --- create --------------------------------------------------------------------------

struct SourceFile {
    QByteArray Name;  // entry name as stored
    QString Relative; // "/"-separated, as on disk
    QString Native;
    bool Scramble = false;
};

// One wildcard of --scramble. OnPath is set when it contains a slash, and then the whole relative
// path is matched instead of the file name.
struct Pattern {
    QRegularExpression Re;
    bool OnPath;
};

// One text may hold several patterns: "*.txt, *.htm" gives two, with the spaces around them
// trimmed. The first bad one is printed and ends the parsing, so out may be partly filled when
// this returns false.
bool parsePatterns(const QStringList& texts, std::vector<Pattern>& out, Context& c) {
    for (const QString& text : texts)
        for (const QString& one : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QString p = one.trimmed();
            QRegularExpression re = QRegularExpression::fromWildcard(p, Qt::CaseInsensitive);
            if (!re.isValid()) {
                c.fail(QStringLiteral("bad pattern \"%1\"").arg(p));
                return false;
            }
            out.push_back({re, p.contains(QLatin1Char('/'))});
        }
    return true;
}

bool matches(const std::vector<Pattern>& patterns, const QString& relative) {
    const QString fileName = relative.section(QLatin1Char('/'), -1);
    for (const Pattern& p : patterns)
        if (p.Re.match(p.OnPath ? relative : fileName).hasMatch())
            return true;
    return false;
}

int create(const QStringList& args, Context& c) {
    QStringList positional;
    QStringList patternTexts;
    for (int i = 0; i < args.size(); ++i) {
        // Takes the next argument as the pattern whatever it looks like, even one that begins with
        // "--".
        if (args[i] == QLatin1String("--scramble")) {
            if (i + 1 >= args.size())
                return c.fail(QStringLiteral("--scramble needs a pattern")), kUsage;
            patternTexts << args[++i];
        } else if (args[i].startsWith(QLatin1String("--scramble="))) {
            // 11 is the length of "--scramble=".
            patternTexts << args[i].mid(11);
        } else if (args[i].startsWith(QLatin1String("--"))) {
            return c.fail(QStringLiteral("unknown option %1").arg(args[i])), kUsage;
        } else {
            positional << args[i];
        }
    }
    if (positional.size() != 2)
        return c.err << kUsageText, kUsage;
    std::vector<Pattern> patterns;
    if (!parsePatterns(patternTexts, patterns, c))
        return kUsage;

    const QString folder = positional[0];
    const QString archive = positional[1];
    if (!QFileInfo(folder).isDir())
        return c.fail(QStringLiteral("%1: no such folder").arg(folder));
    // Names are relative to the folder however it was written: the walk runs over its
    // absolute form, since a relative walk yields names that still begin with the folder.
    const QDir root(QFileInfo(folder).absoluteFilePath());
    // Made absolute so that it can be compared with the names of the walk, which are absolute too.
    const QString archiveAbs = QFileInfo(archive).absoluteFilePath();

    std::vector<SourceFile> files;
    QDirIterator it(root.absolutePath(), QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString native = it.next();
        if (QFileInfo(native).absoluteFilePath() == archiveAbs)
            continue; // a previous archive inside the folder is not part of the course
        SourceFile f;
        f.Native = native;
        f.Relative = root.relativeFilePath(native);
        QString winName = f.Relative;
        winName.replace(QLatin1Char('/'), QLatin1Char('\\'));
        const QByteArray encoded = cp1251::encode(winName);
        // A character that Windows-1251 lacks cannot survive the way there and back, so a
        // difference means that the stored name would not be the file's own.
        if (cp1251::decode(encoded) != winName)
            return c.fail(
                QStringLiteral("%1: file name cannot be written in Windows-1251").arg(f.Relative));
        // The player does not find names with upper-case letters (see the warning in verify).
        // Lower-casing can also make two names equal, which is checked after the sort.
        f.Name = cp1251::lower(encoded);
        if (f.Name.size() > packfmt::kMaxNameLength)
            return c.fail(QStringLiteral("%1: name longer than %2 bytes")
                              .arg(f.Relative)
                              .arg(packfmt::kMaxNameLength));
        f.Scramble = matches(patterns, f.Relative);
        files.push_back(std::move(f));
    }
    // Sorting puts equal names side by side, so comparing neighbours finds every duplicate. It
    // also makes the entry order independent of the order in which the disk lists files.
    std::sort(files.begin(), files.end(),
              [](const SourceFile& a, const SourceFile& b) { return a.Name < b.Name; });
    for (size_t i = 1; i < files.size(); ++i)
        if (files[i].Name == files[i - 1].Name)
            return c.fail(QStringLiteral("%1 and %2 differ only in letter case; the archive "
                                         "cannot hold both")
                              .arg(files[i - 1].Relative, files[i].Relative));

    // QSaveFile writes to a temporary file and puts it in place at commit, so the early returns
    // below leave an existing archive as it was. It is opened only now, after all names have been
    // checked.
    QSaveFile save(archive);
    if (!save.open(QIODevice::WriteOnly))
        return c.fail(QStringLiteral("%1: cannot write: %2").arg(archive, save.errorString()));
    packfmt::TPackWriter writer(save, scramble::CurrentKey());
    int scrambled = 0;
    for (const SourceFile& f : files) {
        QFile in(f.Native);
        if (!in.open(QIODevice::ReadOnly))
            return save.cancelWriting(),
                   c.fail(QStringLiteral("%1: cannot read: %2").arg(f.Relative, in.errorString()));
        const QByteArray data = in.readAll();
        // readAll returns whatever it got before an error, so without this test a file cut short
        // would be packed as if it were whole.
        if (in.error() != QFileDevice::NoError)
            return save.cancelWriting(),
                   c.fail(QStringLiteral("%1: cannot read: %2").arg(f.Relative, in.errorString()));
        if (!writer.AddEntry(f.Name, data, f.Scramble ? packfmt::kFlagScrambled : 0))
            return save.cancelWriting(),
                   c.fail(QStringLiteral("%1: %2").arg(f.Relative, writer.ErrorString()));
        scrambled += f.Scramble;
    }
    // Finish has to come before commit, and the short circuit skips the commit when Finish fails.
    // The writer's own message is preferred; if it has none, the trouble was in saving.
    if (!writer.Finish() || !save.commit())
        return c.fail(QStringLiteral("%1: %2").arg(
            archive, writer.ErrorString().isEmpty() ? save.errorString() : writer.ErrorString()));
    c.out << archive << ": " << files.size() << " entries, " << scrambled << " scrambled\n";
    return kOk;
}

// --- reading -------------------------------------------------------------------------

struct Opened {
    // Stays open after the directory is read, because extract and verify read the entry data
    // through it later.
    packfmt::TArchiveFile File;
    packfmt::TDirectory Dir;
};

// Opens and reads the directory; on failure prints why and returns false.
bool openArchive(const QString& path, Opened& a, Context& c) {
    if (!QFileInfo(path).isFile()) {
        c.fail(QStringLiteral("%1: no such archive file").arg(path));
        return false;
    }
    if (!a.File.Open(path)) {
        c.fail(QStringLiteral("%1: cannot open").arg(path));
        return false;
    }
    int64_t where = 0;
    const packfmt::Status s = packfmt::ReadDirectory(a.File, a.Dir, &where);
    // Empty counts as success like Ok, so a caller goes on to its own loop over the records
    // instead of reporting damage.
    if (s != packfmt::Status::Ok && s != packfmt::Status::Empty) {
        c.fail(QStringLiteral("%1: damaged archive: %2").arg(path, packfmt::Describe(s, where)));
        return false;
    }
    return true;
}

// Control characters are shown as \xNN, so that no name can break or forge a line of a
// listing or a report.
QString displayName(const QByteArray& name) {
    const QString text = cp1251::decode(name);
    QString shown;
    shown.reserve(text.size());
    // A line feed in a name comes out as \x0a, with two digits even for small codes. The result is
    // for showing only: the name checks in extract use the decoded name, where the control
    // characters can still be seen.
    for (const QChar ch : text) {
        if (ch.category() == QChar::Other_Control)
            shown += QStringLiteral("\\x%1").arg(ch.unicode(), 2, 16, QLatin1Char('0'));
        else
            shown += ch;
    }
    return shown;
}

// Prints every record in stored order, damaged ones included, and only then fails if some reach
// past the end of the file. Hidden records are marked but do not change the status.
int list(const QStringList& args, Context& c) {
    if (args.size() != 1)
        return c.err << kUsageText, kUsage;
    Opened a;
    if (!openArchive(args[0], a, c))
        return kFailed;
    packfmt::TPackIndex index;
    index.Build(a.Dir.Records);
    int outside = 0;
    for (size_t i = 0; i < a.Dir.Records.size(); ++i) {
        const TData& r = a.Dir.Records[i];
        const bool inFile = packfmt::EntryInFile(r, a.Dir.FileSize);
        // Find gives the position of the one record that the index answers with for this name; a
        // record at another position is hidden by it.
        const bool shadowed = index.Find(r.Name) != int(i);
        outside += !inFile;
        // A QTextStream keeps its field width until it is changed, hence the resets to 0 after
        // each number; otherwise the marks and the name would be padded as well. A scrambled entry
        // that is neither hidden nor damaged shows as "S--".
        c.out << qSetFieldWidth(10) << Qt::right << r.Size << qSetFieldWidth(0) << ' '
              << qSetFieldWidth(10) << r.Offset << qSetFieldWidth(0) << ' '
              << (r.Flags == packfmt::kFlagScrambled ? 'S' : '-') << (shadowed ? 'H' : '-')
              << (inFile ? '-' : '!') << ' ' << displayName(r.Name) << '\n';
    }
    if (outside > 0)
        return c.fail(QStringLiteral("%1: damaged archive: %2 entries reach past the end of "
                                     "the file (marked !)")
                          .arg(args[0])
                          .arg(outside));
    return kOk;
}

// Names Windows opens as devices whatever the folder, with or without an extension.
bool isDeviceName(const QString& part) {
    static const QStringList devices = {
        QStringLiteral("con"), QStringLiteral("prn"),    QStringLiteral("aux"),
        QStringLiteral("nul"), QStringLiteral("conin$"), QStringLiteral("conout$"),
    };
    // Windows compares the part before the first dot, spaces at its end dropped.
    QString stem = part.section(QLatin1Char('.'), 0, 0).toLower();
    // "NUL.txt" is compared as "nul", and "con .log" first gives "con " and then "con".
    while (stem.endsWith(QLatin1Char(' ')))
        stem.chop(1);
    if (devices.contains(stem))
        return true;
    // Exactly four characters, com or lpt and a digit: "com1" and "lpt0" are refused, while
    // "com10" is an ordinary name.
    return stem.size() == 4 &&
           (stem.startsWith(QLatin1String("com")) || stem.startsWith(QLatin1String("lpt"))) &&
           stem[3] >= QLatin1Char('0') && stem[3] <= QLatin1Char('9');
}

// Splits an entry name into path parts that are safe to write here and on Windows; returns
// why not otherwise. The checks hold on every system, since an archive made or unpacked
// here is used on Windows too.
QString unsafeReason(const QString& name, QStringList& parts) {
    // "content\a.htm" gives two parts. A leading, doubled or trailing backslash gives an empty
    // part and is refused, and so is an empty name, which splits into one empty part. An accepted
    // name therefore has at least one part, which TTargetFolder::Write relies on when it takes the
    // last one. The parts are filled in on refusal too and must not be used then.
    parts = name.split(QLatin1Char('\\'));
    for (const QString& p : parts) {
        if (p.isEmpty())
            return QStringLiteral("empty part");
        for (const QChar ch : p)
            if (ch.category() == QChar::Other_Control)
                return QStringLiteral("control character");
        if (p == QLatin1String(".") || p == QLatin1String(".."))
            return QStringLiteral("\".\" or \"..\"");
        // A slash would split the part again on disk, and on Windows a colon can name a drive or a
        // stream of a file.
        if (p.contains(QLatin1Char('/')) || p.contains(QLatin1Char(':')))
            return QStringLiteral("\"/\" or \":\"");
        // Windows drops them, so "..." and ".. " would be "..".
        if (p.endsWith(QLatin1Char('.')) || p.endsWith(QLatin1Char(' ')))
            return QStringLiteral("ends with a dot or a space");
        if (isDeviceName(p))
            return QStringLiteral("Windows device name");
    }
    return QString();
}

// The folder being extracted into. Nothing is written through a symbolic link found inside
// it (the tool itself makes none): each folder on the way is opened without following a
// link, and a file is written under a fresh name and then renamed over the old one, which
// must be a regular file. The folder named on the command line is the user's own choice and
// may itself be a link.
class TTargetFolder {
public:
    // Not copyable: two copies would hold the same descriptors, and both destructors would close
    // them.
    TTargetFolder(const TTargetFolder&) = delete;
    TTargetFolder& operator=(const TTargetFolder&) = delete;
    TTargetFolder() = default;
#ifdef _WIN32
    // No descriptor-relative calls here: each part is checked by path just before use, which
    // leaves a window in which a link could be put in place.
    bool Open(const QString& path, QString& error) {
        root = path;
        if (!QDir().mkpath(root))
            return error = QStringLiteral("%1: cannot create the folder").arg(root), false;
        return true;
    }

    // Expects parts from an accepted name, so that there is a last one to write. The folders
    // before it are checked and made one at a time from the root down.
    bool Write(const QStringList& parts, const QByteArray& data, QString& error) {
        QString path = root;
        for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
            const QString parent = path;
            path += QLatin1Char('/') + parts[i];
            const QFileInfo fi(path);
            // Asked before exists(), which follows links: a link to a missing target would look
            // absent there. Qt does not count a junction as a symbolic link, so it needs its own
            // question.
            if (fi.isSymbolicLink() || fi.isJunction())
                return error = linkError(path), false;
            if (!fi.exists()) {
                if (!QDir(parent).mkdir(parts[i]))
                    return error = QStringLiteral("%1: cannot create the folder").arg(path), false;
            } else if (!fi.isDir()) {
                return error = QStringLiteral("%1 is not a folder").arg(path), false;
            }
        }
        path += QLatin1Char('/') + parts.last();
        const QFileInfo fi(path);
        if (fi.isSymbolicLink() || fi.isJunction())
            return error = linkError(path), false;
        if (fi.exists() && !fi.isFile())
            return error = QStringLiteral("%1 is not a regular file, not replaced").arg(path),
                   false;
        // The data goes to a temporary file that takes the place of the old one at commit, so a
        // short write or a failed commit leaves the old content.
        QSaveFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size() || !f.commit())
            return error = QStringLiteral("%1: cannot write: %2").arg(path, f.errorString()), false;
        return true;
    }

private:
    QString root;
#else
    ~TTargetFolder() {
        // The descriptors in folders belong to this object, and so does rootFd, which is held
        // apart from them and stays -1 if Open did not get that far.
        for (const auto& [path, fd] : folders)
            ::close(fd);
        if (rootFd >= 0)
            ::close(rootFd);
    }

    bool Open(const QString& path, QString& error) {
        root = path;
        if (!QDir().mkpath(root))
            return error = QStringLiteral("%1: cannot create the folder").arg(root), false;
        // O_DIRECTORY refuses anything but a folder. Folder adds O_NOFOLLOW for the parts below,
        // but here it would refuse a target folder that is itself a link.
        rootFd = ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (rootFd < 0)
            return error = QStringLiteral("%1: cannot open the folder: %2")
                               .arg(root, qt_error_string(errno)),
                   false;
        return true;
    }

    // Each file is created under its own name with O_EXCL, which no link can stand in for;
    // an old file of that name is unlinked first, so its content (and that of any other
    // name for it) is never written into. No temporary name and rename per file: an
    // extraction that fails half-way is simply run again.
    bool Write(const QStringList& parts, const QByteArray& data, QString& error) {
        QString path;
        int dir = -1;
        // The descriptor in dir is borrowed from folders or rootFd and must not be closed here,
        // since later files use it again.
        if (!Folder(parts, path, dir, error))
            return false;
        path += QLatin1Char('/') + parts.last();
        const QByteArray name = QFile::encodeName(parts.last());
        int fd = -1;
        // With an old file in place, the first openat fails with EEXIST, the file is unlinked, and
        // the second one creates the new file. The third try covers a name that comes back in
        // between; the bound keeps the loop from running on if that goes on happening.
        for (int attempt = 0; fd < 0 && attempt < 3; ++attempt) {
            fd = ::openat(dir, name.constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            // An error other than EEXIST is not cured by unlinking, so the loop ends and errno is
            // still there for the message below.
            if (fd >= 0 || errno != EEXIST)
                break;
            struct stat st;
            // Looks at the entry itself. Following a link here would let one that points to a
            // regular file pass the S_ISREG test.
            if (::fstatat(dir, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue; // gone meanwhile: try again
            if (S_ISLNK(st.st_mode))
                return error = linkError(path), false;
            if (!S_ISREG(st.st_mode))
                return error = QStringLiteral("%1 is not a regular file, not replaced").arg(path),
                       false;
            // ENOENT is fine: the old file has gone by itself, and the next try can create the
            // name.
            if (::unlinkat(dir, name.constData(), 0) != 0 && errno != ENOENT)
                break;
        }
        if (fd < 0)
            return error = QStringLiteral("%1: cannot write: %2").arg(path, qt_error_string(errno)),
                   false;
        int err = 0;
        // write may take fewer bytes than it was given, so the rest is offered again from done on;
        // a call interrupted by a signal (EINTR) is simply repeated. Empty data skips the loop and
        // leaves an empty file.
        for (qsizetype done = 0; done < data.size() && err == 0;) {
            const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
            if (n > 0)
                done += n;
            else if (n < 0 && errno != EINTR)
                err = errno;
        }
        // Some file systems report a failed write only at close. An error already noted is kept,
        // since it came first.
        if (::close(fd) != 0 && err == 0)
            err = errno;
        // The incomplete file is removed so that it cannot pass for an extracted one. The cause is
        // held in err because unlinkat may change errno.
        if (err != 0) {
            ::unlinkat(dir, name.constData(), 0);
            return error = QStringLiteral("%1: cannot write: %2").arg(path, qt_error_string(err)),
                   false;
        }
        return true;
    }

private:
    // The folder of `parts` (all but the last), created and opened once: every part opened
    // without following a link, and the descriptor kept for the files after.
    bool Folder(const QStringList& parts, QString& path, int& dir, QString& error) {
        dir = rootFd;
        path = root;
        // Grows by one part at a time. For a\b\x.txt the keys are "/a" and "/a/b"; the next file
        // in a\b finds both in folders and opens nothing. A name with a single part leaves the
        // loop unused and gets rootFd.
        QString key;
        for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
            path += QLatin1Char('/') + parts[i];
            key += QLatin1Char('/') + parts[i];
            const auto known = folders.find(key);
            if (known != folders.end()) {
                dir = known->second;
                continue;
            }
            const QByteArray part = QFile::encodeName(parts[i]);
            // EEXIST is the usual case on a second extraction. Whether the existing thing really
            // is a folder is settled by the openat that follows.
            if (::mkdirat(dir, part.constData(), 0777) != 0 && errno != EEXIST)
                return error = QStringLiteral("%1: cannot create the folder: %2")
                                   .arg(path, qt_error_string(errno)),
                       false;
            // Opened relative to the parent's descriptor rather than by the full path, so
            // exchanging a parent for a link meanwhile does not lead the walk elsewhere.
            const int next =
                ::openat(dir, part.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (next < 0)
                return error = whyNotOpened(dir, part, path, errno, QStringLiteral("a folder")),
                       false;
            // From here on the map owns the descriptor, and the destructor closes it. One stays
            // open for each distinct folder until then.
            folders.emplace(key, next);
            dir = next;
        }
        return true;
    }

    // Why `part` in `dir` could not be opened as a folder: a link names itself as such.
    static QString whyNotOpened(int dir, const QByteArray& part, const QString& path, int err,
                                const QString& wanted) {
        struct stat st;
        // The error code alone does not tell a link from a plain file, so the entry is looked at
        // again. The code comes in as err because this call may overwrite errno.
        if (::fstatat(dir, part.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
            if (S_ISLNK(st.st_mode))
                return linkError(path);
            if (!S_ISDIR(st.st_mode))
                return QStringLiteral("%1 is not %2").arg(path, wanted);
        }
        return QStringLiteral("%1: cannot open the folder: %2").arg(path, qt_error_string(err));
    }

    QString root;
    int rootFd = -1;
    std::map<QString, int> folders; // by the "/"-joined parts under root
#endif
    // Shared by both platform branches, so that a refused link reads the same on each.
    static QString linkError(const QString& path) {
        return QStringLiteral("%1 is a symbolic link, not followed").arg(path);
    }
};

int extract(const QStringList& args, Context& c) {
    if (args.size() != 2)
        return c.err << kUsageText, kUsage;
    Opened a;
    // Comes before the target is opened, so an archive that cannot be read does not leave a new
    // folder behind.
    if (!openArchive(args[0], a, c))
        return kFailed;
    const QString target = args[1];
    TTargetFolder folder;
    QString error;
    if (!folder.Open(target, error))
        return c.fail(error);
    packfmt::TPackIndex index;
    index.Build(a.Dir.Records);
    const uint8_t key = scramble::CurrentKey();
    // Counts the entries refused, unreadable or not written; hidden ones go into neither count. Of
    // 10 records with 1 hidden and 2 refused, 7 are written, 2 are reported as failed, and the
    // status is kFailed.
    int failed = 0;
    int written = 0;
    for (size_t i = 0; i < a.Dir.Records.size(); ++i) {
        const TData& r = a.Dir.Records[i];
        if (index.Find(r.Name) != int(i))
            continue; // a later record of this name is the one the player reads
        const QString shown = displayName(r.Name);
        QStringList parts;
        // Works on the decoded name, not on shown, where control characters are already escaped
        // and would pass the check.
        const QString unsafe = unsafeReason(cp1251::decode(r.Name), parts);
        if (!unsafe.isEmpty()) {
            c.fail(QStringLiteral("entry \"%1\": unsafe name (%2), skipped").arg(shown, unsafe));
            ++failed;
            continue;
        }
        QByteArray data;
        // The data is read in full before anything is written, so an entry that cannot be read
        // leaves an older file of that name untouched.
        if (!packfmt::ReadEntry(a.File, r, key, data)) {
            c.fail(QStringLiteral("entry \"%1\": data reaches past the end of the file, skipped")
                       .arg(shown));
            ++failed;
            continue;
        }
        if (!folder.Write(parts, data, error)) {
            c.fail(QStringLiteral("entry \"%1\": %2, skipped").arg(shown, error));
            ++failed;
            continue;
        }
        ++written;
    }
    c.out << written << " files extracted to " << target << "\n";
    if (failed > 0)
        return c.fail(
            QStringLiteral("%1: %2 entries could not be extracted").arg(args[0]).arg(failed));
    return kOk;
}

// Unlike extract, tries every record, hidden ones included, and writes no files. Damage makes the
// status kFailed; hidden and never found entries are only warned about.
int verify(const QStringList& args, Context& c) {
    if (args.size() != 1)
        return c.err << kUsageText, kUsage;
    Opened a;
    if (!openArchive(args[0], a, c))
        return kFailed;
    const auto& records = a.Dir.Records;
    packfmt::TPackIndex index;
    index.Build(records);
    int outside = 0;
    int unreadable = 0;
    int shadowed = 0;
    int unfindable = 0;
    const uint8_t key = scramble::CurrentKey();
    for (size_t i = 0; i < records.size(); ++i) {
        const TData& r = records[i];
        const QString name = displayName(r.Name);
        // Such an entry is counted once, as outside, and skips the checks below, so it adds
        // nothing to the warning counts.
        if (!packfmt::EntryInFile(r, a.Dir.FileSize)) {
            c.err << "coursepack: entry \"" << name << "\": offset " << r.Offset << " and size "
                  << r.Size << " reach past the end of the file\n";
            ++outside;
            continue;
        }
        QByteArray data;
        // The data is thrown away; that it can be read is the whole test. An entry that fails
        // still goes on to the two warnings.
        if (!packfmt::ReadEntry(a.File, r, key, data)) {
            c.err << "coursepack: entry \"" << name << "\": cannot be read\n";
            ++unreadable;
        }
        if (index.Find(r.Name) != int(i)) {
            c.err << "coursepack: warning: entry \"" << name
                  << "\" is hidden by a later entry of the same name\n";
            ++shadowed;
        }
        // Archives made by create do not raise this, since it lower-cases names with the same
        // function.
        if (cp1251::lower(r.Name) != r.Name) {
            c.err << "coursepack: warning: entry \"" << name
                  << "\" has upper-case letters; the player never finds it\n";
            ++unfindable;
        }
    }
    // Warnings do not count here: 5 readable records with 1 hidden print "ok, 5 entries (1 hidden,
    // 0 never found)" and return kOk.
    if (outside + unreadable > 0)
        return c.fail(QStringLiteral("%1: damaged archive: %2 of %3 entries unreadable")
                          .arg(args[0])
                          .arg(outside + unreadable)
                          .arg(records.size()));
    c.out << args[0] << ": ok, " << records.size() << " entries";
    if (shadowed + unfindable > 0)
        c.out << " (" << shadowed << " hidden, " << unfindable << " never found)";
    c.out << "\n";
    return kOk;
}

} // namespace

int RunCoursePack(const QStringList& args, QTextStream& out, QTextStream& err) {
    Context c{out, err};
    // Asking for help is a success and prints to the output stream. A call with no arguments
    // prints the same text as an error and returns kUsage, so a script notices it.
    if (args.isEmpty() || args[0] == QLatin1String("-h") || args[0] == QLatin1String("--help")) {
        (args.isEmpty() ? err : out) << kUsageText;
        return args.isEmpty() ? kUsage : kOk;
    }
    const QString cmd = args[0];
    const QStringList rest = args.mid(1);
    if (cmd == QLatin1String("create"))
        return create(rest, c);
    if (cmd == QLatin1String("list"))
        return list(rest, c);
    if (cmd == QLatin1String("extract"))
        return extract(rest, c);
    if (cmd == QLatin1String("verify"))
        return verify(rest, c);
    if (cmd == QLatin1String("check")) {
        QStringList paths;
        TCheckFormat format = TCheckFormat::Text;
        // Options may stand before or after the path, and the last --format given wins. An unknown
        // option is refused rather than taken for a path.
        for (const QString& a : rest) {
            if (a == QLatin1String("--format=json"))
                format = TCheckFormat::Json;
            else if (a == QLatin1String("--format=text"))
                format = TCheckFormat::Text;
            else if (a.startsWith(QLatin1String("--")))
                return err << kUsageText, kUsage;
            else
                paths << a;
        }
        if (paths.size() != 1)
            return err << kUsageText, kUsage;
        // The checker's status is passed on as it is, so findings in a course reach the shell as
        // the exit status of coursepack.
        return CheckCourse(paths[0], out, err, format);
    }
    if (cmd == QLatin1String("commands") || cmd == QLatin1String("keys")) {
        // The command and key tables of the authoring guide, made from the format table.
        out << (cmd == QLatin1String("commands") ? format::CommandTableMarkdown()
                                                 : format::KeyTableMarkdown());
        return kOk;
    }
    // Parses its own arguments, --csv among them, so they are handed on unread.
    if (cmd == QLatin1String("results"))
        return RunResultsMerge(rest, out, err);
    // The kFailed that fail returns is dropped on purpose: an unknown command is a usage error.
    c.fail(QStringLiteral("unknown command \"%1\"").arg(cmd));
    err << kUsageText;
    return kUsage;
}
