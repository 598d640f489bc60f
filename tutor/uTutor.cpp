/*
 * Runs a test from its generation to its mark. GenerateTest resets the attempt, draws questions
 * from the files of the plan and fills two pages in step, the one shown and the one for the
 * answers; FieldNo numbers the controls on both, and FieldIds with FieldAnswers hold the right
 * answers by index. Tick then moves the clock, and CheckTest compares the controls with those
 * lists, closes the attempt and writes journal row and statements. Options have to be set before
 * GenerateTest, and CheckTest relies on the counts, fields and registration the last GenerateTest
 * left.
 */
#include "tutor/uTutor.h"

#include "archive/gPack.h"
#include "tutor/uChecking.h"
#include "tutor/uResults.h"
#include "tutor/uTutorText.h"
#include "util/uAppDir.h"
#include "util/uCodePage.h"
#include "util/uDialogs.h"
#include "util/uRandomClock.h"

#include <QLocale>
#include <map>
#include <memory>

namespace {

QString Num(int n) {
    return QString::number(n);
}

void Replace(QString& s, const QString& marker, const QString& value) {
    ReplaceMarker(s, marker, value);
}

// `to` becomes a copy of `from` in its own buffer, kept if it is large enough.
void Copy(QString& to, const QString& from) {
    // Appending a view copies the characters into the capacity that resize(0) leaves in place;
    // assigning the string would share the buffer of `from`, and the next edit would have to
    // allocate a new one.
    to.resize(0);
    to += QStringView(from);
}

} // namespace

void TTutor::ReadOptions(const QString& path) {
    TKeepData data;
    data.Load(path);
    // ReadTutorOptions fills TestPlan as well as the returned options. TimerMinutes and the
    // journal's folder are copies of option values, so both are renewed whenever Opt is.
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
    // At or below zero each further tick returns true again, so the caller stops ticking after the
    // first. InTest is not looked at here.
    if (Timed()) {
        --SecondsLeft;
        return SecondsLeft <= 0;
    }
    ++Elapsed;
    return false;
}

int TTutor::WarningSeconds() const {
    if (!Timed())
        return 0;
    // Added time counts: a one-minute test warns at 20 seconds, but after one more minute its
    // total is 120 and it warns at 60.
    return TimerMinutes * 60 + AddedSeconds > 60 ? 60 : 20;
}

QString TTutor::Announcement() const {
    if (!Timed() || !InTest || SecondsLeft <= 0)
        return {};
    // Compares for equality, so it has to be asked after each tick; a skipped second skips its
    // phrase. Added time can lift SecondsLeft above a mark again, which is then announced a second
    // time.
    if (SecondsLeft == 600 || SecondsLeft == 300 || SecondsLeft == 60 ||
        SecondsLeft == WarningSeconds())
        return TimeLeftPhrase(SecondsLeft);
    return {};
}

bool TTutor::AddTime() {
    if (!InTest || SecondsLeft <= 0 || MoreTimeLeft() <= 0)
        return false;
    const int added = Opt.MoreTimeMinutes * 60;
    // Both counters rise by the same amount, so SecondsUsed does not jump: with 400 of 600 seconds
    // left, 200 are used, and after five more minutes 900 - 700 is still 200.
    SecondsLeft += added;
    AddedSeconds += added;
    --FMoreTimeLeft;
    return true;
}

QString TTutor::TimerText() const {
    return FormatSeconds(Timed() ? SecondsLeft : Elapsed);
}

int TTutor::SecondsUsed() const {
    if (Timed()) {
        const int total = TimerMinutes * 60 + AddedSeconds;
        return qBound(0, total - SecondsLeft, total);
    }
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
    const QString date = JournalDate(sources::clock().Now().date(), QLocale::system());
    screen.JournalRow =
        QStringLiteral("<tr align=\"center\"> <td>%1/%2</td> <td>%3</td> <td>%4</td> "
                       "<td>%5</td> </tr>\r\n<insert>")
            .arg(RightCount)
            .arg(QuestionCount)
            .arg(screen.Mark, date, FormatSeconds(SecondsUsed()));
    TCheckRecord record = MakeCheckRecord(screen.Mark.toInt());
    record.Items = JudgeQuestions(Asked, controls, result.Counted);
    const QJsonArray statements = BuildStatements(record);
    screen.JournalWritten = Journal.AppendJournal(screen.JournalRow, [&] {
        return SaveCheckResults(Journal.JournalFolder(), statements, Outbox);
    });
    // Cleared after a failed write, so that statements of an earlier check are not left behind.
    LastStatements = screen.JournalWritten ? statements : QJsonArray();
    return screen;
}

