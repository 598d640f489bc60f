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
// Exit status 0 when every goal is met (start with a kept home at most 1.10, with a fresh
// home at most 1.25, the main process's memory once painted at most 1.05 times the bare
// view's, check at most 2), 3 otherwise.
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

// The resident memory of a process, in KiB (VmRSS); 0 when it cannot be read.
double ResidentKiB(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble();
    return 0;
}

struct TStart {
    double Ms = 0;
    double KiB = 0; // the main process's resident memory once painted
};

// A kept home is a user's second start: caches (the media framework's plug-in registry
// among them) are warm. A fresh one is a first start on a new account.
TStart PlayerStart(const QString& home) {
    TProbeClient player(kProbe);
    TProbeClient::TOptions options;
    options.OwnDisplay = false; // the same display as the baseline's
    options.Home = home;
    QElapsedTimer t;
    t.start();
    if (!player.Start(options))
        Die(player.Error() + "\n" + player.Log());
    // The first request the player serves comes after its window has asked for the
    // instruction page, so "painted" is that page's; the screen is checked after the
    // figures are taken, so that the probe's own reply is not on the start's path (the bare
    // view has none).
    Ok(player.Request({{"cmd", "painted"}, {"timeout_ms", 60000}}), player);
    TStart s;
    s.Ms = t.nsecsElapsed() / 1e6;
    s.KiB = ResidentKiB(player.Pid());
    const QJsonObject state = player.State();
    Ok(state, player);
    if (state["screen"].toString() != QLatin1String("Instruction"))
        Die("the start showed the screen " + state["screen"].toString() + ", not the instruction");
    player.Stop();
    return s;
}

TStart BareStart(const QString& page, const QString& home) {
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
    TStart s;
    s.Ms = t.nsecsElapsed() / 1e6;
    s.KiB = ResidentKiB(p.processId());
    p.write("quit\n"); // it waits for this, so that its memory can be read once painted
    p.closeWriteChannel();
    if (!p.waitForFinished(20000))
        p.kill();
    p.waitForFinished(5000);
    return s;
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
    PlayerStart(playerHome.path());
    BareStart(page, bareHome.path());
    struct TSeries {
        std::vector<double> Player, Bare, Ratio, MemRatio;
        double PlayerKiB = 0, BareKiB = 0;
    } kept, fresh;
    auto round = [&](TSeries& s, const QString& playerAt, const QString& bareAt, const char* what,
                     int r) {
        const TStart a = PlayerStart(playerAt);
        const TStart b = BareStart(page, bareAt);
        s.Player.push_back(a.Ms);
        s.Bare.push_back(b.Ms);
        s.Ratio.push_back(a.Ms / b.Ms);
        if (a.KiB > 0 && b.KiB > 0)
            s.MemRatio.push_back(a.KiB / b.KiB);
        s.PlayerKiB = a.KiB;
        s.BareKiB = b.KiB;
        std::fprintf(
            stderr,
            "start (%s home) round %d: player %.1f ms %.0f KiB, bare view %.1f ms %.0f KiB\n", what,
            r + 1, a.Ms, a.KiB, b.Ms, b.KiB);
    };
    for (int r = 0; r < rounds; ++r) {
        round(kept, playerHome.path(), bareHome.path(), "kept", r);
        QTemporaryDir p, b; // a new account each round, for both
        if (!p.isValid() || !b.isValid())
            Die("no temporary folder");
        QDir(b.path()).mkpath("runtime");
        QFile::setPermissions(b.path() + "/runtime",
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        round(fresh, p.path(), b.path(), "fresh", r);
    }
    const TCheckFigures check = CheckRounds(rounds, questions);

    const double keptRatio = Median(kept.Ratio), freshRatio = Median(fresh.Ratio),
                 memRatio = Median(kept.MemRatio), checkRatio = Median(check.Ratio);
    const bool keptMet = keptRatio <= 1.10, freshMet = freshRatio <= 1.25,
               memMet = memRatio <= 1.05, checkMet = checkRatio <= 2.0;
    const char* yes[] = {"no", "yes"};
    std::printf("| target | ours | baseline | goal | ratio | met |\n");
    std::printf("|---|---|---|---|---|---|\n");
    std::printf(
        "| start to instruction painted, kept home | %.1f ms | %.1f ms | <= 1.10x bare view "
        "| %.2f | %s |\n",
        Median(kept.Player), Median(kept.Bare), keptRatio, yes[keptMet]);
    std::printf("| start to instruction painted, fresh home | %.1f ms | %.1f ms | <= 1.25x bare "
                "view | %.2f | %s |\n",
                Median(fresh.Player), Median(fresh.Bare), freshRatio, yes[freshMet]);
    std::printf("| main process memory once painted | %.0f MiB | %.0f MiB | <= 1.05x bare view | "
                "%.2f | %s |\n",
                kept.PlayerKiB / 1024, kept.BareKiB / 1024, memRatio, yes[memMet]);
    std::printf("| check of %d questions to answer painted | %.1f ms | %.1f ms | <= 2x loading it "
                "| %.2f | %s |\n",
                check.Questions, Median(check.Check), Median(check.Load), checkRatio,
                yes[checkMet]);
    std::printf("%d rounds each, medians; ratio = median of the rounds' ratios\n", rounds);
    return keptMet && freshMet && memMet && checkMet ? 0 : 3;
}
