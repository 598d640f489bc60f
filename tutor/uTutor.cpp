#include "tutor/uTutor.h"

#include "archive/gPack.h"
#include "tutor/uChecking.h"
#include "tutor/uTutorText.h"
#include "util/uAppDir.h"
#include "util/uCodePage.h"
#include "util/uDialogs.h"
#include "util/uRandomClock.h"

#include <QLocale>

namespace {

QString Num(int n) {
    return QString::number(n);
}

void Replace(QString& s, const QString& marker, const QString& value) {
    ReplaceMarker(s, marker, value);
}

} // namespace

void TTutor::ReadOptions(const QString& path) {
    TKeepData data;
    data.Load(path);
    Opt = ReadTutorOptions(data, TestPlan);
    TimerMinutes = Opt.TimerMinutes;
    Journal.SetDirJournal(Opt.DirJournal);
}

void TTutor::SetOptions(const TTutorOptions& options) {
    Opt = options;
    TimerMinutes = Opt.TimerMinutes;
    Journal.SetDirJournal(Opt.DirJournal);
}

QString TTutor::ShowInstruction() {
    InTest = false;
    return Opt.BeforeTest;
}

bool TTutor::Tick() {
    if (Timed()) {
        --SecondsLeft;
        return SecondsLeft <= 0;
    }
    ++Elapsed;
    return false;
}

QString TTutor::TimerText() const {
    return FormatSeconds(Timed() ? SecondsLeft : Elapsed);
}

int TTutor::SecondsUsed() const {
    if (Timed())
        return qBound(0, TimerMinutes * 60 - SecondsLeft, TimerMinutes * 60);
    return qMax(Elapsed, 0);
}

TTutor::TAnswerScreen TTutor::CheckTest(const std::vector<TFormControl>& controls) {
    InTest = false;
    TCheckOptions co;
    co.TrueAnsv = Opt.TrueAnsv;
    co.FalseAnsv = Opt.FalseAnsv;
    co.DefAnsv = Opt.DefAnsv;
    co.AnsverTemplate = Opt.AnsverTemplate;
    co.DefTextAnsver = Opt.DefTextAnsver;
    const TCheckResult result =
        CheckAnswers(controls, AnswerPage.Text(), FieldIds, FieldAnswers, co);
    RightCount = result.RightCount;

    TAnswerScreen screen;
    screen.Html = result.Page;
    screen.BaseFolder = AppDir() + Opt.DirTest;
    screen.Mark = TestMark(MarkFor(result.RightA, CountA), MarkFor(result.RightB, CountB),
                           RightCount, QuestionCount);
    const QString date =
        QLocale::system().toString(sources::clock().Now().date(), QLocale::ShortFormat);
    screen.JournalRow =
        QStringLiteral("<tr align=\"center\"> <td>%1/%2</td> <td>%3</td> <td>%4</td> "
                       "<td>%5</td> </tr>\r\n<insert>")
            .arg(RightCount)
            .arg(QuestionCount)
            .arg(screen.Mark, date, FormatSeconds(SecondsUsed()));
    screen.JournalWritten = Journal.AppendJournal(screen.JournalRow);
    return screen;
}

std::vector<TControlFill>
TTutor::FillRightAnswers(const std::vector<TFormControl>& controls) const {
    if (!InTest)
        return {};
    return ::FillRightAnswers(controls, FieldIds, FieldAnswers);
}

// --- test generation -------------------------------------------------------------------

