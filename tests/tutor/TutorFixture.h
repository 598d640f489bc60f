#pragma once
// Tutor test support: a course folder built in code (set as the program folder), scripted
// randomness and a fixed "today", and a reader of a generated page's form controls that
// stands in for the html view's DOM reading.

#include "tutor/uFormControl.h"
#include "util/uAppDir.h"
#include "util/uCodePage.h"
#include "util/uHostFs.h"
#include "util/uRandomClock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <deque>
#include <random>
#include <vector>

// A course folder in a temporary directory; it is the program folder while it lives.
class TTempCourse {
public:
    TTempCourse() { SetAppDirOverride(hostfs::fromNative(Dir.path())); }
    ~TTempCourse() { SetAppDirOverride(QString()); }

    // Writes `text` in Windows-1251 under a Windows-form relative name.
    void Write(const QString& name, const QString& text) { WriteBytes(name, cp1251::encode(text)); }
    void WriteBytes(const QString& name, const QByteArray& bytes) {
        const QString path = Native(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    }
    QString Native(const QString& name) const {
        QString rel = name;
        rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
        return Dir.path() + QLatin1Char('/') + rel;
    }
    QString WinPath(const QString& name) const { return AppDir() + name; }

private:
    QTemporaryDir Dir;
};

// Answers Random() from a script; when the script is used up, from a fixed-seed generator.
class TScriptedRandom final : public IRandomSource {
public:
    explicit TScriptedRandom(std::deque<int> script = {}, unsigned seed = 1)
        : Script(std::move(script)), Gen(seed) {
        Previous = sources::installRandom(this);
    }
    ~TScriptedRandom() override { sources::installRandom(Previous); }
    int Random(int range) override {
        if (range <= 0)
            return 0;
        if (!Script.empty()) {
            const int v = Script.front();
            Script.pop_front();
            return v % range;
        }
        return int(Gen() % unsigned(range));
    }
    std::deque<int> Script;

private:
    std::mt19937 Gen;
    IRandomSource* Previous = nullptr;
};

class TFixedClock final : public IClock {
public:
    explicit TFixedClock(QDateTime now) : When(std::move(now)) {
        Previous = sources::installClock(this);
    }
    ~TFixedClock() override { sources::installClock(Previous); }
    QDateTime Now() override { return When; }

private:
    QDateTime When;
    IClock* Previous = nullptr;
};

// The form controls of a generated page in document order, read from its text the way
// the html view reads them from the DOM: input radio/checkbox/text and select elements
// with their id, name, need, separ and testtype attributes. Selects start with their
// first option selected.
inline std::vector<TFormControl> ReadFormControls(const QString& html) {
    std::vector<TFormControl> out;
    static const QRegularExpression tag(
        QStringLiteral("<input\\b([^>]*)>|<select\\b([^>]*)>(.*?)</select>"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression attr(
        QStringLiteral("([A-Za-z_][A-Za-z0-9_]*)\\s*=\\s*\"([^\"]*)\""));
    static const QRegularExpression option(QStringLiteral("<option[^>]*>(.*?)(?=<option|$)"),
                                           QRegularExpression::CaseInsensitiveOption |
                                               QRegularExpression::DotMatchesEverythingOption);
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        TFormControl c;
        QString type;
        const bool select = m.capturedStart(2) >= 0;
        for (auto a = attr.globalMatch(m.captured(select ? 2 : 1)); a.hasNext();) {
            const auto am = a.next();
            const QString name = am.captured(1).toLower();
            const QString value = am.captured(2);
            if (name == "id")
                c.Id = value;
            else if (name == "name")
                c.Name = value;
            else if (name == "need")
                c.Need = value;
            else if (name == "separ")
                c.Separ = value;
            else if (name == "testtype")
                c.TestType = value;
            else if (name == "type")
                type = value.toLower();
            else if (name == "value")
                c.Value = value;
        }
        if (select) {
            c.kind = TFormControl::Kind::Select;
            auto o = option.globalMatch(m.captured(3));
            if (o.hasNext())
                c.Text = o.next().captured(1).trimmed();
            c.Value = c.Text;
        } else if (type == "radio") {
            c.kind = TFormControl::Kind::Radio;
        } else if (type == "checkbox") {
            c.kind = TFormControl::Kind::CheckBox;
        } else if (type == "text" || type.isEmpty()) {
            c.kind = TFormControl::Kind::Text;
            c.Text = c.Value;
        }
        out.push_back(c);
    }
    return out;
}
