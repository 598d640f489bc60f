// The player's start and its check of a long test, each beside a baseline in the same run:
//
//   start   process start of courseplayer-probe to the instruction page painted, against
//           bench_shell_bare_view (a bare web view) loading the same page from disk
//   check   the check button's click on a test of QUESTIONS questions (right answers filled
//           in) to the answer page painted, against loading that answer page alone into
//           the same view
//
// "Painted" is the same point on both sides: the load has finished and the page has shown
// two animation frames. Rounds alternate target and baseline; figures are medians and the
// ratio is the median of the rounds' ratios.
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/bench_shell [--rounds N] [--questions N]
//
// Exit status 0 when both goals are met (start at most 1.5, check at most 2), 3 otherwise.
#include "tests/e2e/ProbeClient.h"
#include "util/uCodePage.h"
#include "util/uTextEncoding.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace {

const QString kProbe = QStringLiteral(COURSE_BINARY_DIR "/bin/courseplayer-probe");
const QString kBare = QStringLiteral(COURSE_BINARY_DIR "/bench/bench_shell_bare_view");
const QString kSample = QStringLiteral(COURSE_SOURCE_DIR "/courses/sample");

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

[[noreturn]] void Die(const QString& why) {
    std::fprintf(stderr, "bench_shell: %s\n", qPrintable(why));
    std::exit(1);
}

void Ok(const QJsonObject& reply, const TProbeClient& player) {
    if (!reply["ok"].toBool())
        Die(QString::fromUtf8(QJsonDocument(reply).toJson(QJsonDocument::Compact)) + "\n" +
            player.Log());
}

// --- start ---------------------------------------------------------------------------

// Each side keeps one home folder over its rounds, as a user's computer does: caches (the
// media framework's plug-in registry among them) are warm after the first start.
double PlayerStartMs(const QString& home) {
    TProbeClient player(kProbe);
    TProbeClient::TOptions options;
    options.OwnDisplay = false; // the same display as the baseline's
    options.Home = home;
    QElapsedTimer t;
    t.start();
    if (!player.Start(options))
        Die(player.Error() + "\n" + player.Log());
    Ok(player.WaitScreen("Instruction"), player);
    Ok(player.Request({{"cmd", "painted"}, {"timeout_ms", 60000}}), player);
    const double ms = t.nsecsElapsed() / 1e6;
    player.Stop();
    return ms;
}

double BareStartMs(const QString& page, const QString& home) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home);
    env.insert("XDG_DATA_HOME", home + "/.local/share");
    env.insert("XDG_CONFIG_HOME", home + "/.config");
    env.insert("XDG_CACHE_HOME", home + "/.cache");
    env.insert("XDG_RUNTIME_DIR", home + "/runtime");
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    p.start(kBare, {page});
    if (!p.waitForStarted(30000))
        Die("cannot start " + kBare);
    QByteArray out;
    while (!out.contains("painted")) {
        if (p.state() == QProcess::NotRunning && p.bytesAvailable() == 0)
            Die("the bare view ended without painting " + page);
        p.waitForReadyRead(100);
        out += p.readAllStandardOutput();
    }
    const double ms = t.nsecsElapsed() / 1e6;
    if (!p.waitForFinished(20000))
        p.kill();
    p.waitForFinished(5000);
    return ms;
}

// --- check ---------------------------------------------------------------------------

// The sample course as loose files whose fixed variant 1 has `questions` questions: each
// test file's variant 1 repeated up to its share.
QString MakeLongCourse(const QTemporaryDir& dir, int questions) {
    QDirIterator it(kSample, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        const QString to = dir.filePath(QDir(kSample).relativeFilePath(from));
        QDir().mkpath(QFileInfo(to).path());
        if (!QFile::copy(from, to))
            Die("cannot copy " + from);
    }
    QFile options(dir.filePath("options.txt"));
    if (!options.open(QIODevice::ReadOnly))
        Die("no options.txt");
    QString fileTest;
    for (const QString& line :
         coursetext::Decode(options.readAll()).split(QRegularExpression("\r?\n")))
        if (line.section(u'=', 0, 0).trimmed().compare("file_test", Qt::CaseInsensitive) == 0)
            fileTest = line.section(u'=', 1).trimmed();
    const QStringList files = fileTest.split(u';', Qt::SkipEmptyParts);
    if (files.isEmpty())
        Die("options.txt has no test files");
    for (int i = 0; i < files.size(); ++i) {
        const int share = questions / int(files.size()) + (i < questions % files.size() ? 1 : 0);
        QString rel = files[i].trimmed();
        rel.replace(u'\\', u'/');
        QString path = dir.filePath(rel);
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            Die("cannot read " + path);
        QString xml = coursetext::Decode(f.readAll());
        f.close();
        xml.remove(QRegularExpression("^\\s*<\\?xml[^>]*\\?>"));
        QDomDocument doc;
        if (!doc.setContent(xml))
            Die("malformed " + path);
        QDomElement group;
        for (QDomElement g = doc.documentElement().firstChildElement(); !g.isNull();
             g = g.nextSiblingElement())
            if (g.tagName().toLower() == QLatin1String("variant1")) {
                group = g;
                break;
            }
        QList<QDomElement> originals;
        for (QDomElement q = group.firstChildElement(); !q.isNull(); q = q.nextSiblingElement())
            originals << q;
        if (originals.isEmpty())
            Die(path + " has no variant1");
        for (int k = int(originals.size()); k < share; ++k)
            group.appendChild(originals[k % originals.size()].cloneNode(true));
        while (group.childNodes().count() > share)
            group.removeChild(group.lastChild());
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            Die("cannot write " + path);
        f.write("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n");
        f.write(cp1251::encode(doc.toString(1)));
    }
    return dir.path();
}

