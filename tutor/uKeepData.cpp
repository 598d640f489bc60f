/*
 * Keeps the options file as raw lines and searches them afresh for each key, so nothing is parsed
 * until it is asked for. Load or SetLines has to supply the lines before ReadTutorOptions runs; it
 * then pulls scalar options through Value and IntValue, and hands the semicolon lists to the
 * caller's plan. Bad list items are gathered along the way and reported together at the end.
 */
#include "tutor/uKeepData.h"

#include "archive/gPack.h"
#include "util/uAppDir.h"
#include "util/uCodePage.h"
#include "util/uDialogs.h"

void TKeepData::Load(const QString& path) {
    Lines = LoadPackStrings(path);
}

QString TKeepData::Value(const QString& key) const {
    for (const QString& line : Lines) {
        // Only the first "=" splits the line, so `a=b=c` gives the name `a` and the value `b=c`.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        if (AnsiSameText(line.left(eq), key))
            return line.mid(eq + 1);
    }
    // A missing key and a key with nothing after "=" look the same to the caller.
    return {};
}

int TKeepData::IntValue(const QString& key) const {
    int value = 0;
    return ReadListInt(Value(key), value) ? value : 0;
}

TTutorOptions ReadTutorOptions(const TKeepData& data, TArrayInt& plan) {
    TTutorOptions o;
    o.DirTest = data.Value(QStringLiteral("dir_test"));
    o.DirJournal = data.Value(QStringLiteral("dir_journal"));
    o.BeforeTest = data.Value(QStringLiteral("before_test"));
    o.ReadLink = data.Value(QStringLiteral("cReadLink"));
    o.SoundLink = data.Value(QStringLiteral("cSoundLink"));
    o.AnsverTemplate = data.Value(QStringLiteral("cAnsverTemplate"));
    // Exactly one "<" goes: `<<b>` becomes `<b>`.
    if (o.AnsverTemplate.startsWith(QLatin1Char('<')))
        o.AnsverTemplate.remove(0, 1);
    o.DefTextAnsver = data.Value(QStringLiteral("defTextAnsver"));
    // Joined with no separator; without the key the result is the bare program folder, not an
    // empty string.
    o.TrueAnsv = AppDir() + data.Value(QStringLiteral("true_ansv"));
    o.FalseAnsv = AppDir() + data.Value(QStringLiteral("false_ansv"));
    o.DefAnsv = AppDir() + data.Value(QStringLiteral("def_ansv"));
    o.TimerMinutes = data.IntValue(QStringLiteral("timer"));
    o.MoreTimeCount = qMax(0, data.IntValue(QStringLiteral("more_time_count")));
    // An absent or empty more_time keeps the default 5, while `0`, `-3` or `abc` gives 0.
    if (!data.Value(QStringLiteral("more_time")).isEmpty())
        o.MoreTimeMinutes = qMax(0, data.IntValue(QStringLiteral("more_time")));
    o.CourseId = data.Value(QStringLiteral("course_id")).trimmed();
    o.CourseTitle = data.Value(QStringLiteral("course_title")).trimmed();
    o.TestTitle = data.Value(QStringLiteral("test_title")).trimmed();
    o.LearnerField = data.Value(QStringLiteral("learner_field")).trimmed();

    const QString sep = QStringLiteral(";");
    QStringList problems;
    auto note = [&problems](const char* key, const QStringList& bad) {
        for (const QString& item : bad)
            problems << QStringLiteral("%1: '%2' не является целым числом")
                            .arg(QLatin1String(key), item);
    };
    QStringList bad;
    plan.Clear();
    plan.ParseCounts(data.Value(QStringLiteral("count_test")), sep, &bad);
    note("count_test", bad);
    plan.ParseNames(data.Value(QStringLiteral("file_test")), sep, 0);
    // Emptied between lists so that one key's bad items are not noted under the next.
    bad.clear();
    plan.ParseTypes(data.Value(QStringLiteral("type_test")), sep, 0, &bad);
    note("type_test", bad);
    bad.clear();
    plan.ParseTitles(data.Value(QStringLiteral("need_title")), sep, 0, &bad);
    note("need_title", bad);
    bad.clear();
    plan.ParseFirsts(data.Value(QStringLiteral("from_test")), sep, 0, &bad);
    note("from_test", bad);
    bad.clear();
    plan.ParseLasts(data.Value(QStringLiteral("to_test")), sep, 0, &bad);
    note("to_test", bad);
    if (!problems.isEmpty())
        dialogs::ShowWarning(QStringLiteral("Ошибка в файле options.txt\r\n") +
                             problems.join(QStringLiteral("\r\n")));
    return o;
}
