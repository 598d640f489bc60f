#pragma once
// The main window's side of results beyond the journal: the school's record store when
// lrs.ini names one (tutor/uLrsConfig.h), its outbox status on the settings panel
// ("label_lrs") and in the journal screen's message ("label_status"), the learner's name
// from the course's field, and the learner's own table of results ("Сохранить как
// таблицу…", command diary_csv).

#include "tutor/uLrsSender.h"

#include <QObject>
#include <memory>

class TSkStract;
class TTutor;

class TSchoolResults : public QObject {
    Q_OBJECT
public:
    TSchoolResults(TSkStract& engine, TTutor& tutor, QObject* parent = nullptr);
    ~TSchoolResults() override;

    // Reads lrs.ini (a file that cannot be used is reported once, here) and starts
    // sending what the outbox holds.
    void Start();
    // Before a check: the learner's name from the course's field.
    void BeforeCheck();
    // After a check: new statements wait in the outbox.
    void AfterCheck(bool written);
    // The journal screen shows the outbox status in its message.
    void JournalShown();
    // Writes the results log of this journal as a table the learner chooses where to keep.
    void SaveTable();

    TLrsSender* Sender() const { return FSender.get(); }
    // "Результаты для школы: отправлено N, ждут M, отклонено K" ("" without a store).
    QString StatusText() const;

private:
    void UpdateStatus();
    TSkStract& FEngine;
    TTutor& FTutor;
    std::unique_ptr<TLrsSender> FSender;
};