struct TCheckFigures {
    std::vector<double> Check, Load, Ratio;
    int Questions = 0;
};

TCheckFigures CheckRounds(int rounds, int questions) {
    QTemporaryDir course;
    if (!course.isValid())
        Die("no temporary folder");
    TProbeClient player(kProbe);
    TProbeClient::TOptions options;
    options.OwnDisplay = false;
    options.AppDir = MakeLongCourse(course, questions);
    if (!player.Start(options))
        Die(player.Error() + "\n" + player.Log());
    Ok(player.WaitScreen("Instruction"), player);
    TCheckFigures f;
    QJsonObject answerPage;
    // Round 0 warms the engine up and takes the answer page; it is not counted.
    for (int r = 0; r <= rounds; ++r) {
        Ok(player.Key("Ctrl+1"), player);
        Ok(player.WaitScreen("Test"), player);
        Ok(player.Key("Ctrl+O"), player);
        for (;;) { // the fill has finished
            const QJsonObject s = player.State();
            Ok(s, player);
            if (!s["busy"].toBool())
                break;
        }
        Ok(player.Request({{"cmd", "painted"}}), player);
        QElapsedTimer t;
        t.start();
        Ok(player.Click("but_test_examen"), player);
        Ok(player.WaitScreen("Answer"), player);
        Ok(player.Request({{"cmd", "painted"}}), player);
        const double check = t.nsecsElapsed() / 1e6;
        const QJsonObject s = player.State();
        if (r == 0) {
            f.Questions = s["right_count"].toInt();
            answerPage = player.Request({{"cmd", "page_html"}});
            Ok(answerPage, player);
            continue;
        }
        t.restart();
        Ok(player.Request(
               {{"cmd", "load"}, {"html", answerPage["html"]}, {"base", answerPage["base"]}}),
           player);
        Ok(player.Request({{"cmd", "painted"}}), player);
        const double load = t.nsecsElapsed() / 1e6;
        f.Check.push_back(check);
        f.Load.push_back(load);
        f.Ratio.push_back(check / load);
        std::fprintf(stderr, "check round %d: %.1f ms, load %.1f ms\n", r, check, load);
    }
    player.Stop();
    return f;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int rounds = 7, questions = 200;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--rounds"))
            rounds = std::max(1, args[++i].toInt());
        else if (args[i] == QLatin1String("--questions"))
            questions = std::max(1, args[++i].toInt());
    }
    for (const QString& exe : {kProbe, kBare})
        if (!QFile::exists(exe))
            Die(exe + " is not built");
    const QString page = kSample + "/test/instruction.htm";

    QTemporaryDir playerHome, bareHome;
    if (!playerHome.isValid() || !bareHome.isValid())
        Die("no temporary folder");
    QDir(bareHome.path()).mkpath("runtime");
    QFile::setPermissions(bareHome.path() + "/runtime",
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Warm-up of both (disk cache, fonts, caches in the homes), not counted.
    PlayerStartMs(playerHome.path());
    BareStartMs(page, bareHome.path());
    std::vector<double> player, bare, ratio;
    for (int r = 0; r < rounds; ++r) {
        const double a = PlayerStartMs(playerHome.path());
        const double b = BareStartMs(page, bareHome.path());
        player.push_back(a);
        bare.push_back(b);
        ratio.push_back(a / b);
        std::fprintf(stderr, "start round %d: player %.1f ms, bare view %.1f ms\n", r + 1, a, b);
    }
    const TCheckFigures check = CheckRounds(rounds, questions);

    const double startRatio = Median(ratio), checkRatio = Median(check.Ratio);
    const bool startMet = startRatio <= 1.5, checkMet = checkRatio <= 2.0;
    std::printf("| target | ours ms | baseline ms | goal | ratio | met |\n");
    std::printf("|---|---|---|---|---|---|\n");
    std::printf("| start to instruction painted | %.1f | %.1f | <= 1.5x bare view | %.2f | %s |\n",
                Median(player), Median(bare), startRatio, startMet ? "yes" : "no");
    std::printf("| check of %d questions to answer painted | %.1f | %.1f | <= 2x loading it | "
                "%.2f | %s |\n",
                check.Questions, Median(check.Check), Median(check.Load), checkRatio,
                checkMet ? "yes" : "no");
    std::printf("%d rounds each, medians; ratio = median of the rounds' ratios\n", rounds);
    return startMet && checkMet ? 0 : 3;
}
