#pragma once
// Test files and the pieces of test generation that need no state.
//
// A test file is XML (Windows-1251 unless it declares UTF-8 or starts with a UTF-8 mark):
//   <LISTDATA title="t.htm" template="q.htm" rep_title="rt.htm" rep_body="rq.htm">
//     <variant1>                      a group; any name, matched only for fixed variants
//       <q>                           a question; any name
//         <QUESTBLOCK1><TEXT>question text</TEXT></QUESTBLOCK1>
//         <TEXTFN>reading.htm</TEXTFN> <SOUNDFN>sound.wav</SOUNDFN>   optional links
//         <QUESTBLOCK2><title>..</title><text>right option</text><text>..</text></QUESTBLOCK2>
//         <RIGHTANSWER separ=",">answer of a text field</RIGHTANSWER>   optional
//         <QUESTBLOCK3>..a second block, like QUESTBLOCK2..</QUESTBLOCK3>  optional
//
// Template contract (page templates of the course): "<quest>", "<num>", "<title1>",
// "<title2>", "<hrefText>", "<hrefSound>"; numbered options "<answerK>", "<idK>",
// "<needK>", "<td tdparamK>", places "<ansK>".."</ansK>" and for the second block
// "<answer2_K>", "<ans2_K>".."</ans2_K>"; an option block "<ansver>".."</ansver>" (8 more
// characters after it are dropped) put at "<ansver_place>" with "<answer1>", "<id1>",
// "<need1>", "<td tdparam1>"; a text field "<id_textfield>" (test page) and "inputparam1",
// value="<need>", "<rightanswer>", "<rans>".."</rans>", "<separ>" (answer page).

#include <QDomDocument>
#include <QDomElement>
#include <QString>
#include <QStringList>
#include <vector>

struct TDatGenQuest {
    QString Title;    // section title of the test page
    QString Template; // question template of the test page
    QString RepTitle; // section title of the answer page
    QString RepBody;  // question template of the answer page
};

// The LISTDATA attributes; an absent attribute gives "".
TDatGenQuest ReadGenQuest(const QDomElement& listData);

// The child elements of `e` in document order.
std::vector<QDomElement> ChildElements(const QDomElement& e);

// Appends every question of `group` in document order.
void AddAllQuestions(const QDomElement& group, std::vector<QDomElement>& drawn);
// Appends one question of `group` not yet in `drawn`, each undrawn one equally likely;
// false (nothing appended) when the group has none left.
bool AddRandomQuestion(const QDomElement& group, std::vector<QDomElement>& drawn);

// Reads a test file through the virtual file access. A missing file shows the not-found
// message; a file that is not well-formed XML, or nests elements deeper than 256 levels
// (refused while it is read, before the document is built), shows "Ошибка в тестовом
// файле" with the name and the reader's message. Both give false. External entities give
// nothing.
bool LoadTestFile(const QString& path, QDomDocument& doc);
// Parses test file bytes, decoded as util/uTextEncoding.h says for XML (a windows-1251
// declaration over UTF-8 bytes reads as UTF-8); `error` gets the reader's message.
bool ParseTestXml(const QByteArray& bytes, QDomDocument& doc, QString* error);

// --- pieces of a question ----------------------------------------------------------
// TTutor::BuildQuestion fills the question's test copy `t` and answer copy `r` of the
// templates with these.

// Draws `count` questions of a test file: each time a random group, then an undrawn
// question of it. When the chosen group is used up, an undrawn question of any group is
// taken instead, and the draw stops when the file has none left.
std::vector<QDomElement> DrawQuestions(const std::vector<QDomElement>& groups, int count);

// The "text" children of an option block (QUESTBLOCK2, QUESTBLOCK3) and its "title".
struct TOptionList {
    QStringList Texts;
    QString Title;
};
TOptionList CollectOptions(const QDomElement& block);

// Place (0-based) of every option: file order, or a random permutation.
std::vector<int> OptionPlaces(int n, bool fileOrder);

// The text edits a question is built with, and where its control ids come from. These
// edit the texts and count ids up from `fieldNo`; a subclass may watch every edit (the
// compiled question templates of uQuestion.h do).
class TQuestionEdits {
public:
    explicit TQuestionEdits(int& fieldNo) : FieldNo(&fieldNo) {}
    virtual ~TQuestionEdits() = default;
    // ReplaceMarker.
    virtual void Replace(QString& s, const QString& marker, const QString& value);
    // Removes the first "open" through the first "close" (letter case ignored), as
    // CutTagged; false when `text` lacks either.
    virtual bool Cut(QString& text, const QString& open, const QString& close);
    // The next control id.
    virtual QString NextId();

protected:
    TQuestionEdits() = default;

private:
    int* FieldNo = nullptr;
};

// Numbered options: option i of the file goes to place k = place[i] + 1, taking the next
// control id; `stem` is the option marker's stem ("answer" or "answer2_"). The file's
// first option is the right one.
void FillNumberedOptions(QString& t, QString& r, const QStringList& texts,
                         const std::vector<int>& place, const QString& stem, int& fieldNo);
void FillNumberedOptions(QString& t, QString& r, const QStringList& texts,
                         const std::vector<int>& place, const QString& stem, TQuestionEdits& edits);

// Takes the block between "<ansver>" and the first "</ansver>" after it out of `s`, with
// the 8 characters that follow the closing marker. False when `s` has no such block.
bool TakeOptionBlock(QString& s, QString& block);
// One copy of each block per option, in an order shuffled by 51 to 150 random swaps, each
// taking the next control id, put at "<ansver_place>"; the file's first option is right.
void FillOptionBlock(QString& t, QString& r, const QString& testBlock, const QString& answerBlock,
                     const QStringList& texts, int& fieldNo);
// The two halves of FillOptionBlock: the shuffled order of `n` options (the random swaps),
// and the blocks filled in that order.
std::vector<int> OptionBlockOrder(int n);
void FillOptionBlock(QString& t, QString& r, const QString& testBlock, const QString& answerBlock,
                     const QStringList& texts, const std::vector<int>& order,
                     TQuestionEdits& edits);

// Whether `s` holds `marker` (not empty), as QString::contains says, without preparing a
// matcher for the call.
bool HasMarker(QStringView s, QStringView marker);

// Replaces every `marker` in `s`, left to right, the values not searched again: the same
// text as QString::replace, made cheaper for the many short markers of a question.
void ReplaceMarker(QString& s, const QString& marker, const QString& value);

// Removes the places "<open m>".."</open m>" for m = from, from+1, ... until neither text
// has one.
void CutUnusedPlaces(QString& t, QString& r, const QString& open, int from);
void CutUnusedPlaces(QString& t, QString& r, const QString& open, int from, TQuestionEdits& edits);
