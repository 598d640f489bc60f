/*
 * Connects the tutor's checks to an optional sender of results and shows the sender's state in the
 * engine's labels. Start creates the sender only when the configuration yields one, and lends its
 * outbox to the tutor. BeforeCheck then supplies the learner's name, and AfterCheck wakes the
 * sender once something was written. Without a sender the status text is empty, which hides one
 * label and leaves the other alone. SaveTable does not depend on the sender: it reads the
 * journal's log directly.
 */
#include "shell/uSchoolResults.h"

#include "controls/skControl.h"
#include "controls/skEditBox.h"
#include "controls/skLabel.h"
#include "engine/skUseStract.h"
#include "tutor/uResults.h"
#include "tutor/uResultsTable.h"
#include "tutor/uTutor.h"
#include "util/uDialogs.h"
#include "util/uDurableFile.h"
#include "util/uHostFs.h"

#include <QFile>
#include <QSaveFile>
#include <QTimer>

TSchoolResults::TSchoolResults(TSkStract& engine, TTutor& tutor, QObject* parent)
    : QObject(parent), FEngine(engine), FTutor(tutor) {}

TSchoolResults::~TSchoolResults() {
    // The tutor holds a plain pointer into FSender, which is destroyed after this body, so the
    // pointer is cleared first. The tutor must therefore outlive this object.
    FTutor.Outbox = nullptr;
}

void TSchoolResults::Start() {
    const TLrsConfigResult config = ReadLrsConfig();
    if (!config.Problem.isEmpty()) {
        // The file's path and the reason only: never what it holds.
        dialogs::ShowWarning(
            QStringLiteral("Результаты не будут отправляться в школьное хранилище: ") +
            config.Problem + QStringLiteral("\r\n") + hostfs::fromNative(UserLrsConfigFile()) +
            QStringLiteral(" или ") + hostfs::fromNative(SystemLrsConfigFile()));
    }
    if (config.Config) {
        FSender = std::make_unique<TLrsSender>(*config.Config, TOutbox::DefaultFolder());
        FTutor.Outbox = &FSender->Outbox();
        FTutor.HomePage = config.Config->HomePage;
        // Both signals are connected before Start, so nothing emitted while it runs is missed.
        connect(FSender.get(), &TLrsSender::StatusChanged, this, &TSchoolResults::UpdateStatus);
        // Told once, from the event loop: not inside the reply's signal.
        connect(FSender.get(), &TLrsSender::Rejected, this, [](const QString& message) {
            QTimer::singleShot(0, [message] { dialogs::ShowWarning(message); });
        });
        FSender->Start();
    }
    UpdateStatus();
}

void TSchoolResults::BeforeCheck() {
    // Cleared before any early return, so a missing field or control cannot leave the previous
    // learner's name in place.
    FTutor.LearnerName.clear();
    const QString field = FTutor.Options().LearnerField;
    if (field.isEmpty())
        return;
    // The course may name a control that the description lacks; the lookup then fails silently and
    // the name stays empty.
    FEngine.ShowErrors = false;
    TSkEditBox* edit = FEngine.Registry().Find<TSkEditBox>(field);
    FEngine.ShowErrors = true;
    if (edit)
        FTutor.LearnerName = edit->text().trimmed();
}

void TSchoolResults::AfterCheck(bool written) {
    if (written && FSender)
        FSender->Kick();
    UpdateStatus();
}

// With 5 sent, 2 waiting and 1 rejected the text reads "отправлено 5, ждут отправки 2, не приняты
// 1"; the rejected part is dropped at zero.
QString TSchoolResults::StatusText() const {
    if (!FSender)
        return {};
    const TOutbox::TStatus s = FSender->Outbox().Status();
    QString text = QStringLiteral("Результаты для школы: отправлено %1, ждут отправки %2")
                       .arg(s.Sent)
                       .arg(s.Waiting);
    if (s.Rejected > 0)
        text += QStringLiteral(", не приняты %1").arg(s.Rejected);
    // The last problem matters only while something still waits, so it disappears once the queue
    // is empty.
    if (s.Waiting > 0 && !FSender->LastProblem().isEmpty())
        text += QStringLiteral(" (") + FSender->LastProblem() + QLatin1Char(')');
    return text;
}

void TSchoolResults::UpdateStatus() {
    FEngine.ShowErrors = false;
    TSkLabel* label = FEngine.Registry().Find<TSkLabel>(QStringLiteral("label_lrs"));
    FEngine.ShowErrors = true;
    if (!label)
        return;
    const QString text = StatusText();
    label->SetFullCaption(text);
    label->setToolTip(text);
    TSkControl::Of(label)->SetVisible(!text.isEmpty());
}

void TSchoolResults::JournalShown() {
    const QString text = StatusText();
    if (text.isEmpty())
        return;
    FEngine.ShowErrors = false;
    TSkLabel* label = FEngine.Registry().Find<TSkLabel>(QStringLiteral("label_status"));
    FEngine.ShowErrors = true;
    if (label)
        label->SetFullCaption(text);
}

void TSchoolResults::SaveTable() {
    const QString log = ResultsLogFile(FTutor.Journal.JournalFolder());
    QFile in(log);
    if (!in.exists()) {
        dialogs::ShowMessage(QStringLiteral("В журнале ещё нет результатов"));
        return;
    }
    if (!in.open(QIODevice::ReadOnly)) {
        dialogs::ShowError(QStringLiteral("Не удалось прочитать результаты: ") + in.errorString() +
                           QStringLiteral("\r\n") + hostfs::fromNative(log));
        return;
    }
    // The log is read before the learner picks a target, so an absent or unreadable log never
    // opens the save dialog.
    TResultsTable table;
    table.AddLog(in.readAll());
    const QString target = dialogs::current().saveFile(QStringLiteral("Таблица (*.csv)"),
                                                       QStringLiteral("Результаты.csv"),
                                                       QStringLiteral("Сохранить как таблицу"));
    if (target.isEmpty())
        return;
    QString native = hostfs::toNative(target);
    if (!native.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
        native += QStringLiteral(".csv");
    // QSaveFile replaces the target only on commit, so a failed write leaves an existing table as
    // it was.
    QSaveFile out(native);
    if (!out.open(QIODevice::WriteOnly) || out.write(table.Csv()) < 0 || !out.commit())
        dialogs::ShowError(QStringLiteral("Не удалось сохранить таблицу: ") + out.errorString() +
                           QStringLiteral("\r\n") + target);
}
