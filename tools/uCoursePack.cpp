#include "tools/uCoursePack.h"

#include "archive/uPackFormat.h"
#include "archive/uScrambleKey.h"
#include "util/uCodePage.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <algorithm>

namespace {

constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

const char* const kUsageText =
    "usage: coursepack create <folder> <archive> [--scramble PATTERN]...\n"
    "       coursepack list <archive>\n"
    "       coursepack extract <archive> <folder>\n"
    "       coursepack verify <archive>\n"
    "PATTERN chooses files to scramble (\"*.txt\", \"content/*.htm\"; several, or one\n"
    "comma-separated list). The scramble key is the setting archive/scramble_key.\n";

struct Context {
    QTextStream& out;
    QTextStream& err;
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

struct Pattern {
    QRegularExpression Re;
    bool OnPath;
};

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
        if (args[i] == QLatin1String("--scramble")) {
            if (i + 1 >= args.size())
                return c.fail(QStringLiteral("--scramble needs a pattern")), kUsage;
            patternTexts << args[++i];
        } else if (args[i].startsWith(QLatin1String("--scramble="))) {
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
    const QDir root(folder);
    const QString archiveAbs = QFileInfo(archive).absoluteFilePath();

    std::vector<SourceFile> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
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
        if (cp1251::decode(encoded) != winName)
            return c.fail(
                QStringLiteral("%1: file name cannot be written in Windows-1251").arg(f.Relative));
        f.Name = cp1251::lower(encoded);
        if (f.Name.size() > packfmt::kMaxNameLength)
            return c.fail(QStringLiteral("%1: name longer than %2 bytes")
                              .arg(f.Relative)
                              .arg(packfmt::kMaxNameLength));
        f.Scramble = matches(patterns, f.Relative);
        files.push_back(std::move(f));
    }
    std::sort(files.begin(), files.end(),
              [](const SourceFile& a, const SourceFile& b) { return a.Name < b.Name; });
    for (size_t i = 1; i < files.size(); ++i)
        if (files[i].Name == files[i - 1].Name)
            return c.fail(QStringLiteral("%1 and %2 differ only in letter case; the archive "
                                         "cannot hold both")
                              .arg(files[i - 1].Relative, files[i].Relative));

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
        if (in.error() != QFileDevice::NoError)
            return save.cancelWriting(),
                   c.fail(QStringLiteral("%1: cannot read: %2").arg(f.Relative, in.errorString()));
        if (!writer.AddEntry(f.Name, data, f.Scramble ? packfmt::kFlagScrambled : 0))
            return save.cancelWriting(),
                   c.fail(QStringLiteral("%1: %2").arg(f.Relative, writer.ErrorString()));
        scrambled += f.Scramble;
    }
    if (!writer.Finish() || !save.commit())
        return c.fail(QStringLiteral("%1: %2").arg(
            archive, writer.ErrorString().isEmpty() ? save.errorString() : writer.ErrorString()));
    c.out << archive << ": " << files.size() << " entries, " << scrambled << " scrambled\n";
    return kOk;
}

// --- reading -------------------------------------------------------------------------

struct Opened {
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
    if (s != packfmt::Status::Ok && s != packfmt::Status::Empty) {
        c.fail(QStringLiteral("%1: damaged archive: %2").arg(path, packfmt::Describe(s, where)));
        return false;
    }
    return true;
}

QString displayName(const QByteArray& name) {
    return cp1251::decode(name);
}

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
        const bool shadowed = index.Find(r.Name) != int(i);
        outside += !inFile;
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

// Splits an entry name into safe path parts, or returns false.
bool safeParts(const QString& name, QStringList& parts) {
    parts = name.split(QLatin1Char('\\'));
    for (const QString& p : parts)
        if (p.isEmpty() || p == QLatin1String(".") || p == QLatin1String("..") ||
            p.contains(QLatin1Char('/')) || p.contains(QLatin1Char(':')) || p.contains(QChar(0)))
            return false;
    return true;
}

int extract(const QStringList& args, Context& c) {
    if (args.size() != 2)
        return c.err << kUsageText, kUsage;
    Opened a;
    if (!openArchive(args[0], a, c))
        return kFailed;
    const QString target = args[1];
    if (!QDir().mkpath(target))
        return c.fail(QStringLiteral("%1: cannot create the folder").arg(target));
    packfmt::TPackIndex index;
    index.Build(a.Dir.Records);
    const uint8_t key = scramble::CurrentKey();
    int failed = 0;
    int written = 0;
    for (size_t i = 0; i < a.Dir.Records.size(); ++i) {
        const TData& r = a.Dir.Records[i];
        if (index.Find(r.Name) != int(i))
            continue; // a later record of this name is the one the player reads
        const QString name = displayName(r.Name);
        QStringList parts;
        if (!safeParts(name, parts)) {
            c.fail(QStringLiteral("entry \"%1\": unsafe name, skipped").arg(name));
            ++failed;
            continue;
        }
        QByteArray data;
        if (!packfmt::ReadEntry(a.File, r, key, data)) {
            c.fail(QStringLiteral("entry \"%1\": data reaches past the end of the file, skipped")
                       .arg(name));
            ++failed;
            continue;
        }
        const QString path = target + QLatin1Char('/') + parts.join(QLatin1Char('/'));
        if (!QDir().mkpath(QFileInfo(path).path())) {
            c.fail(QStringLiteral("%1: cannot create the folder").arg(QFileInfo(path).path()));
            ++failed;
            continue;
        }
        QSaveFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size() || !f.commit()) {
            c.fail(QStringLiteral("%1: cannot write: %2").arg(path, f.errorString()));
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
        if (!packfmt::EntryInFile(r, a.Dir.FileSize)) {
            c.err << "coursepack: entry \"" << name << "\": offset " << r.Offset << " and size "
                  << r.Size << " reach past the end of the file\n";
            ++outside;
            continue;
        }
        QByteArray data;
        if (!packfmt::ReadEntry(a.File, r, key, data)) {
            c.err << "coursepack: entry \"" << name << "\": cannot be read\n";
            ++unreadable;
        }
        if (index.Find(r.Name) != int(i)) {
            c.err << "coursepack: warning: entry \"" << name
                  << "\" is hidden by a later entry of the same name\n";
            ++shadowed;
        }
        if (cp1251::lower(r.Name) != r.Name) {
            c.err << "coursepack: warning: entry \"" << name
                  << "\" has upper-case letters; the player never finds it\n";
            ++unfindable;
        }
    }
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
    c.fail(QStringLiteral("unknown command \"%1\"").arg(cmd));
    err << kUsageText;
    return kUsage;
}
