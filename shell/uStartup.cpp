#include "shell/uStartup.h"

#include "archive/uPackFormat.h"
#include "util/uHostFs.h"

#include <QCommandLineParser>
#ifdef COURSE_SESSION_BUS
#include <QDBusConnection>
#endif
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

#ifndef COURSE_VERSION
#define COURSE_VERSION "0"
#endif

namespace {

const QString kMainFile = QStringLiteral("struct_main.txt");
const QString kArchiveName = QStringLiteral("interface.dat");

// The options in one place, for parsing and for the usage text alike.
struct TParser {
    QCommandLineParser P;
    QCommandLineOption Help{{QStringLiteral("h"), QStringLiteral("help")},
                            QStringLiteral("Показать эту справку и выйти.")};
    QCommandLineOption Version{{QStringLiteral("v"), QStringLiteral("version")},
                               QStringLiteral("Показать версию программы и выйти.")};
    QCommandLineOption Course{
        {QStringLiteral("c"), QStringLiteral("course")},
        QStringLiteral("Открыть курс ПУТЬ: архив курса (например, interface.dat) или папку "
                       "курса. Без этого ключа курс ищется рядом с программой."),
        QStringLiteral("ПУТЬ")};
    TParser() {
        P.setApplicationDescription(QStringLiteral("Проигрыватель учебных курсов с тестами."));
        P.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        P.addOption(Help);
        P.addOption(Version);
        P.addOption(Course);
        P.addPositionalArgument(
            QStringLiteral("ПРОГРАММА"),
            QStringLiteral("Программа, которую запустит команда show_main перед закрытием "
                           "проигрывателя."),
            QStringLiteral("[ПРОГРАММА]"));
    }
};

QString StatusText(packfmt::Status s) {
    switch (s) {
    case packfmt::Status::BadSignature:
        return QStringLiteral("Неверная сигнатура архива");
    case packfmt::Status::OpenFailed:
        return QStringLiteral("файл не удаётся открыть");
    default:
        return QStringLiteral("файл обрезан или испорчен");
    }
}

// The loose file `name` in `folder`, found without regard to letter case as the course's
// own lookups find it.
bool LooseFileExists(const QString& folder, const QString& name) {
    return hostfs::fileExists(hostfs::fromNative(QDir(folder).absoluteFilePath(name)));
}

} // namespace

TStartOptions ParseStartArgs(const QStringList& args, bool strict) {
    TStartOptions o;
    TParser p;
    // The desktop entry says "--course %f", and a launch from the menu gives no file: a
    // trailing --course without its path names no course.
    QStringList given = args;
    if (given.size() > 1 &&
        (given.last() == u"--course" || given.last() == u"-c" || given.last() == u"-course"))
        given.removeLast();
    const bool parsed = p.P.parse(given);
    if (!parsed && strict)
        o.Error = p.P.errorText();
    o.Help = p.P.isSet(p.Help);
    o.Version = p.P.isSet(p.Version);
    if (p.P.isSet(p.Course))
        o.Course = p.P.value(p.Course);
    o.Args << (args.isEmpty() ? QString() : args.first());
    o.Args << p.P.positionalArguments();
    return o;
}

QString StartUsage() {
    TParser p;
    return p.P.helpText();
}

QString StartVersion() {
    return QCoreApplication::applicationName() + u' ' + QStringLiteral(COURSE_VERSION);
}

QString InstalledSampleFolder(const QString& programFolder) {
    return QDir::cleanPath(
        QDir(programFolder).absoluteFilePath(QStringLiteral("../share/courseplayer/sample")));
}

TCourseStart LocateCourse(const QString& course, const QString& programFolder) {
    TCourseStart r;
    if (course.isEmpty()) {
        r.Folder = QDir(programFolder).absolutePath();
        r.Archive = QDir(r.Folder).absoluteFilePath(kArchiveName);
        // An installed program has no course beside it in bin/: the sample installed with
        // it opens instead.
        const QString sample = InstalledSampleFolder(programFolder);
        if (!QFileInfo::exists(r.Archive) && !LooseFileExists(r.Folder, kMainFile) &&
            QFileInfo::exists(QDir(sample).absoluteFilePath(kArchiveName))) {
            r.Folder = sample;
            r.Archive = QDir(sample).absoluteFilePath(kArchiveName);
        }
    } else {
        const QFileInfo fi(course);
        if (!fi.exists()) {
            r.Problem = QStringLiteral("Курс не найден: нет ни файла, ни папки\n%1")
                            .arg(QDir::toNativeSeparators(fi.absoluteFilePath()));
            return r;
        }
        if (fi.isDir()) {
            r.Folder = fi.absoluteFilePath();
            r.Archive = QDir(r.Folder).absoluteFilePath(kArchiveName);
        } else {
            r.Folder = fi.absolutePath();
            r.Archive = fi.absoluteFilePath();
        }
    }
    const bool looseMain = LooseFileExists(r.Folder, kMainFile);
    const QString archive = hostfs::resolveFile(hostfs::fromNative(r.Archive));
    if (archive.isEmpty()) {
        if (!looseMain)
            r.Problem = QStringLiteral("Курс не найден.\nВ папке\n%1\nнет ни архива курса %2, "
                                       "ни файла %3.\n\nКурс можно указать при запуске: "
                                       "courseplayer --course ПУТЬ")
                            .arg(QDir::toNativeSeparators(r.Folder), kArchiveName, kMainFile);
        return r;
    }
    r.Archive = archive;
    packfmt::TArchiveFile file;
    packfmt::TDirectory dir;
    packfmt::Status status = packfmt::Status::OpenFailed;
    if (file.Open(archive))
        status = packfmt::ReadDirectory(file, dir);
    if (status != packfmt::Status::Ok && status != packfmt::Status::Empty) {
        // Loose files beside a damaged archive still make a course; the mount reports it.
        if (!looseMain)
            r.Problem = QStringLiteral("Архив курса повреждён:\n%1\n(%2)")
                            .arg(QDir::toNativeSeparators(archive), StatusText(status));
        return r;
    }
    if (looseMain)
        return r;
    const QByteArray wanted = kMainFile.toLatin1();
    for (const TData& rec : dir.Records)
        if (rec.Name.toLower() == wanted)
            return r;
    r.Problem = QStringLiteral("В архиве курса\n%1\nнет файла %2, и рядом с архивом его тоже нет.")
                    .arg(QDir::toNativeSeparators(archive), kMainFile);
    return r;
}

bool LoadQtTranslations(const QString& localeName) {
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    const QLocale locale(localeName);
    auto* t = new QTranslator(QCoreApplication::instance());
    // "qt" gathers the modules' catalogs; qtbase alone where it is not installed.
    if (t->load(locale, QStringLiteral("qt"), QStringLiteral("_"), dir) ||
        t->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), dir)) {
        QCoreApplication::installTranslator(t);
        return true;
    }
    delete t;
    return false;
}

std::jthread ConnectSessionBusEarly() {
#ifdef COURSE_SESSION_BUS
    return std::jthread([] { QDBusConnection::sessionBus(); });
#else
    return {};
#endif
}
