// Builds questions from two templates through the compiled templates and edit by edit, and
// requires the same texts and ids whenever the compiled templates take a question. The
// input chooses the templates and texts: pieces of markers and markup from a list, or raw
// bytes of its own, so the fuzzer can grow marker forms the list lacks.

#include "fuzz/FuzzSupport.h"

#include "tutor/uQuestion.h"
#include "util/uCodePage.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>

namespace {

const QStringList& Pieces() {
    static const QStringList pieces =
        QStringLiteral(
            "<num>|<quest>|<hrefText>|<hrefSound>|<separ>|<title1>|<title2>|<answer1>|"
            "<answer2>|<answer3>|<ANSWER1>|<id1>|<id2>|<id3>|<need1>|<need2>|"
            "<td tdparam1>|<td tdparam2>|<ans1>|</ans1>|<ans2>|</ans2>|<ANS3>|</ans3>|"
            "<ans4>|</ans4>|<Ans5>|</ANS5>|<ans2_1>|</ans2_1>|<answer2_1>|<answer2_2>|"
            "<ansver>|</ansver>|<ansver_place>|<id_textfield>|inputparam1|<need>|"
            "<input type=\"radio\" name=\"q|\" id=\"|\">|<tr><td>|</td></tr>|<|>|id|<i|d1>|"
            "<an|s2>|<AN|S1>|</a|ns1>|<a\u017F|<\u017F|<\u212A|=|x|12345678|\r\n|<td tdparam|K")
            .split(QLatin1Char('|'));
    return pieces;
}

// A piece of the list or a few raw bytes of the input.
QString Piece(FuzzedDataProvider& in) {
    if (in.ConsumeBool())
        return Pieces().at(in.ConsumeIntegralInRange<int>(0, int(Pieces().size()) - 1));
    return cp1251::decode(QByteArray::fromStdString(in.ConsumeRandomLengthString(12)));
}

QString Pieces(FuzzedDataProvider& in, int most) {
    QString s;
    for (int k = in.ConsumeIntegralInRange<int>(0, most); k > 0; --k)
        s += Piece(in);
    return s;
}

std::vector<int> Order(FuzzedDataProvider& in, int n) {
    std::vector<int> order;
    for (int i = 0; i < n; ++i)
        order.push_back(i);
    for (int i = n - 1; i > 0; --i)
        std::swap(order[size_t(i)], order[size_t(in.ConsumeIntegralInRange<int>(0, i))]);
    return order;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzsupport::init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const QString test = Pieces(in, 24), answer = Pieces(in, 16);
    TQuestionTemplates templates(test, answer);
    for (int q = 0; q < 8 && in.remaining_bytes() > 0; ++q) {
        TQuestionParts p;
        p.QuestText = Pieces(in, 2);
        for (int i = in.ConsumeIntegralInRange<int>(0, 5); i > 0; --i)
            p.Options.Texts << Pieces(in, 2);
        const int n = int(p.Options.Texts.size());
        p.Place = Order(in, n);
        if (templates.BlockMode())
            p.BlockOrder = Order(in, n);
        p.Options.Title = in.ConsumeBool() ? Pieces(in, 2) : QString();
        p.HasTextLink = in.ConsumeBool();
        p.TextLink = Pieces(in, 1);
        p.HasRight = in.ConsumeBool();
        p.Separ = in.ConsumeBool() ? QStringLiteral(",") : Pieces(in, 1);
        p.HasSecond = in.ConsumeBool();
        if (p.HasSecond) {
            for (int i = in.ConsumeIntegralInRange<int>(0, 3); i > 0; --i)
                p.Second.Texts << Pieces(in, 1);
            p.Place2 = Order(in, int(p.Second.Texts.size()));
            p.Second.Title = in.ConsumeBool() ? Pieces(in, 1) : QString();
        }
        const QString num = QString::number(in.ConsumeIntegralInRange<int>(0, 120));
        const int fieldNo = in.ConsumeIntegralInRange<int>(0, 400);

        int fastNo = fieldNo;
        QString fastTest, fastAnswer;
        if (!templates.Fill(p, num, fastNo, fastTest, fastAnswer))
            continue;
        QString t = test, r = answer;
        int slowNo = fieldNo;
        FillQuestionByEdits(t, r, num, p, slowNo);
        if (t != fastTest || r != fastAnswer || slowNo != fastNo)
            __builtin_trap();
    }
    return 0;
}