// Leaves Items for the caller to fill. It reads the account, the clock and the attempt's counters
// at the moment of the call, so RightCount has to be set already.
TCheckRecord TTutor::MakeCheckRecord(int mark) const {
    TCheckRecord r;
    const TAccount account = CurrentAccount();
    r.Learner = LearnerName.trimmed().isEmpty() ? account.FullName : LearnerName.trimmed();
    r.Login = account.Login;
    r.HomePage = HomePage.isEmpty() ? DefaultHomePage(account.Host) : HomePage;
    r.CourseId = Opt.CourseId;
    r.CourseTitle = Opt.CourseTitle;
    r.TestTitle = Opt.TestTitle.isEmpty() ? QStringLiteral("Тест") : Opt.TestTitle;
    if (AttemptVariant > 0)
        r.TestTitle += QStringLiteral(", вариант %1").arg(AttemptVariant);
    r.PlanKey = PlanKey(TestPlan);
    r.Variant = AttemptVariant;
    r.Registration = Registration.isEmpty() ? NewUuid() : Registration;
    r.Finished = sources::clock().Now();
    r.Right = RightCount;
    r.Questions = QuestionCount;
    r.Mark = mark;
    r.Seconds = SecondsUsed();
    return r;
}

std::vector<TControlFill>
TTutor::FillRightAnswers(const std::vector<TFormControl>& controls) const {
    if (!InTest)
        return {};
    return ::FillRightAnswers(controls, FieldIds, FieldAnswers);
}

// --- test generation -------------------------------------------------------------------

int TTutor::ReadQuestion(const QDomElement& q, int planIndex, bool blockMode,
                         TQuestionParts& p) const {
    // 3. question text
    const QDomElement qb1 = q.firstChildElement(QStringLiteral("QUESTBLOCK1"));
    // The order of the returns matters to BuildQuestion: code 1 leaves the parts empty, while code
    // 2 comes after text and links are read, so these can still be shown.
    if (qb1.isNull())
        return 1;
    p.QuestText = qb1.firstChildElement(QStringLiteral("TEXT")).text();

    // 4., 5. reading text and sound links
    const QString textFn = q.firstChildElement(QStringLiteral("TEXTFN")).text();
    p.HasTextLink = !textFn.isEmpty();
    if (p.HasTextLink)
        p.TextLink = FormatText(Opt.ReadLink, {Opt.DirTest + textFn});
    const QString soundFn = q.firstChildElement(QStringLiteral("SOUNDFN")).text();
    p.HasSoundLink = !soundFn.isEmpty();
    if (p.HasSoundLink)
        p.SoundLink = FormatText(Opt.SoundLink, {Opt.DirTest + soundFn});

    // 6. options
    const QDomElement qb2 = q.firstChildElement(QStringLiteral("QUESTBLOCK2"));
    if (qb2.isNull())
        return 2;
    p.Options = CollectOptions(qb2);
    const int n = int(p.Options.Texts.size());

    // 7. order
    const QDomElement rightAnswer = q.firstChildElement(QStringLiteral("RIGHTANSWER"));
    const bool type5 =
        planIndex >= 0 && planIndex < TestPlan.Count() && TestPlan.GetType(planIndex) == 5;
    p.HasRight = !rightAnswer.isNull();
    if (p.HasRight) {
        p.Separ = rightAnswer.attribute(QStringLiteral("separ"));
        p.Right = rightAnswer.text();
    }
    // The random choices start here, after both early returns, so a question that failed to read
    // can be read again without having used any up.
    p.Place = OptionPlaces(n, p.HasRight || type5);
    // 9. the order of an option block
    if (blockMode)
        p.BlockOrder = OptionBlockOrder(n);

    // 12. second block
    const QDomElement qb3 = q.firstChildElement(QStringLiteral("QUESTBLOCK3"));
    p.HasSecond = !qb3.isNull();
    if (p.HasSecond) {
        p.Second = CollectOptions(qb3);
        p.Place2 = OptionPlaces(int(p.Second.Texts.size()), !p.Second.Title.isEmpty());
    }
    return 0;
}