void TTutor::BuildQuestion(const QDomElement& q, QString& t, QString& r, int planIndex,
                           QChar fifth) {
    Q_UNUSED(fifth);
    if (q.isNull())
        return;

    // 2. option blocks
    QString testBlock, answerBlock;
    const bool blockMode = TakeOptionBlock(t, testBlock);
    TakeOptionBlock(r, answerBlock);

    // 3. question text
    const QDomElement qb1 = q.firstChildElement(QStringLiteral("QUESTBLOCK1"));
    if (qb1.isNull()) {
        dialogs::ShowMessage(QStringLiteral("Не найдена нода QUESTBLOCK1"));
        return;
    }
    const QString questText = qb1.firstChildElement(QStringLiteral("TEXT")).text();
    Replace(t, QStringLiteral("<quest>"), questText);
    Replace(r, QStringLiteral("<quest>"), questText);

    // 4., 5. reading text and sound links
    const QString textFn = q.firstChildElement(QStringLiteral("TEXTFN")).text();
    if (!textFn.isEmpty()) {
        const QString link = FormatText(Opt.ReadLink, {Opt.DirTest + textFn});
        Replace(t, QStringLiteral("<hrefText>"), link);
        Replace(r, QStringLiteral("<hrefText>"), link);
    }
    const QString soundFn = q.firstChildElement(QStringLiteral("SOUNDFN")).text();
    if (!soundFn.isEmpty()) {
        const QString link = FormatText(Opt.SoundLink, {Opt.DirTest + soundFn});
        Replace(t, QStringLiteral("<hrefSound>"), link);
        Replace(r, QStringLiteral("<hrefSound>"), link);
    }

    // 6. options
    const QDomElement qb2 = q.firstChildElement(QStringLiteral("QUESTBLOCK2"));
    if (qb2.isNull()) {
        dialogs::ShowMessage(QStringLiteral("Не найдена нода QUESTBLOCK2"));
        return;
    }
    const TOptionList options = CollectOptions(qb2);
    const int n = int(options.Texts.size());

    // 7. order
    const QDomElement rightAnswer = q.firstChildElement(QStringLiteral("RIGHTANSWER"));
    const bool type5 =
        planIndex >= 0 && planIndex < TestPlan.Count() && TestPlan.GetType(planIndex) == 5;
    if (!rightAnswer.isNull())
        Replace(r, QStringLiteral("<separ>"), rightAnswer.attribute(QStringLiteral("separ")));
    const std::vector<int> place = OptionPlaces(n, !rightAnswer.isNull() || type5);

    // 8. title
    if (!options.Title.isEmpty()) {
        Replace(t, QStringLiteral("<title1>"), options.Title);
        Replace(r, QStringLiteral("<title1>"), options.Title);
    }

    if (blockMode) {
        // 9. option block
        FillOptionBlock(t, r, testBlock, answerBlock, options.Texts, FieldNo);
    } else {
        // 10. numbered options
        FillNumberedOptions(t, r, options.Texts, place, QStringLiteral("answer"), FieldNo);
    }

    // 11. unused option places
    CutUnusedPlaces(t, r, QStringLiteral("ans"), n + 1);

    // 12. second block
    const QDomElement qb3 = q.firstChildElement(QStringLiteral("QUESTBLOCK3"));
    if (!qb3.isNull()) {
        const TOptionList second = CollectOptions(qb3);
        const int n2 = int(second.Texts.size());
        const std::vector<int> place2 = OptionPlaces(n2, !second.Title.isEmpty());
        if (!second.Title.isEmpty()) {
            Replace(t, QStringLiteral("<title2>"), second.Title);
            Replace(r, QStringLiteral("<title2>"), second.Title);
        }
        FillNumberedOptions(t, r, second.Texts, place2, QStringLiteral("answer2_"), FieldNo);
        CutUnusedPlaces(t, r, QStringLiteral("ans2_"), n2 + 1);
    } else {
        CutUnusedPlaces(t, r, QStringLiteral("ans2_"), 1);
    }

    // 13. text field
    if (t.contains(QLatin1String("id_textfield")) ||
        (r.contains(QLatin1String("inputparam1")) && !r.contains(QLatin1String("id=")))) {
        ++FieldNo;
        const QString id = Num(FieldNo);
        Replace(t, QStringLiteral("<id_textfield>"), id);
        Replace(r, QStringLiteral("<id_textfield>"), id);
        Replace(r, QStringLiteral("inputparam1"), QStringLiteral("id=\"") + id + QLatin1Char('"'));
    }

    // 14. right answer of a text field
    const QString right = rightAnswer.text();
    if (!rightAnswer.isNull() && !right.isEmpty()) {
        const QString id = Num(FieldNo);
        Replace(r, QStringLiteral("value=\"<need>\""),
                QStringLiteral("value=\"<need>\" id=\"") + id +
                    QStringLiteral("\" testtype=\"B\""));
        Replace(r, QStringLiteral("<rightanswer>"), right);
        Replace(r, QStringLiteral("<need>"), right);
        FieldIds << id;
        FieldAnswers << right;
    } else {
        CutTagged(r, QStringLiteral("<rans>"), QStringLiteral("</rans>"));
        Replace(r, QStringLiteral("<need>"), QString());
    }
}

