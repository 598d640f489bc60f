#pragma once
// The tutor's options file, options.txt: lines name=value read through the virtual file
// access. A key's value is the text after the first "=" of the first line whose name part
// equals the key without regard to case; names and values keep their blanks ("timer = 5"
// has the name "timer "). Lines without "=" are ignored; there are no sections or comments.
//
//   dir_test=test\                 timer=20
//   count_test=4;4;3               file_test=test\testA1.xml;test\testA2.xml;test\testB1.xml

#include "tutor/uArrayInt.h"

#include <QString>
#include <QStringList>

class TKeepData {
public:
    // Loads the whole file; a missing file shows the not-found message and leaves it empty.
    void Load(const QString& path);
    void SetLines(const QStringList& lines) { Lines = lines; }
    const QStringList& GetLines() const { return Lines; }

    // The value of `key`, "" when missing.
    QString Value(const QString& key) const;
    // The value read as a decimal integer; 0 when missing or not a number.
    int IntValue(const QString& key) const;

private:
    QStringList Lines;
};

// The option values the tutor works with, as the options file gives them (the three
// picture names already carry the program folder, the answer template its leading "<"
// removed).
struct TTutorOptions {
    QString DirTest;
    QString DirJournal;
    QString BeforeTest;
    QString ReadLink;       // cReadLink, one %s
    QString SoundLink;      // cSoundLink, one %s
    QString AnsverTemplate; // cAnsverTemplate, two %s: picture, text
    QString DefTextAnsver;
    QString TrueAnsv;
    QString FalseAnsv;
    QString DefAnsv;
    int TimerMinutes = 0;
    // more_time_count: how many times the learner may ask for more time in one test (0,
    // the default, offers none); more_time: minutes added each time (default 5).
    int MoreTimeCount = 0;
    int MoreTimeMinutes = 5;
    // What results sent to a school name the course by (keys beyond the original's):
    // course_id (an IRI, or a word made into one), course_title, test_title, and
    // learner_field, the edit box of the main window where the learner types a name.
    QString CourseId;
    QString CourseTitle;
    QString TestTitle;
    QString LearnerField;
};

// Takes every option from `data` and builds `plan` (cleared first) from the six list keys
// in the order count_test, file_test, type_test, need_title, from_test, to_test. List items
// that are not numbers are read as described in uArrayInt.h and shown in one warning,
// "Ошибка в файле options.txt", naming each key and item; reading goes on.
TTutorOptions ReadTutorOptions(const TKeepData& data, TArrayInt& plan);