void TTutor::BuildQuestion(const QDomElement& q, QString& t, QString& r, int planIndex,
                           QChar fifth) {
    Q_UNUSED(fifth);
    if (q.isNull())
        return;

    // 2. option blocks
    QString testBlock, answerBlock;
    const bool blockMode = TakeOptionBlock(t, testBlock);
    TakeOptionBlock(r, answerBlock);

    TQuestionParts parts;
    // GenerateTest comes this way when the compiled templates do not serve or its own reading
    // failed, so a faulty question can be read twice while its message appears only here.
    const int read = ReadQuestion(q, planIndex, blockMode, parts);
    if (read == 1) {
        dialogs::ShowMessage(QStringLiteral("Не найдена нода QUESTBLOCK1"));
        return;
    }
    // Text and links still reach both pages. Returning before FinishQuestion means that no text
    // field is numbered and no right answer recorded.
    if (read == 2) {
        Replace(t, QStringLiteral("<quest>"), parts.QuestText);
        Replace(r, QStringLiteral("<quest>"), parts.QuestText);
        if (parts.HasTextLink) {
            Replace(t, QStringLiteral("<hrefText>"), parts.TextLink);
            Replace(r, QStringLiteral("<hrefText>"), parts.TextLink);
        }
        if (parts.HasSoundLink) {
            Replace(t, QStringLiteral("<hrefSound>"), parts.SoundLink);
            Replace(r, QStringLiteral("<hrefSound>"), parts.SoundLink);
        }
        dialogs::ShowMessage(QStringLiteral("Не найдена нода QUESTBLOCK2"));
        return;
    }
    TQuestionEdits edits(FieldNo);
    FillQuestion(t, r, testBlock, answerBlock, blockMode, parts, edits);
    FinishQuestion(t, r, parts);
}

