// Building a window of 300, 3,000 and 10,000 control sections from its description, with a
// skin file on the window as the player has one, against making the same controls with the
// same skin in code in the same run. Prints the median times and their ratios; the exit
// status is 0 when every goal is met, 3 otherwise.
//
//   build/bench/bench_engine [rounds] [--sections 300,3000,10000]
//       (offscreen when there is no display)
#include "controls/skButton.h"
#include "controls/skCheckBox.h"
#include "controls/skComboBox.h"
#include "controls/skControl.h"
#include "controls/skEditBox.h"
#include "controls/skForm.h"
#include "controls/skLabel.h"
#include "controls/skPanel.h"
#include "controls/skSkin.h"
#include "controls/skSpeedButton.h"
#include "engine/skUseStract.h"
#include "util/uHostFs.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Panels a row: 1,000 panels end within the placement limit of 16,384 px, which the engine
// would clamp (and report) and the code side would not.
constexpr int PanelsPerRow = 10;

// Each panel holds 9 children: a window of n sections has n / 10 panels.
constexpr const char* Kinds[] = {"button",    "sp_button", "label", "edit_box", "check_box",
                                 "combo_box", "button",    "label", "sp_button"};

QString description(int panels, const QString& skin) {
    QString d = "[main]\ntype=form\ncaption=Bench\nwidth=1000\nheight=800\nskin=" + skin + "*\n";
    for (int p = 0; p < panels; ++p) {
        d += QString("[panel%1]\ntype=panel\nleft=%2\ntop=%3\nwidth=180\nheight=120\n"
                     "skin=flat\n")
                 .arg(p)
                 .arg((p % PanelsPerRow) * 190)
                 .arg((p / PanelsPerRow) * 125);
        for (int c = 0; c < 9; ++c)
            d += QString("[c%1_%2]\ntype=%3\nmaster=panel%1\nleft=%4\ntop=%5\nwidth=55\n"
                         "height=22\ncaption=Item %2\nhint=Hint %2\naction=label*c%1_2*x\n")
                     .arg(p)
                     .arg(c)
                     .arg(Kinds[c])
                     .arg((c % 3) * 58 + 2)
                     .arg((c / 3) * 38 + 4);
    }
    return d;
}

// The same controls, made and placed directly. Each side is a function of its own, kept out
// of line, so that a profile (callgrind) tells the two apart.
[[gnu::noinline]] void buildInCode(TSkForm& form, TSkSkin& loader, int panels,
                                   const QString& skin) {
    form.setWindowTitle("Bench");
    form.resize(1000, 800);
    // The window's skin as the form key gives it: the frame's link and the window's theme.
    if (loader.AddSkin(skin))
        form.SkinFrame->SetThemeLink(loader.FindThemeLink(skin));
    auto* theme = new TTeThemeEngine(&form);
    theme->SetThemeFile(skin);
    QWidget* page = form.CreatePages()->Page(0);
    TSkControl::SuspendLayout(page);
    for (int p = 0; p < panels; ++p) {
        TSkPanel* panel;
        {
            // Made, named and skinned, then shown (which polishes it once).
            TSkControl::TPolishHold hold;
            panel = new TSkPanel(page);
            panel->setObjectName(QString("panel%1").arg(p));
            SkCtl(panel)->SetSkinObject("flat");
            panel->show();
        }
        SkCtl(panel)->SetBounds((p % PanelsPerRow) * 190, (p / PanelsPerRow) * 125, 180, 120);
        for (int c = 0; c < 9; ++c) {
            const QString kind = Kinds[c];
            TSkControl::TPolishHold hold;
            QWidget* w;
            if (kind == "button") {
                auto* b = new TSkButton(panel);
                b->Action = "label*x*x";
                QObject::connect(b, &QAbstractButton::clicked, b, [] {});
                w = b;
            } else if (kind == "sp_button") {
                auto* b = new TSkSpeedButton(panel);
                b->Action = "label*x*x";
                QObject::connect(b, &QAbstractButton::clicked, b, [] {});
                w = b;
            } else if (kind == "label") {
                auto* l = new TSkLabel(panel);
                l->SetFullCaption(QString("Item %1").arg(c));
                w = l;
            } else if (kind == "edit_box") {
                w = new TSkEditBox(panel);
            } else if (kind == "check_box") {
                w = new TSkCheckBox(panel);
            } else {
                w = new TSkComboBox(panel);
            }
            w->setObjectName(QString("c%1_%2").arg(p).arg(c));
            TSkControl* ctl = SkCtl(w);
            ctl->SetSkinObject("default");
            w->show();
            if (kind != "label")
                ctl->SetCaption(QString("Item %1").arg(c));
            ctl->SetHint(QString("Hint %1").arg(c));
            ctl->SetBounds((c % 3) * 58 + 2, (c / 3) * 38 + 4, 55, 22);
        }
    }
    TSkControl::ResumeLayout(page);
    QApplication::processEvents();
}

