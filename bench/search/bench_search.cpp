// Search benchmark: a course archive of generated pages (Russian text of inflected words
// and some Latin ones, half Windows-1251, half UTF-8, 2 to 6 KB of text each), and in one
// run:
//
//   read       every page fetched through the virtual file access and decoded by the
//              page rule (FetchPage + DecodePage)                                baseline
//   text       the same and ExtractPage (the text the index gets; shown, not a goal)
//   index      BuildIndex of the same pages, from reading to the committed database
//   check      IndexIsCurrent of the built index (what each start of the player costs)
//   query      Search of 400 queries (one to three words in other forms than the pages',
//              and phrases), 20 hits each with snippets; the 50th and 95th percentile
//   size       the index folder against the UTF-8 size of the pages' titles and texts
//
// Goals: index at most 2 times read; query at most 50 ms at the 95th percentile. The exit
// status is 0 when both are met, 3 otherwise.
//
//   bench_search [--pages 10000] [--rounds 3] [--work DIR]

#include "archive/gPackArchive.h"
#include "archive/uPackFormat.h"
#include "archive/uScrambleKey.h"
#include "html/uCourseFolders.h"
#include "html/uCourseUrl.h"
#include "tutor/uCourseIndex.h"
#include "util/uAppDir.h"
#include "util/uCodePage.h"
#include "util/uHostFs.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <random>

using namespace courseindex;

namespace {

// Seconds `f` takes.
template <class F> double timeIt(F&& f) {
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e9;
}

// The value below which the fraction `p` of the values lie (0.5: the median).
double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

double median(const std::vector<double>& v) {
    return percentile(v, 0.5);
}

// Stems with their endings: every page uses its own forms.
const char* const kStems[] = {
    "рек",      "озер",       "возвышенност", "равнин",   "берег",         "исток",    "усть",
    "приток",   "долин",      "пойм",         "бассейн",  "водораздел",    "течени",   "ледник",
    "болот",    "родник",     "русл",         "половодь", "паводк",        "межен",    "климат",
    "тундр",    "тайг",       "степ",         "пустын",   "гор",           "хребт",    "вулкан",
    "остров",   "полуостров", "пролив",       "залив",    "мор",           "океан",    "материк",
    "сибир",    "урал",       "кавказ",       "волг",     "енисе",         "байкал",   "ангар",
    "лен",      "об",         "амур",         "камчатк",  "карт",          "масштаб",  "компас",
    "горизонт", "широт",      "долгот",       "экватор",  "полюс",         "атмосфер", "осадк",
    "ветр",     "туман",      "облак",        "гроз",     "снег",          "дожд",     "почв",
    "лес",      "пол",        "луг",          "сад",      "город",         "сел",      "дорог",
    "завод",    "порт",       "мост",         "плотин",   "электростанци", "канал",    "шлюз"};
const char* const kEndings[] = {"а",  "ы",  "е",  "у",  "ой", "ою",  "и",  "ам", "ами", "ах",
                                "ов", "ей", "ом", "ью", "ям", "ями", "ях", "",   "ия",  "ий"};
const char* const kLatin[] = {"river", "rivers", "lake",    "lakes",   "delta",  "basin",
                              "Volga", "Baikal", "glacier", "climate", "tundra", "taiga"};
const char* const kSmall[] = {"и",  "в",  "на",  "с",       "по",  "из",    "у",     "к",
                              "за", "от", "это", "который", "где", "когда", "очень", "самый"};

QString word(std::mt19937& rng) {
    const unsigned r = rng() % 100;
    if (r < 30)
        return QString::fromUtf8(kSmall[rng() % std::size(kSmall)]);
    if (r < 33)
        return QString::fromUtf8(kLatin[rng() % std::size(kLatin)]);
    return QString::fromUtf8(kStems[rng() % std::size(kStems)]) +
           QString::fromUtf8(kEndings[rng() % std::size(kEndings)]);
}

QString sentence(std::mt19937& rng, int words) {
    QString s;
    for (int i = 0; i < words; ++i) {
        if (i)
            s += u' ';
        s += word(rng);
    }
    s[0] = s[0].toUpper();
    return s + u'.';
}

QByteArray makePage(int n, std::mt19937& rng) {
    const bool utf8 = n % 2;
    QString html = QStringLiteral("<html><head><meta http-equiv=\"Content-Type\" "
                                  "content=\"text/html; charset=") +
                   (utf8 ? QStringLiteral("utf-8") : QStringLiteral("windows-1251")) +
                   QStringLiteral("\"><title>") + sentence(rng, 3) +
                   QStringLiteral("</title><style>p { margin: 0 }</style></head><body><h1>") +
                   sentence(rng, 4) + QStringLiteral("</h1>\r\n");
    const int paragraphs = 4 + int(rng() % 10);
    for (int p = 0; p < paragraphs; ++p) {
        html += QStringLiteral("<p>");
        const int sentences = 2 + int(rng() % 5);
        for (int s = 0; s < sentences; ++s)
            html += sentence(rng, 5 + int(rng() % 10)) + u' ';
        html += QStringLiteral("<b>") + word(rng) + QStringLiteral("</b></p>\r\n");
    }
    html += QStringLiteral("<a href=\"page%1.htm\">дальше</a></body></html>\r\n").arg(n + 1);
    return utf8 ? html.toUtf8() : cp1251::encode(html);
}

QString query(std::mt19937& rng) {
    const unsigned kind = rng() % 10;
    if (kind < 5)
        return word(rng);
    if (kind < 8)
        return word(rng) + u' ' + word(rng);
    return u'"' + word(rng) + u' ' + word(rng) + u'"';
}

qint64 folderSize(const QString& path) {
    qint64 total = 0;
    QDirIterator it(path, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        total += it.fileInfo().size();
    }
    return total;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int pages = 10000;
    int rounds = 3;
    QString work;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--pages"))
            pages = args[++i].toInt();
        else if (args[i] == QLatin1String("--rounds"))
            rounds = args[++i].toInt();
        else if (args[i] == QLatin1String("--work"))
            work = args[++i];
    }
    QTemporaryDir tmp(work.isEmpty() ? QDir::tempPath() + QStringLiteral("/bench_search-XXXXXX")
                                     : work + QStringLiteral("/bench_search-XXXXXX"));
    if (!tmp.isValid())
        return 1;
    QString course = hostfs::fromNative(tmp.path());
    if (!course.endsWith(u'\\'))
        course += u'\\';
    SetAppDirOverride(course);