void TTutor::FinishQuestion(QString& t, QString& r, const TQuestionParts& parts) {
    // 13. text field
    if (HasMarker(t, u"id_textfield") || (HasMarker(r, u"inputparam1") && !HasMarker(r, u"id="))) {
        // One number serves both pages: with FieldNo at 6 the text field becomes 7 on each, and
        // step 14 records its answer under 7.
        ++FieldNo;
        const QString id = Num(FieldNo);
        Replace(t, QStringLiteral("<id_textfield>"), id);
        Replace(r, QStringLiteral("<id_textfield>"), id);
        Replace(r, QStringLiteral("inputparam1"), QStringLiteral("id=\"") + id + QLatin1Char('"'));
    }

    // 14. right answer of a text field
    const QString& right = parts.Right;
    // An empty RIGHTANSWER is treated as none here, although HasRight was true when the option
    // places were chosen.
    if (parts.HasRight && !right.isEmpty()) {
        const QString id = Num(FieldNo);
        // Must come before <need> is filled in, because it finds the input by that marker. The id
        // is the last number given out.
        Replace(r, QStringLiteral("value=\"<need>\""),
                QStringLiteral("value=\"<need>\" id=\"") + id +
                    QStringLiteral("\" testtype=\"B\""));
        Replace(r, QStringLiteral("<rightanswer>"), ShownAnswer(right));
        Replace(r, QStringLiteral("<need>"), right);
        FieldIds << id;
        FieldAnswers << right;
    } else {
        TQuestionEdits edits(FieldNo);
        edits.Cut(r, QStringLiteral("<rans>"), QStringLiteral("</rans>"));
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

    // One second too many, since the Tick below takes it off: ten minutes start as 601 and show
    // 600. Elapsed starts at -1 for the same reason.
    SecondsLeft = TimerMinutes * 60 + 1;
    AddedSeconds = 0;
    FMoreTimeLeft = Opt.MoreTimeCount;
    Elapsed = -1;
    Tick(); // the label shows the full duration (or 00:00:00 without a limit)

    TestPage.Clear();
    AnswerPage.Clear();
    FieldNo = 0;
    QuestionCount = 0;
    Asked.clear();
    Registration = NewUuid();
    // Remembered for MakeCheckRecord, because VariantMode is switched off at the end and the next
    // test is drawn at random unless the mode is set anew.
    AttemptVariant = VariantMode ? VariantNo : 0;
    const QString header = LoadPackText(Opt.DirTest + QStringLiteral("header.htm"));
    TestPage.Add(header);
    AnswerPage.Add(header);

    const int entries = TestPlan.Count();
    QString t, r; // a question's two copies of the templates
    std::map<std::pair<QString, QString>, std::unique_ptr<TQuestionTemplates>> compiledTemplates;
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
                    // VariantNo 3 takes the first group named variant3, in upper or lower case.
                    // Without such a group nothing is drawn and the file adds neither titles nor
                    // questions.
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
                // First and Last count from 1. With 10 drawn, First 3 and Last 5 give p = 2, 3, 4;
                // a Last of 0 or above 10 means 10, and a First of 0 or 12 goes back to the start.
                int first = entry.First - 1;
                if (first < 0 || first > count)
                    first = 0;
                int last = entry.Last;
                if (last <= 0 || last > count)
                    last = count;

                // Files of a course mostly share their templates, and so their programs.
                std::unique_ptr<TQuestionTemplates>& kept =
                    compiledTemplates[{testTemplate, answerTemplate}];
                // A new key leaves an empty pointer, so a pair of templates is compiled at its
                // first use and shared by later files with the same two texts.
                if (!kept)
                    kept = std::make_unique<TQuestionTemplates>(testTemplate, answerTemplate);
                TQuestionTemplates& compiled = *kept;
                QString fileName = entry.Name;
                fileName = fileName.mid(qMax(fileName.lastIndexOf(QLatin1Char('\\')),
                                             fileName.lastIndexOf(QLatin1Char('/'))) +
                                        1);
                // In "testA1.xml" this is the A. A shorter name gives a null character, which
                // matches no case below, so its questions are numbered 0.
                const QChar fifth = fileName.size() >= 5 ? fileName.at(4) : QChar();
                int number = 0;
                for (int p = first; p < last; ++p) {
                    // The counters run on across files: two A files with 3 and 4 questions are
                    // numbered 1 to 7. The totals for A and B become CountA and CountB, which
                    // CheckTest marks against.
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
                    // The copies are made in buffers kept from question to question, so
                    // that they allocate nothing once they are grown.
                    const QString num = Num(number);
                    const QDomElement& q = drawn[size_t(p)];
                    TQuestionParts parts;
                    // Taken before filling. A question without controls leaves FieldNo below
                    // firstId, which makes the range empty.
                    const int firstId = FieldNo + 1;
                    const bool built = compiled.Usable() && !q.isNull() &&
                                       ReadQuestion(q, i, compiled.BlockMode(), parts) == 0;
                    if (built) {
                        // The same parts are used after a failed Fill, so the choices already made
                        // stand; only the copies are started afresh.
                        if (!compiled.Fill(parts, num, FieldNo, t, r)) {
                            Copy(t, testTemplate);
                            Copy(r, answerTemplate);
                            FillQuestionByEdits(t, r, num, parts, FieldNo);
                        }
                        FinishQuestion(t, r, parts);
                    } else {
                        Copy(t, testTemplate);
                        Copy(r, answerTemplate);
                        // BuildQuestion does not fill <num>, so it is done before the call.
                        Replace(t, QStringLiteral("<num>"), num);
                        Replace(r, QStringLiteral("<num>"), num);
                        BuildQuestion(q, t, r, i, fifth);
                    }
                    TestPage.Add(t);
                    AnswerPage.Add(r);
                    ++QuestionCount;
                    Asked.push_back(AskedQuestion(q, entry.Name, firstId, FieldNo,
                                                  built ? &parts : nullptr, compiled.BlockMode()));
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