TTutor::TTestScreen TTutor::GenerateTest(const std::function<void(int)>& progress) {
    InTest = true;
    int counterA = 0, counterB = 0, counterC = 0;
    FieldIds.clear();
    FieldAnswers.clear();
    if (progress)
        progress(0);

    SecondsLeft = TimerMinutes * 60 + 1;
    Elapsed = -1;
    Tick(); // the label shows the full duration (or 00:00:00 without a limit)

    TestPage.Clear();
    AnswerPage.Clear();
    FieldNo = 0;
    QuestionCount = 0;
    const QString header = LoadPackText(Opt.DirTest + QStringLiteral("header.htm"));
    TestPage.Add(header);
    AnswerPage.Add(header);

    const int entries = TestPlan.Count();
    for (int i = 0; i < entries; ++i) {
        const TDataInt& entry = TestPlan.Entry(i);
        QDomDocument doc;
        if (LoadTestFile(entry.Name, doc)) {
            const QDomElement listData = doc.documentElement();
            if (listData.tagName() == QLatin1String("LISTDATA")) {
                GenQuest = ReadGenQuest(listData);
                const std::vector<QDomElement> groups = ChildElements(listData);
                std::vector<QDomElement> drawn;
                if (VariantMode) {
                    const QString wanted = QStringLiteral("variant") + Num(VariantNo);
                    for (const QDomElement& g : groups)
                        if (AnsiLowerCase(g.tagName()) == wanted) {
                            AddAllQuestions(g, drawn);
                            break;
                        }
                } else {
                    drawn = DrawQuestions(groups, entry.Count);
                }

                const int count = int(drawn.size());
                QString testTemplate, answerTemplate;
                if (count > 0) {
                    if (entry.NeedTitle)
                        TestPage.Add(LoadPackText(Opt.DirTest + GenQuest.Title));
                    testTemplate = LoadPackText(Opt.DirTest + GenQuest.Template);
                    AnswerPage.Add(LoadPackText(Opt.DirTest + GenQuest.RepTitle));
                    answerTemplate = LoadPackText(Opt.DirTest + GenQuest.RepBody);
                }
                int first = entry.First - 1;
                if (first < 0 || first > count)
                    first = 0;
                int last = entry.Last;
                if (last <= 0 || last > count)
                    last = count;

                QString fileName = entry.Name;
                fileName = fileName.mid(qMax(fileName.lastIndexOf(QLatin1Char('\\')),
                                             fileName.lastIndexOf(QLatin1Char('/'))) +
                                        1);
                const QChar fifth = fileName.size() >= 5 ? fileName.at(4) : QChar();
                int number = 0;
                for (int p = first; p < last; ++p) {
                    switch (fifth.toLatin1()) {
                    case 'A':
                    case 'a':
                        number = ++counterA;
                        break;
                    case 'B':
                    case 'b':
                        number = ++counterB;
                        break;
                    case 'C':
                    case 'c':
                        number = ++counterC;
                        break;
                    default:
                        break;
                    }
                    QString t = testTemplate;
                    QString r = answerTemplate;
                    Replace(t, QStringLiteral("<num>"), Num(number));
                    Replace(r, QStringLiteral("<num>"), Num(number));
                    BuildQuestion(drawn[size_t(p)], t, r, i, fifth);
                    TestPage.Add(t);
                    AnswerPage.Add(r);
                    ++QuestionCount;
                }
            }
        }
        if (progress)
            progress((i + 1) * 100 / qMax(entries, 1));
    }
    VariantMode = false;

    const QString footer = LoadPackText(Opt.DirTest + QStringLiteral("footer.htm"));
    TestPage.Add(footer);
    AnswerPage.Add(footer);

    CountA = counterA;
    CountB = counterB;

    TTestScreen screen;
    screen.Html = TestPage.Text();
    screen.BaseFolder = AppDir() + Opt.DirTest;
    screen.TimerText = TimerText();
    screen.Timed = Timed();
    return screen;
}