    // The archive, pages scrambled as a course author ships them.
    std::mt19937 rng(29);
    {
        QFile out(tmp.filePath(QStringLiteral("interface.dat")));
        if (!out.open(QIODevice::WriteOnly))
            return 1;
        packfmt::TPackWriter w(out, scramble::kDefaultScrambleKey);
        for (int n = 0; n < pages; ++n) {
            const QByteArray name = "content\\part" + QByteArray::number(n / 100) + "\\page" +
                                    QByteArray::number(n) + ".htm";
            if (!w.AddEntry(name, makePage(n, rng), packfmt::kFlagScrambled))
                return 1;
        }
        if (!w.Finish())
            return 1;
    }
    if (!MountArchive(course + QStringLiteral("interface.dat")))
        return 1;

    RBuildInput input;
    input.ArchivePages = ArchivePages();
    input.Stamp = ArchiveStamp();
    input.Decode = courseurl::DecodePage;
    auto fetch = [](const QStringList& names) {
        std::vector<RFetched> out;
        out.reserve(size_t(names.size()));
        for (const QString& n : names)
            out.push_back(FetchPage(n, coursefolders::Inside));
        return out;
    };
    const QString folder = tmp.filePath(QStringLiteral("index"));

    std::vector<double> readT, extractT, indexT, checkT;
    qint64 decoded = 0;
    RBuildResult built;
    for (int r = 0; r < rounds; ++r) {
        readT.push_back(timeIt([&] {
            decoded = 0;
            for (const QString& name : input.ArchivePages) {
                const RFetched f = FetchPage(name, coursefolders::Inside);
                decoded += courseurl::DecodePage(f.Bytes).size();
            }
        }));
        extractT.push_back(timeIt([&] {
            for (const QString& name : input.ArchivePages) {
                const RFetched f = FetchPage(name, coursefolders::Inside);
                decoded += ExtractPage(courseurl::DecodePage(f.Bytes)).Text.size();
            }
        }));
        QDir(folder).removeRecursively();
        indexT.push_back(timeIt([&] { built = BuildIndex(folder, input, fetch); }));
        if (!built.Ok) {
            std::fprintf(stderr, "index: %s\n", qPrintable(built.Error));
            return 1;
        }
        checkT.push_back(timeIt([&] {
            if (!IndexIsCurrent(folder, input.Stamp))
                std::fprintf(stderr, "the index built is not current\n");
        }));
    }

    TCourseIndex index;
    if (!index.Open(folder))
        return 1;
    std::vector<double> queryT;
    size_t hits = 0;
    std::mt19937 qrng(2029);
    for (int i = 0; i < 400; ++i) {
        const QString q = query(qrng);
        queryT.push_back(timeIt([&] { hits += index.Search(q, 20).size(); }) * 1000.0);
    }

    const double read = median(readT);
    const double idx = median(indexT);
    const double p50 = percentile(queryT, 0.50);
    const double p95 = percentile(queryT, 0.95);
    const qint64 size = folderSize(folder);
    std::printf("pages %d, text %.1f MB (UTF-8), %lld characters decoded per round\n", built.Pages,
                double(built.TextBytes) / 1e6, qlonglong(decoded));
    std::printf("read + decode   %8.1f ms   (baseline)\n", read * 1000);
    std::printf("read + text     %8.1f ms   %.2f x read (markup dropped: what is indexed)\n",
                median(extractT) * 1000, median(extractT) / read);
    std::printf("index           %8.1f ms   %.2f x read   goal <= 2   %s\n", idx * 1000, idx / read,
                idx / read <= 2 ? "met" : "NOT met");
    std::printf("check at start  %8.1f ms   %.2f x read\n", median(checkT) * 1000,
                median(checkT) / read);
    std::printf("query p50 %.2f ms, p95 %.2f ms   goal p95 <= 50 ms   %s   (%zu hits)\n", p50, p95,
                p95 <= 50 ? "met" : "NOT met", hits);
    std::printf("index size      %8.1f MB   %.2f x the pages' text\n", double(size) / 1e6,
                double(size) / double(built.TextBytes));
    CloseArchive();
    SetAppDirOverride(QString());
    return idx / read <= 2 && p95 <= 50 ? 0 : 3;
}
