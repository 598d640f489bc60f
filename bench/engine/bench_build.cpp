// Building a window of 300 sections from its description, against making the same
// controls in code in the same run. Prints the median times and their ratio; the exit status
// is 0 when the ratio is at most 1.5, 3 otherwise.
//
//   build/bench/bench_engine [rounds]      (offscreen when there is no display)
#include "controls/skButton.h"
#include "controls/skCheckBox.h"
#include "controls/skComboBox.h"
#include "controls/skControl.h"
#include "controls/skEditBox.h"
#include "controls/skForm.h"
#include "controls/skLabel.h"
#include "controls/skPanel.h"
#include "controls/skSpeedButton.h"
#include "engine/skUseStract.h"
#include "util/uHostFs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int Panels = 30; // each with 9 children: 300 control sections, and the form
constexpr const char* Kinds[] = {"button",    "sp_button", "label", "edit_box", "check_box",
                                 "combo_box", "button",    "label", "sp_button"};

QString description() {
    QString d = "[main]\ntype=form\ncaption=Bench\nwidth=1000\nheight=800\n";
    for (int p = 0; p < Panels; ++p) {
        d += QString("[panel%1]\ntype=panel\nleft=%2\ntop=%3\nwidth=180\nheight=120\n"
                     "skin=flat\n")
                 .arg(p)
                 .arg((p % 5) * 190)
                 .arg((p / 5) * 125);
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

// The same controls, made and placed directly.
void buildInCode(TSkForm& form) {
    form.resize(1000, 800);
    form.setWindowTitle("Bench");
    QWidget* page = form.CreatePages()->Page(0);
    TSkControl::SuspendLayout(page);
    for (int p = 0; p < Panels; ++p) {
        auto* panel = new TSkPanel(page);
        panel->setObjectName(QString("panel%1").arg(p));
        SkCtl(panel)->SetSkinObject("flat");
        SkCtl(panel)->SetBounds((p % 5) * 190, (p / 5) * 125, 180, 120);
        panel->show();
        for (int c = 0; c < 9; ++c) {
            const QString kind = Kinds[c];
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
            if (kind != "label")
                ctl->SetCaption(QString("Item %1").arg(c));
            ctl->SetHint(QString("Hint %1").arg(c));
            ctl->SetBounds((c % 3) * 58 + 2, (c / 3) * 38 + 4, 55, 22);
            w->show();
        }
    }
    TSkControl::ResumeLayout(page);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 15;

    QTemporaryDir dir;
    const QString native = dir.path() + "/struct_bench.txt";
    QFile f(native);
    f.open(QIODevice::WriteOnly);
    f.write(description().toUtf8());
    f.close();
    const QString path = hostfs::fromNative(native);

    std::vector<double> engineMs, codeMs;
    for (int r = 0; r < rounds + 1; ++r) { // the first round warms up and is not counted
        QElapsedTimer t;
        {
            TSkForm form;
            t.start();
            TSkStract engine(&form, path);
            engine.Build();
            QApplication::processEvents();
            const double ms = t.nsecsElapsed() / 1e6;
            if (engine.Controls().size() != size_t(Panels * 10)) {
                std::fprintf(stderr, "built %zu controls\n", engine.Controls().size());
                return 1;
            }
            if (r > 0)
                engineMs.push_back(ms);
        }
        {
            TSkForm form;
            t.start();
            buildInCode(form);
            QApplication::processEvents();
            if (r > 0)
                codeMs.push_back(t.nsecsElapsed() / 1e6);
        }
    }
    const double e = median(engineMs), c = median(codeMs);
    std::printf("window of %d sections, %d rounds\n", Panels * 10, rounds);
    std::printf("  from its description: %8.2f ms\n", e);
    std::printf("  made in code:         %8.2f ms\n", c);
    std::printf("  ratio description/code: %.2f (target <= 1.5)\n", e / c);
    return e / c <= 1.5 ? 0 : 3;
}
