#pragma once
// A question's two template copies filled from what was read of it, one edit after another
// (FillQuestion), and the same result from templates compiled once per file
// (TQuestionTemplates).
//
// Filling edits each copy some thirty times, and every edit searches the whole copy. The
// compiled templates run those edits once per shape of question (its option count and
// order, which optional parts it has) on copies where every inserted text is one
// placeholder character, and then build each question of that shape by putting its texts
// in place of the placeholders, in one pass.
//
// That gives the edits' own result as long as no search an edit makes could find a
// marker that reaches into an inserted text. Every marker the fill searches for is "<",
// a word and ">" with no other "<" or ">" in it, so a marker found is always a whole
// stretch from a "<" to the next ">" (an "angle"). When no inserted text holds "<" or
// ">" (checked for every question), the angles of the real copies are those of the
// placeholder copies with the placeholders filled in, and only an angle that holds a
// placeholder could differ. After every edit of the placeholder run each such angle is
// matched against every marker the fill can search for, the placeholders standing for
// any text (digits for numbers): a shape where one could match is built edit by edit.

#include "tutor/uGeneration.h"

#include <QHash>
#include <QString>
#include <memory>
#include <vector>

// What a question puts into its templates, read from its test file, with the random
// choices made for it (in the order the edits would make them).
struct TQuestionParts {
    QString QuestText;
    bool HasTextLink = false, HasSoundLink = false;
    QString TextLink, SoundLink;
    TOptionList Options;
    bool HasRight = false; // a RIGHTANSWER element
    QString Separ, Right;
    std::vector<int> Place;      // numbered options
    std::vector<int> BlockOrder; // option block
    bool HasSecond = false;
    TOptionList Second;
    std::vector<int> Place2;
};

// The question text, links, options, the unused option places cut and the second block,
// one edit after another. `t` and `r` are the templates with their number in place and
// their option blocks taken (`blockMode`: the test template had one).
void FillQuestion(QString& t, QString& r, const QString& testBlock, const QString& answerBlock,
                  bool blockMode, const TQuestionParts& parts, TQuestionEdits& edits);
// What TQuestionTemplates::Fill gives, one edit after another: `t` and `r` are copies of
// the templates; "<num>" is put in, their option blocks taken and FillQuestion done.
void FillQuestionByEdits(QString& t, QString& r, const QString& num, const TQuestionParts& parts,
                         int& fieldNo);

// The two templates of a test file, compiled per shape of question as it comes up.
class TQuestionTemplates {
public:
    TQuestionTemplates(const QString& testTemplate, const QString& answerTemplate);
    ~TQuestionTemplates();

    // False when these templates are always built edit by edit.
    bool Usable() const { return Ready; }
    // Whether the test template holds an option block (once its number is in place).
    bool BlockMode() const { return Block; }
    // Sets `t` and `r` to what the templates become with `num` for "<num>", their option
    // blocks taken and FillQuestion done, ids counted up from `fieldNo`. False, changing
    // nothing, when this question has to be built edit by edit.
    bool Fill(const TQuestionParts& parts, const QString& num, int& fieldNo, QString& t,
              QString& r);

private:
    struct TProgram;
    const TProgram* ProgramFor(const TQuestionParts& parts);

    QString Test, Answer;
    bool Ready = false; // the templates could be prepared
    bool Block = false;
    QString TestBlock, AnswerBlock; // placeholder copies
    QString TestPrepared, AnswerPrepared;
    QHash<QByteArray, std::shared_ptr<TProgram>> Programs; // null: build edit by edit
};
