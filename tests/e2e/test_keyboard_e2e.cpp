// The packed sample course as a learner without a mouse, and one with a mouse, takes it:
// drop-down lists open under a real click (X test extension) and the pick is judged; a whole
// test, the journal and the course's other windows by keys alone, with a focus ring that
// stands out from the control and its surroundings.
#include "ProbeClient.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>

namespace {

const QString kProgram = QStringLiteral(COURSE_BINARY_DIR "/bin/courseplayer-probe");

std::string S(const QString& s) {
    return s.toStdString();
}
std::string S(const QJsonObject& o) {
    return QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString();
}

// Polls `done` until it holds or `ms` pass.
bool WaitFor(const std::function<bool()>& done, int ms = 20000) {
    const QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    return true;
}

// The right answers the test page carries: for each radio group the id of its right option,
// for each drop-down (by name) the index of its right option.
struct TRight {
    QHash<QString, QString> Radio;
    QHash<QString, int> Select;
};

TRight RightAnswers(const QString& html) {
    TRight r;
    static const QRegularExpression radio(
        "<input type=\"radio\" name=\"([^\"]+)\" id=\"([^\"]+)\" need=\"1\"");
    for (auto it = radio.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        r.Radio[m.captured(1)] = m.captured(2);
    }
    static const QRegularExpression select(
        "<select name=\"([^\"]+)\"[^>]* need=\"([^\"]*)\"[^>]*>(.*?)</select>",
        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression option("<option[^>]*>([^<]*)</option>");
    for (auto it = select.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        int index = 0;
        for (auto o = option.globalMatch(m.captured(3)); o.hasNext(); ++index)
            if (o.next().captured(1).trimmed() == m.captured(2).trimmed())
                r.Select[m.captured(1)] = index;
    }
    return r;
}

double Luminance(QRgb c) {
    auto channel = [](int v8) {
        const double v = v8 / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

double Contrast(QRgb a, QRgb b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QRgb MostCommon(const QImage& img, const QRect& r) {
    QHash<QRgb, int> counts;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            ++counts[img.pixel(x, y)];
    QRgb best = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    return best;
}

QString IdOf(const QJsonObject& e) {
    return e["element_id"].toString();
}

// Which element it is, also for one without an id (a link).
QString Identity(const QJsonObject& e) {
    return QStringLiteral("%1 %2 %3 %4,%5")
        .arg(e["tag"].toString(), e["name"].toString(), IdOf(e))
        .arg(e["doc_x"].toDouble())
        .arg(e["doc_y"].toDouble());
}

class Learner : public ::testing::Test {
protected:
    void Launch() {
        ASSERT_TRUE(QFile::exists(kProgram)) << S(kProgram);
        ASSERT_TRUE(Player.Start({})) << S(Player.Error()) << "\n" << S(Player.Log());
        Ok(Player.WaitScreen("Instruction"));
    }
    void TearDown() override {
        if (HasFailure())
            std::cerr << "--- player output ---\n" << S(Player.Log()) << "\n";
        Player.Stop();
    }
    QJsonObject Ok(const QJsonObject& reply) {
        EXPECT_TRUE(reply["ok"].toBool()) << S(reply);
        return reply;
    }
    QJsonObject Focus() { return Player.State()["focus"].toObject(); }
    QString FocusName() { return Focus()["name"].toString(); }
    // Tab until `name` has the focus; false when `limit` presses do not get there.
    // Each press waits for its move: in the page the web engine moves the focus on its own
    // time, and hands it back to the window only after its last control.
    bool TabTo(const QString& name, int limit = 120) {
        for (int i = 0; i < limit; ++i) {
            const QString before = FocusName();
            if (before == name)
                return true;
            const QString inPage =
                before == QLatin1String("html") ? Identity(Element(":focus")) : QString();
            Ok(Player.Key("Tab"));
            WaitFor(
                [&] {
                    const QString now = FocusName();
                    return now != before ||
                           (now == QLatin1String("html") && Identity(Element(":focus")) != inPage);
                },
                5000);
        }
        return FocusName() == name;
    }
    bool WindowShown(const QString& name) {
        const QJsonArray windows = Player.State()["windows"].toArray();
        return windows.contains(QJsonValue(name));
    }
    // Esc closes `window`, and the focus goes back to `opener`.
    void EscCloses(const QString& window, const QString& opener) {
        const QJsonObject shown =
            Player.Request({{"cmd", "wait"}, {"window", window}, {"timeout_ms", 30000}});
        ASSERT_TRUE(shown["ok"].toBool()) << S(window) << " did not open: " << S(shown);
        EXPECT_TRUE(WaitFor([&] { return Focus()["window"].toString() == window; }))
            << S(window) << " takes no keys: " << S(Player.State());
        Ok(Player.Key("Escape"));
        EXPECT_TRUE(WaitFor([&] { return !WindowShown(window); }))
            << "Esc leaves " << S(window) << " open: " << S(Player.State());
        EXPECT_TRUE(WaitFor([&] { return FocusName() == opener; }))
            << "the focus is not back on " << S(opener) << ": " << S(Player.State());
    }
    QJsonObject Element(const QString& selector, int index = 0) {
        return Player.Request({{"cmd", "element"}, {"selector", selector}, {"index", index}});
    }
    // Presses `key` in the page and waits until the page's focused element satisfies `done`.
    bool PageKey(const QString& key, const std::function<bool(const QJsonObject&)>& done) {
        Ok(Player.Key(key));
        return WaitFor([&] {
            const QJsonObject e = Element(":focus");
            return e["ok"].toBool() && done(e);
        });
    }
    // The ring on `name` keeps 3:1 with the button's face and its surroundings: the window
    // is grabbed with the ring and again once the focus has moved on.
    void RingStandsOut(const QString& name) {
        ASSERT_TRUE(TabTo(name)) << S(Player.State());
        ASSERT_TRUE(WaitFor([&] { return Player.State()["ring"].toObject()["name"] == name; }))
            << S(Player.State());
        const QJsonObject box = Ok(Player.Request({{"cmd", "widget"}, {"name", name}}));
        const QString with = Shots.filePath(name + "-ring.png");
        const QString without = Shots.filePath(name + ".png");
        Ok(Player.Request({{"cmd", "grab"}, {"path", with}}));
        Ok(Player.Key("Tab"));
        ASSERT_TRUE(WaitFor([&] { return Player.State()["ring"].toObject()["name"] != name; }));
        Ok(Player.Request({{"cmd", "grab"}, {"path", without}}));
        const QImage ring(with), plain(without);
        ASSERT_FALSE(ring.isNull() || plain.isNull());
        const QRect r(box["x"].toInt(), box["y"].toInt(), box["w"].toInt(), box["h"].toInt());
        const int midY = r.center().y(), midX = r.center().x();
        const QRgb face = MostCommon(plain, r.adjusted(4, 4, -4, -4));
        for (const QPoint& outside : {QPoint(r.left() - 1, midY), QPoint(midX, r.top() - 1)}) {
            const QPoint edge(std::clamp(outside.x(), r.left(), r.right()),
                              std::clamp(outside.y(), r.top(), r.bottom()));
            const QPoint inner = edge + (edge - outside) * 2; // the ring's inner line
            const QRgb around = ring.pixel(outside);
            EXPECT_GE(Contrast(ring.pixel(edge), around), 3.0)
                << S(name) << " against its surroundings";
            EXPECT_GE(Contrast(ring.pixel(inner), face), 3.0) << S(name) << " against its face";
        }
    }

    TProbeClient Player{kProgram};
    QTemporaryDir Shots;
};

} // namespace

// A drop-down of a test page opens under a real click, Esc closes it, a click picks an
// option, and the check counts the pick.
TEST_F(Learner, DropDownOpensUnderTheMouseAndThePickIsJudged) {
    Launch();
    if (!Player.HasRealInput())
        GTEST_SKIP() << "no X display with the test extension for real input";
    Ok(Player.Key("Ctrl+1"));
    Ok(Player.WaitScreen("Test"));
    const TRight right =
        RightAnswers(Ok(Player.Request({{"cmd", "page_html"}}))["html"].toString());
    ASSERT_FALSE(right.Select.isEmpty()) << "variant 1 has no drop-down";

    const QJsonObject select = Ok(Element("select"));
    const QString name = select["name"].toString();
    ASSERT_TRUE(right.Select.contains(name)) << S(select);
    const int pick = right.Select[name];
    ASSERT_GT(pick, 0);
    ASSERT_LT(pick, select["options"].toInt());
    Ok(Player.Request({{"cmd", "painted"}}));
    auto popups = [&] { return Player.State()["popups"].toArray(); };
    const int cx = select["x"].toInt() + select["w"].toInt() / 2;
    const int cy = select["y"].toInt() + select["h"].toInt() / 2;

    ASSERT_TRUE(Player.RealClick(cx, cy));
    ASSERT_TRUE(WaitFor([&] { return !popups().isEmpty(); })) << "no list opened";
    // It stays open once the page has drawn two more frames (the view's resize that closed
    // it came with the list's first frame), and lies against the box.
    Ok(Player.Request({{"cmd", "painted"}}));
    Ok(Player.Request({{"cmd", "painted"}}));
    ASSERT_FALSE(popups().isEmpty()) << "the list closed by itself";
    const QJsonObject list = popups().at(0).toObject();
    EXPECT_NEAR(list["x"].toInt(), select["x"].toInt(), 4) << S(list);
    EXPECT_TRUE(std::abs(list["y"].toInt() - (select["y"].toInt() + select["h"].toInt())) <= 4 ||
                std::abs(list["y"].toInt() + list["h"].toInt() - select["y"].toInt()) <= 4)
        << S(list) << " " << S(select);

    ASSERT_TRUE(Player.RealKey("Escape"));
    ASSERT_TRUE(WaitFor([&] { return popups().isEmpty(); })) << "Esc leaves the list open";
    EXPECT_EQ(Element("select")["index"].toInt(), 0) << "Esc picked something";
    EXPECT_EQ(S(Player.State()["screen"].toString()), "Test") << "Esc left the test";

    ASSERT_TRUE(Player.RealClick(cx, cy));
    ASSERT_TRUE(WaitFor([&] { return !popups().isEmpty(); })) << "no list opened again";
    const QJsonObject open = popups().at(0).toObject();
    const double row = open["h"].toDouble() / select["options"].toInt();
    ASSERT_TRUE(Player.RealClick(open["x"].toInt() + open["w"].toInt() / 2,
                                 open["y"].toInt() + int((pick + 0.5) * row)));
    ASSERT_TRUE(WaitFor([&] { return popups().isEmpty(); })) << "the pick left the list open";
    EXPECT_TRUE(WaitFor([&] { return Element("select")["index"].toInt() == pick; }))
        << S(Element("select"));

    const QJsonObject check = Ok(Player.Request({{"cmd", "widget"}, {"name", "but_test_examen"}}));
    ASSERT_TRUE(Player.RealClick(check["screen_x"].toInt() + check["w"].toInt() / 2,
                                 check["screen_y"].toInt() + check["h"].toInt() / 2));
    const QJsonObject answer = Ok(Player.WaitScreen("Answer"));
    EXPECT_EQ(answer["right_count"].toInt(), 1) << "only the drop-down was answered";
}

// Instruction screen, start, radio, list and text answers, check, answer page, journal, and
// the course's other windows, by keys alone.
TEST_F(Learner, TakesAWholeTestByKeysAlone) {
    Launch();

    // The ring on a speed button and on the primary one.
    RingStandsOut("but_back");
    RingStandsOut("but_test_go");

    ASSERT_TRUE(TabTo("but_test_go")) << S(Player.State());
    Ok(Player.Key("Return"));
    Ok(Player.WaitScreen("Test"));
    const TRight right =
        RightAnswers(Ok(Player.Request({{"cmd", "page_html"}}))["html"].toString());
    ASSERT_FALSE(right.Radio.isEmpty());

    // Into the page, then through its controls.
    ASSERT_TRUE(TabTo("html")) << S(Player.State());
    int expected = 0, texts = 0;
    QString last;
    const QString typed = QStringLiteral("Ответ с клавиатуры");
    QSet<QString> groups;
    for (int presses = 0; presses < 200; ++presses) {
        if (presses > 0 || !Element(":focus")["ok"].toBool()) {
            Ok(Player.Key("Tab"));
            const bool moved = WaitFor([&] {
                if (FocusName() != QLatin1String("html"))
                    return true;
                const QJsonObject e = Element(":focus");
                return e["ok"].toBool() && Identity(e) != last;
            });
            ASSERT_TRUE(moved) << "Tab stays on " << S(last) << ": " << S(Player.State()) << " "
                               << S(Element(":focus"));
        }
        if (FocusName() != QLatin1String("html"))
            break; // past the page's last control
        const QJsonObject e = Element(":focus");
        last = Identity(e);
        const QString name = e["name"].toString();
        if (e["type"] == QLatin1String("radio") && !groups.contains(name)) {
            groups.insert(name);
            const QString want = right.Radio.value(name);
            ASSERT_TRUE(
                PageKey("Space", [](const QJsonObject& f) { return f["checked"].toBool(); }));
            for (int i = 0; i < 8 && IdOf(Element(":focus")) != want; ++i) {
                const QString before = IdOf(Element(":focus"));
                ASSERT_TRUE(PageKey("Down", [&](const QJsonObject& f) {
                    return IdOf(f) != before && f["checked"].toBool();
                }));
            }
            EXPECT_EQ(S(IdOf(Element(":focus"))), S(want)) << S(name);
            ++expected;
            last = Identity(Element(":focus"));
        } else if (e["tag"] == QLatin1String("select")) {
            const int want = right.Select.value(name, -1);
            ASSERT_GT(want, 0) << S(e);
            for (int i = e["index"].toInt(); i < want; ++i)
                ASSERT_TRUE(PageKey("Down", [&](const QJsonObject& f) {
                    return f["index"].toInt() == i + 1;
                })) << S(e);
            ++expected;
        } else if (e["tag"] == QLatin1String("input") && e["type"] == QLatin1String("text")) {
            Ok(Player.Request({{"cmd", "type"}, {"text", typed}}));
            ASSERT_TRUE(WaitFor([&] { return Element(":focus")["value"].toString() == typed; }))
                << S(Element(":focus"));
            ++texts;
        }
    }
    EXPECT_EQ(groups.size(), right.Radio.size()) << "radio questions Tab did not reach";
    EXPECT_GT(texts, 0);

    // The check's key, wherever the focus is.
    Ok(Player.Key("Ctrl+Return"));
    const QJsonObject answer = Ok(Player.WaitScreen("Answer"));
    EXPECT_EQ(answer["right_count"].toInt(), expected);
    EXPECT_TRUE(Player.Text().contains(typed)) << "the typed answer is not on the answer page";

    ASSERT_TRUE(TabTo("but_diary")) << S(Player.State());
    Ok(Player.Key("Space"));
    Ok(Player.WaitScreen("Journal"));
    EXPECT_TRUE(Player.Text().contains(QStringLiteral("%1/").arg(expected)));

    // The other windows: each opens from its control and closes on Esc.
    ASSERT_TRUE(TabTo("but_read"));
    Ok(Player.Key("Return"));
    EscCloses("read", "but_read");
    ASSERT_TRUE(TabTo("but_guide"));
    Ok(Player.Key("Space"));
    EscCloses("contents", "but_guide");
    ASSERT_TRUE(TabTo("but_about"));
    Ok(Player.Key("Return"));
    EscCloses("about", "but_about");
    ASSERT_TRUE(TabTo("list_sections"));
    for (const char* key : {"Home", "Down", "Down", "Down", "Down", "Down", "Down"})
        Ok(Player.Key(QLatin1String(key)));
    Ok(Player.Key("Return"));
    EscCloses("media", "list_sections");
    Ok(Player.Key("Down"));
    Ok(Player.Key("Space"));
    EscCloses("tables", "list_sections");

    // The course's help (the menu's F1) opens in the reading window here.
    const QString before = FocusName();
    Ok(Player.Key("F1"));
    EscCloses("read", before);

    // The start key from the journal.
    Ok(Player.Key("F5"));
    Ok(Player.WaitScreen("Test"));
    EXPECT_TRUE(Player.State()["messages"].toArray().isEmpty()) << S(Player.State());
}