// The engine's build of the same window, with the events it leaves; the engine is kept, its
// teardown not timed.
[[gnu::noinline]] std::unique_ptr<TSkStract> buildFromDescription(TSkForm& form,
                                                                  const QString& description) {
    auto engine = std::make_unique<TSkStract>(&form, description);
    engine->Build();
    QApplication::processEvents();
    return engine;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct TSize {
    int Sections;
    int Rounds;
};

struct TFigure {
    double Engine, Code;
};

// Builds the window of `panels` panels both ways, alternating, for `rounds` rounds after one
// warm-up round; false when the engine did not make every section.
bool measure(const QString& description, const QString& skin, int panels, int rounds,
             TFigure& out) {
    std::vector<double> engineMs, codeMs;
    for (int r = 0; r < rounds + 1; ++r) {
        QElapsedTimer t;
        {
            TSkForm form;
            t.start();
            const std::unique_ptr<TSkStract> engine = buildFromDescription(form, description);
            const double ms = t.nsecsElapsed() / 1e6;
            const size_t made = engine->Registry().Controls().size();
            if (made != size_t(panels * 10)) {
                std::fprintf(stderr, "built %zu controls of %d\n", made, panels * 10);
                return false;
            }
            if (r > 0)
                engineMs.push_back(ms);
        }
        {
            TSkForm form;
            TSkSkin loader(&form);
            t.start();
            buildInCode(form, loader, panels, skin);
            if (r > 0)
                codeMs.push_back(t.nsecsElapsed() / 1e6);
        }
    }
    out = {median(engineMs), median(codeMs)};
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int rounds = 15;
    std::vector<int> sections = {300, 3000, 10000};
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--sections") && i + 1 < args.size()) {
            sections.clear();
            for (const QString& s : args[++i].split(u',', Qt::SkipEmptyParts))
                sections.push_back(std::max(10, s.toInt()));
        } else {
            rounds = std::max(1, args[i].toInt());
        }
    }
    // The largest window takes seconds a round: fewer rounds there.
    std::vector<TSize> sizes;
    for (int n : sections)
        sizes.push_back(
            {n, n < 1000 ? rounds
                         : std::max(std::min(3, rounds), n < 5000 ? rounds / 2 : rounds / 3)});
    constexpr double Goal = 1.1;

    QTemporaryDir dir;
    // The sample course's skin with its pictures, as the player reads it.
    const QString skinFolder = dir.path() + "/skins";
    QDir().mkpath(skinFolder + "/img");
    QFile::copy(COURSE_SAMPLE_DIR "/skins/ocean.skn", skinFolder + "/ocean.skn");
    for (const QString& img : QDir(COURSE_SAMPLE_DIR "/skins/img").entryList(QDir::Files))
        QFile::copy(COURSE_SAMPLE_DIR "/skins/img/" + img, skinFolder + "/img/" + img);
    const QString skin = hostfs::fromNative(skinFolder + "/ocean.skn");

    bool met = true;
    double previous = 0;
    int previousSections = 0;
    std::printf("window built from its description against the same widgets in code, "
                "window skin applied\n");
    for (const TSize& size : sizes) {
        const int panels = size.Sections / 10;
        const QString native = dir.path() + QString("/struct_%1.txt").arg(size.Sections);
        QFile f(native);
        if (!f.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(native));
            return 1;
        }
        f.write(description(panels, skin).toUtf8());
        f.close();
        TFigure fig{};
        if (!measure(hostfs::fromNative(native), skin, panels, size.Rounds, fig))
            return 1;
        const double ratio = fig.Engine / fig.Code;
        met = met && ratio <= Goal;
        std::printf("  %6d sections, %2d rounds: description %9.2f ms, code %9.2f ms, "
                    "ratio %.2f (goal <= %.1f)",
                    size.Sections, size.Rounds, fig.Engine, fig.Code, ratio, Goal);
        if (previous > 0)
            std::printf(", %.1f times the %d-section build", fig.Engine / previous,
                        previousSections);
        std::printf("\n");
        previous = fig.Engine;
        previousSections = size.Sections;
    }
    std::printf(met ? "goals met\n" : "goal missed\n");
    return met ? 0 : 3;
}
