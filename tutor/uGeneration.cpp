#include "tutor/uGeneration.h"

#include "archive/gPack.h"
#include "archive/gPackPaths.h"
#include "tutor/uTutor.h"
#include "tutor/uTutorText.h"
#include "util/uAppDir.h"
#include "util/uCodePage.h"
#include "util/uDialogs.h"
#include "util/uRandomClock.h"

#include <QRegularExpression>

TDatGenQuest ReadGenQuest(const QDomElement& listData) {
    TDatGenQuest g;
    g.Title = listData.attribute(QStringLiteral("title"));
    g.Template = listData.attribute(QStringLiteral("template"));
    g.RepTitle = listData.attribute(QStringLiteral("rep_title"));
    g.RepBody = listData.attribute(QStringLiteral("rep_body"));
    return g;
}

std::vector<QDomElement> ChildElements(const QDomElement& e) {
    std::vector<QDomElement> out;
    for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        out.push_back(c);
    return out;
}

void AddAllQuestions(const QDomElement& group, std::vector<QDomElement>& drawn) {
    for (QDomElement c = group.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        drawn.push_back(c);
}

namespace {

bool Drawn(const std::vector<QDomElement>& drawn, const QDomElement& e) {
    for (const QDomElement& d : drawn)
        if (d == e)
            return true;
    return false;
}

// Appends the questions of `group` not yet in `drawn` to `left`.
void CollectUndrawn(const QDomElement& group, const std::vector<QDomElement>& drawn,
                    std::vector<QDomElement>& left) {
    for (QDomElement c = group.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        if (!Drawn(drawn, c))
            left.push_back(c);
}

// A number in [0, n) from the installed source, kept in range whatever the source says.
int RandomIndex(int n) {
    const int r = sources::random().Random(n);
    return r >= 0 && r < n ? r : 0;
}

// Appends one of `left`, each equally likely; false when it is empty.
bool DrawOne(const std::vector<QDomElement>& left, std::vector<QDomElement>& drawn) {
    if (left.empty())
        return false;
    drawn.push_back(left[size_t(RandomIndex(int(left.size())))]);
    return true;
}

} // namespace

bool AddRandomQuestion(const QDomElement& group, std::vector<QDomElement>& drawn) {
    std::vector<QDomElement> left;
    CollectUndrawn(group, drawn, left);
    return DrawOne(left, drawn);
}

bool ParseTestXml(const QByteArray& bytes, QDomDocument& doc, QString* error) {
    QString text;
    if (cp1251::hasUtf8Bom(bytes)) {
        text = QString::fromUtf8(bytes.mid(3));
    } else {
        static const QRegularExpression decl(
            QStringLiteral("^\\s*<\\?xml[^>]*encoding\\s*=\\s*[\"']([^\"']+)[\"']"));
        const QString head = QString::fromLatin1(bytes.left(200));
        const QRegularExpressionMatch m = decl.match(head);
        const bool utf8 =
            m.hasMatch() && m.captured(1).compare(QLatin1String("utf-8"), Qt::CaseInsensitive) == 0;
        text = utf8 ? QString::fromUtf8(bytes) : cp1251::decode(bytes);
    }
    QString message;
    int line = 0, column = 0;
    if (doc.setContent(text, &message, &line, &column))
        return true;
    if (error)
        *error = QStringLiteral("%1 (строка %2, позиция %3)").arg(message).arg(line).arg(column);
    return false;
}

bool LoadTestFile(const QString& path, QDomDocument& doc) {
    TPack pack(path); // shows the not-found message for a missing file
    if (pack.isEmpty() && !PackFileExists(path))
        return false;
    QString error;
    if (ParseTestXml(pack.bytes(), doc, &error))
        return true;
    dialogs::ShowMessage(QStringLiteral("Ошибка в тестовом файле\r\n") + path +
                         QStringLiteral("\r\n") + error);
    return false;
}

// --- generation ------------------------------------------------------------------------

namespace {

struct TOptionList {
    QStringList Texts;
    QString Title;
};

TOptionList CollectOptions(const QDomElement& block) {
    TOptionList l;
    for (QDomElement c = block.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
        const QString name = c.tagName();
        if (name.compare(QLatin1String("text"), Qt::CaseInsensitive) == 0)
            l.Texts << c.text();
        else if (name.compare(QLatin1String("title"), Qt::CaseInsensitive) == 0)
            l.Title = c.text();
    }
    return l;
}

// Place (0-based) of every option: file order, or a random permutation.
std::vector<int> Places(int n, bool fileOrder) {
    std::vector<int> place(static_cast<size_t>(n));
    if (fileOrder || n <= 0) {
        for (int i = 0; i < n; ++i)
            place[size_t(i)] = i;
        return place;
    }
    TArrayInt perm;
    perm.RandomPermutation(n);
    for (int i = 0; i < n; ++i)
        place[size_t(i)] = perm.IndexOfCount(i);
    return place;
}

QString Num(int n) {
    return QString::number(n);
}

void Replace(QString& s, const QString& marker, const QString& value) {
    s.replace(marker, value, Qt::CaseSensitive);
}

// Removes the places "<open m>".."</open m>" for m = from, from+1, ... until neither text
// has one.
void CutUnusedPlaces(QString& t, QString& r, const QString& open, int from) {
    for (int m = qMax(from, 1);; ++m) {
        const QString o = QLatin1Char('<') + open + Num(m) + QLatin1Char('>');
        const QString c = QStringLiteral("</") + open + Num(m) + QLatin1Char('>');
        const bool inT = CutTagged(t, o, c);
        const bool inR = CutTagged(r, o, c);
        if (!inT && !inR)
            break;
    }
}

// Numbered options: option i of the file goes to place k = place[i] + 1, taking the next
// control id; `answer` is the option marker's stem ("answer" or "answer2_"). The file's
// first option is the right one.
void FillNumbered(QString& t, QString& r, const QStringList& texts, const std::vector<int>& place,
                  const QString& answer, int& fieldNo) {
    for (int i = 0; i < int(texts.size()); ++i) {
        const QString k = Num(place[size_t(i)] + 1);
        const QString id = Num(++fieldNo);
        const QString& text = texts.at(i);
        const QString answerK = QLatin1Char('<') + answer + k + QLatin1Char('>');
        const QString idK = QStringLiteral("<id") + k + QLatin1Char('>');
        Replace(t, answerK, text);
        Replace(t, idK, id);
        Replace(r, answerK, text);
        Replace(r, idK, id);
        Replace(r, QStringLiteral("<td tdparam") + k + QLatin1Char('>'),
                QStringLiteral("<td tdparam") + id + QStringLiteral("id>"));
        Replace(t, QStringLiteral("<need") + k + QLatin1Char('>'),
                i == 0 ? QStringLiteral("1") : QStringLiteral("0"));
    }
}

// Draws `count` questions of a test file: each time a random group, then an undrawn
// question of it. When the chosen group is used up, an undrawn question of any group is
// taken instead, and the draw stops when the file has none left.
std::vector<QDomElement> DrawQuestions(const std::vector<QDomElement>& groups, int count) {
    std::vector<QDomElement> drawn;
    if (groups.empty())
        return drawn;
    for (int c = 0; c < count; ++c) {
        if (AddRandomQuestion(groups[size_t(RandomIndex(int(groups.size())))], drawn))
            continue;
        std::vector<QDomElement> rest;
        for (const QDomElement& g : groups)
            CollectUndrawn(g, drawn, rest);
        if (!DrawOne(rest, drawn))
            break;
    }
    return drawn;
}

// Takes the block between "<ansver>" and the first "</ansver>" after it out of `s`, with
// the 8 characters that follow the closing marker. False when `s` has no such block.
bool TakeOptionBlock(QString& s, QString& block) {
    static const QString open = QStringLiteral("<ansver>");
    static const QString close = QStringLiteral("</ansver>");
    const qsizetype a = s.indexOf(open);
    if (a < 0)
        return false;
    const qsizetype b = s.indexOf(close, a + open.size());
    if (b < 0)
        return false;
    block = s.mid(a + open.size(), b - a - open.size());
    const qsizetype end = qMin(s.size(), b + close.size() + 8);
    s.remove(a, end - a);
    return true;
}

} // namespace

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
    const std::vector<int> place = Places(n, !rightAnswer.isNull() || type5);

    // 8. title
    if (!options.Title.isEmpty()) {
        Replace(t, QStringLiteral("<title1>"), options.Title);
        Replace(r, QStringLiteral("<title1>"), options.Title);
    }

    if (blockMode) {
        // 9. option block: positions shuffled by 51 to 150 random swaps
        std::vector<int> order(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            order[size_t(i)] = i;
        if (n > 0) {
            const int swaps = 51 + RandomIndex(100);
            for (int s = 0; s < swaps; ++s) {
                const int a = RandomIndex(n), b = RandomIndex(n);
                std::swap(order[size_t(a)], order[size_t(b)]);
            }
        }
        QString testItems, answerItems;
        for (int v : order) {
            const QString id = Num(++FieldNo);
            QString ti = testBlock;
            Replace(ti, QStringLiteral("<answer1>"), options.Texts.at(v));
            Replace(ti, QStringLiteral("<id1>"), id);
            Replace(ti, QStringLiteral("<need1>"),
                    v == 0 ? QStringLiteral("1") : QStringLiteral("0"));
            QString ai = answerBlock;
            Replace(ai, QStringLiteral("<answer1>"), options.Texts.at(v));
            Replace(ai, QStringLiteral("<id1>"), id);
            Replace(ai, QStringLiteral("<td tdparam1>"),
                    QStringLiteral("<td tdparam") + id + QStringLiteral("id>"));
            testItems += QStringLiteral("\r\n") + ti;
            answerItems += QStringLiteral("\r\n") + ai;
        }
        Replace(t, QStringLiteral("<ansver_place>"), testItems);
        Replace(r, QStringLiteral("<ansver_place>"), answerItems);
    } else {
        // 10. numbered options
        FillNumbered(t, r, options.Texts, place, QStringLiteral("answer"), FieldNo);
    }

    // 11. unused option places
    CutUnusedPlaces(t, r, QStringLiteral("ans"), n + 1);

    // 12. second block
    const QDomElement qb3 = q.firstChildElement(QStringLiteral("QUESTBLOCK3"));
    if (!qb3.isNull()) {
        const TOptionList second = CollectOptions(qb3);
        const int n2 = int(second.Texts.size());
        const std::vector<int> place2 = Places(n2, !second.Title.isEmpty());
        if (!second.Title.isEmpty()) {
            Replace(t, QStringLiteral("<title2>"), second.Title);
            Replace(r, QStringLiteral("<title2>"), second.Title);
        }
        FillNumbered(t, r, second.Texts, place2, QStringLiteral("answer2_"), FieldNo);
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
