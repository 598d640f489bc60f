/*
 * Checks a course, given as a folder or an archive, without running it, and reports what would
 * fail when it runs. CheckCourse gathers the files into one name-keyed map, archive entries before
 * loose files, and hands it with an empty report to the checker. The checker works through a queue
 * of window descriptions that grows as commands name further ones; for each it parses the
 * sections, works out the order of building, then checks keys, values and commands. The later
 * steps (needed windows, message window, options and tests, journal, pages) use what the
 * descriptions left behind, so they must come after the queue is drained. Findings meet in one
 * report, which drops repeats and can divert them for a trial run.
 */
#include "tools/uCourseCheck.h"

#include "tools/uCourseEscapes.h"

#include "archive/uPackFormat.h"
#include "archive/uScrambleKey.h"
#include "controls/skTreeFile.h"
#include "engine/skBuildOrder.h"
#include "engine/skCommand.h"
#include "engine/skFormat.h"
#include "engine/skGlobal.h"
#include "tools/uPageRefs.h"
#include "util/uCodePage.h"
#include "util/uErrors.h"
#include "util/uTextEncoding.h"
#include "util/uValues.h"

#include <QDir>
#include <QDirIterator>
#include <QDomDocument>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>
#include <functional>
#include <map>
#include <vector>

using format::TSyntax;

namespace {

// --- the course's files ----------------------------------------------------------------

// Every file of the course by its lower-case name ("content\p1.htm"), as the player finds
// it: the archive's entries first, loose files beside it filling in.
struct TCourse {
    struct TFile {
        QString Shown; // the name as stored or on disk
        QByteArray Bytes;
    };
    // Ordered by key, so Run meets the descriptions in name order and not in the order the disk
    // gave them. Find returns pointers into the map, and a std::map keeps its elements in place
    // when others are added.
    std::map<QString, TFile> Files;

    // The first file of a name stays and later ones are ignored, whatever their case: after
    // "Content\P1.htm" an added "content\p1.htm" changes nothing. The order of the calls is
    // therefore what gives the archive precedence over loose files.
    void Add(const QString& name, const QByteArray& bytes) {
        const QString key = name.toLower();
        if (!Files.count(key))
            Files[key] = {name, bytes};
    }
    // `skip` is an absolute path, the archive itself, which lies in the same folder and must not
    // count as one of the course's files; it is empty when the course is a plain folder. A file
    // that cannot be opened is left out, so a reference to it is reported as to a missing one.
    void AddFolder(const QString& folder, const QString& skip) {
        const QDir root(QFileInfo(folder).absoluteFilePath());
        QDirIterator it(root.absolutePath(), QDir::Files | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString native = it.next();
            if (!skip.isEmpty() && QFileInfo(native).absoluteFilePath() == skip)
                continue;
            QFile f(native);
            if (!f.open(QIODevice::ReadOnly))
                continue;
            QString name = root.relativeFilePath(native);
            // Keys use "\" because Resolve joins its result with it; with "/" left in, no file of
            // a subfolder would be found.
            name.replace(u'/', u'\\');
            Add(name, f.readAll());
        }
    }
    // Folds the case but not the slashes, so the name should come from Resolve or be written with
    // "\". The result is null when the course has no such file, and points into the map otherwise.
    const TFile* Find(const QString& name) const {
        const auto it = Files.find(name.toLower());
        return it == Files.end() ? nullptr : &it->second;
    }
};

// A course name as the player resolves it: "/" and "\" alike, "..\" climbing from `base`
// (a folder of the course, "" for its top), no leading "\". Empty when it climbs out or
// names an absolute place, which the checker cannot see.
QString Resolve(const QString& name, const QString& base = {}) {
    // For example "../img/a.gif" with base "content\sub" starts from the parts content, sub; ".."
    // removes sub, then img and a.gif are added, giving "content\img\a.gif".
    QString n = name.trimmed();
    n.replace(u'/', u'\\');
    // A colon in second place is a drive letter, as in "C:\a.htm", and so an absolute place.
    if (n.size() > 1 && n[1] == u':')
        return {};
    // A leading "\" means the top of the course, so the base is dropped: "\p.htm" seen from
    // "content" is "p.htm".
    QStringList parts = n.startsWith(u'\\') ? QStringList() : base.split(u'\\', Qt::SkipEmptyParts);
    for (const QString& p : n.split(u'\\', Qt::SkipEmptyParts)) {
        if (p == u".")
            continue;
        if (p == u"..") {
            // Nothing left to climb out of, so the name leaves the course. The test comes before
            // removeLast, which needs a non-empty list.
            if (parts.isEmpty())
                return {};
            parts.removeLast();
            continue;
        }
        parts << p;
    }
    // A name that comes down to the top folder itself, such as "." without a base, joins to an
    // empty string too, so callers treat it like a refused one.
    return parts.join(u'\\');
}

// "content\p1.htm" gives "content". A name without "\" lies at the top and gives an empty string,
// which is what Resolve takes as the top.
QString FolderOf(const QString& name) {
    const qsizetype cut = name.lastIndexOf(u'\\');
    return cut < 0 ? QString() : name.left(cut);
}

// --- the report ------------------------------------------------------------------------

struct TReport {
    // Line counts from 1; 0 means that the finding concerns the file as a whole, and the text
    // report then prints no number.
    struct TProblem {
        QString File;
        int Line;
        QString Text;
    };
    // Kept in the order of finding, which is also the order of printing.
    std::vector<TProblem> Problems;
    QSet<QString> Seen;                       // one report of the same thing at the same place
    std::vector<TProblem>* Capture = nullptr; // while set, reports go there instead
    void Add(const QString& file, int line, const QString& what) {
        // Diverted findings do not enter Seen. PageCommands may put them through Add again later,
        // and they would be dropped as repeats if they had been noted here.
        if (Capture) {
            Capture->push_back({file, line, what});
            return;
        }
        const QString key = file.toLower() + u'\x01' + QString::number(line) + u'\x01' + what;
        if (Seen.contains(key))
            return;
        Seen.insert(key);
        Problems.push_back({file, line, what});
    }
};

// --- description files -----------------------------------------------------------------

struct TKey {
    QString Name; // lower case
    QString Value;
    int Line = 0;
};

// A section keeps its keys in file order, repeated ones included. Since Find stops at the first
// match, this is what makes the first of repeated keys answer.
struct TSection {
    QString Name;
    int Line = 0;
    std::vector<TKey> Keys;
    // A missing key and a key with an empty value both give an empty string; use Find where the
    // difference matters, as CheckMenu does for glob_action.
    QString Value(const QString& key) const {
        const TKey* k = Find(key);
        return k ? k->Value : QString();
    }
    // Compares exactly, so `key` must be given in lower case, as ParseIni stores the names. The
    // pointer goes into Keys and holds while that vector is left alone.
    const TKey* Find(const QString& key) const {
        for (const TKey& k : Keys)
            if (k.Name == key)
                return &k;
        return nullptr;
    }
    // Empty for a section without a type key. The callers compare it with lower-case words, hence
    // the folding.
    QString Type() const { return Value(QStringLiteral("type")).trimmed().toLower(); }
};

// The lexical rules of the player's INI reader: lines trimmed, blank and ";" lines skipped,
// "[name]" opens a section (a repeated header continues the first), "key=value" splits at
// the first "=", of repeated keys the first answers.
std::vector<TSection> ParseIni(const QString& text,
                               std::vector<std::pair<QString, int>>* repeated) {
    // `repeated` may be null; otherwise it receives the name and line of each header that had
    // already occurred, for the caller to report.
    std::vector<TSection> sections;
    // Holds indexes and not pointers, because push_back may move the sections to new storage.
    QHash<QString, size_t> byName;
    size_t current = 0;
    bool inSection = false;
    int line = 0;
    ForEachLine(text, [&](QStringView raw) {
        // Counted before any line is skipped, so blank lines and comments are numbered too and the
        // reports match what an editor shows. The first line is 1.
        ++line;
        const QString l = raw.trimmed().toString();
        if (l.isEmpty() || l.startsWith(u';'))
            return;
        if (l.startsWith(u'[') && l.endsWith(u']') && l.size() >= 2) {
            const QString name = l.mid(1, l.size() - 2).trimmed();
            const QString folded = name.toCaseFolded();
            if (byName.contains(folded)) {
                if (repeated)
                    repeated->push_back({name, line});
                // Goes back to the first section of that name, so the keys that follow are added
                // behind its own. With [a] x=1, [b], [a] x=2 the section a holds both x keys and
                // Find answers 1.
                current = byName.value(folded);
            } else {
                byName.insert(folded, sections.size());
                current = sections.size();
                sections.push_back({name, line, {}});
            }
            inSection = true;
            return;
        }
        const qsizetype eq = l.indexOf(u'=');
        // A line without "=" and a key before the first header belong to nothing and are dropped
        // without a report.
        if (eq < 0 || !inSection)
            return;
        // Later "=" signs stay in the value: "Caption = a=b" becomes the key "caption" with the
        // value "a=b".
        sections[current].Keys.push_back(
            {l.left(eq).trimmed().toLower(), l.mid(eq + 1).trimmed(), line});
    });
    return sections;
}

// Surrounding blanks are allowed. An empty value is the caller's matter: where a key may be left
// empty, the caller tests for that before asking here.
bool IsInteger(const QString& v) {
    int n = 0;
    return TryStrToInt(v.trimmed(), n);
}

// The kind a `type` names, for the text of a report.
QString KindWord(const QString& type) {
    return type.isEmpty() ? QStringLiteral("секция без type") : type;
}

// Lower-case suffixes, to be compared with a lower-case suffix. CheckPage uses them to tell the
// links that open a picture.
const QStringList kPictureTypes = {"jpg", "jpeg", "png", "gif", "bmp"};

// One window: its description and what the checker learnt of it.
struct TWindow {
    QString Key;  // lower-case file name
    QString File; // as shown
    // Counts only when HasOwner is set and Silent is not; for the progress window it keeps its
    // default and is not consulted.
    format::TOwner Owner = format::TOwner::Engine;
    bool HasOwner = false; // an owner takes the commands the engine hands on
    bool Silent = false;   // an owner that takes every command and does nothing
    // ByName points into this vector, so it must not be refilled or grown once CheckDescription
    // has indexed it. For the same reason a TWindow should not be copied: the copy's ByName would
    // point into the original.
    std::vector<TSection> Sections;
    QHash<QString, const TSection*> ByName; // lower case
    // Empty when the description has no section of type form. It is the root under which
    // OrderOfBuild places the other sections.
    QString FormName;                       // lower case
    // Lower-case section name to a running number from 0. A section that was not placed has no
    // entry, and NeedControl then makes no statement about its order.
    QHash<QString, int> MadeAt;             // the order the builder makes the sections in
};

// The window each description is, by its file.
void DescribeOwner(TWindow& w) {
    using O = format::TOwner;
    // Compared with the lower-case key, so the names here must be in lower case. A description not
    // listed, such as struct_read.txt, has no owner, and only the engine's own commands do
    // anything in it.
    const std::pair<const char*, O> owned[] = {{"struct_main.txt", O::MainWindow},
                                               {"struct_print.txt", O::PrintPreview},
                                               {"struct_sound.txt", O::SoundWindow},
                                               {"struct_viewpic.txt", O::PictureWindow}};
    for (const auto& [file, owner] : owned)
        if (w.Key == QLatin1String(file)) {
            w.Owner = owner;
            w.HasOwner = true;
        }
    // For CheckCommands a silent owner comes to the same as none: a command that belongs to some
    // other window's owner is reported here as having no effect.
    if (w.Key == u"struct_progress.txt") {
        w.HasOwner = true;
        w.Silent = true;
    }
}

// The kinds whose click hands the control's value to its action (InsertArg with append):
// the action may lack its last argument.
bool AppendsValue(TKind kind) {
    // CheckValue passes the answer on as `appended`, which lets the last command of the action
    // have an empty argument without a report.
    return kind == TKind::Tree || kind == TKind::TreeEx || kind == TKind::ListBox ||
           kind == TKind::ListImg || kind == TKind::CheckBox;
}

// Works on a course and a report that it does not own; both must outlive it. Its state builds up
// during Run and is not reset, so one object serves one run.
class TChecker {
public:
    TChecker(const TCourse& course, TReport& report) : Course(course), Report(report) {}

    void Run() {
        // Every description beside the program, then those commands open.
        for (const auto& [key, file] : Course.Files)
            if (!key.contains(u'\\') && key.startsWith(QLatin1String("struct_")) &&
                key.endsWith(QLatin1String(".txt")))
                Queue(key);
        // Its absence does not stop the run: the other descriptions, the options and the pages are
        // still checked.
        if (!Course.Find(QStringLiteral("struct_main.txt")))
            Report.Add(QStringLiteral("struct_main.txt"), 0,
                       QStringLiteral("нет файла: это описание главного окна"));
        // The main window first: the pages it shows are its own.
        if (Queued.contains(QStringLiteral("struct_main.txt"))) {
            // Moved to the front and not added a second time. The place matters because
            // PageWindows lists windows in the order they named a page, and PageCommands reports
            // the findings of the first window that has some.
            Pending.removeAll(QStringLiteral("struct_main.txt"));
            Pending.prepend(QStringLiteral("struct_main.txt"));
        }
        // CheckDescription may append to Pending while this runs. The loop still ends, since Queue
        // lets each name in just once, even when two windows open each other.
        while (!Pending.isEmpty())
            CheckDescription(Pending.takeFirst());
        // Loops between windows show only when the actions of all the windows are known, so this
        // waits for the queue to drain. The lambda resolves names from the top of the course, as
        // no base is given.
        for (const escapes::RFinding& f :
             escapes::OpeningLoops(LoopWindows, [](const QString& n) { return Resolve(n); }))
            Report.Add(f.File, f.Line, f.Message);
        CheckNeededWindows();
        CheckMessageWindow();
        CheckOptions();
        CheckJournal();
        // An index and a size read anew at each turn, because CheckPage adds the pages it finds to
        // the end of the same list; iterators into it could be left dangling.
        for (qsizetype i = 0; i < Pages.size(); ++i)
            CheckPage(QString(Pages[i])); // a copy: checking it may queue more
    }

private:
    const TCourse& Course;
    TReport& Report;
    // Lower-case names of descriptions still to be read, in the order they will be taken.
    QStringList Pending;
    // Names that were queued at any time, finished ones included. Nothing is removed, which is
    // what ends the walk when descriptions refer to each other.
    QSet<QString> Queued;
    // Lower-case keys of pages, appended by QueuePage and worked off by Run after the other
    // checks.
    QStringList Pages;
    QHash<QString, QStringList> PageWindows; // the windows that show a page, first first
    // By lower-case file name. An entry is made when its description is checked and stays even if
    // the description turns out empty, so users of the map also look whether Sections is empty.
    std::map<QString, TWindow> Windows;
    // Description files a command needs: file -> where it was first needed.
    std::map<QString, std::pair<QString, int>> Needed;
    QString CurrentWindow; // the description whose commands are being checked
    QHash<QString, escapes::RWindow> LoopWindows; // for the loops the descriptions make

    // Folds the case first, so "Struct_A.txt" and "struct_a.txt" are read as one description.
    void Queue(const QString& name) {
        const QString key = name.toLower();
        if (!Queued.contains(key)) {
            Queued.insert(key);
            Pending << key;
        }
    }
    void QueuePage(const QString& key) {
        // Pages alone are read for further references. Pictures, sounds and other files need only
        // exist, so they go no further than this test.
        const QString suffix = QFileInfo(key).suffix().toLower();
        if (suffix != u"htm" && suffix != u"html")
            return;
        QStringList& windows = PageWindows[key];
        if (windows.isEmpty())
            Pages << key;
        // Notes the window whose commands are being checked as one that shows the page.
        // PageCommands later tries the page's "$" links in each window of this list.
        if (!CurrentWindow.isEmpty() && !windows.contains(CurrentWindow))
            windows << CurrentWindow;
    }
    // Reports use the spelling in which the file is stored; a name that the course lacks is shown
    // as it was asked for.
    QString Shown(const QString& key) const {
        const TCourse::TFile* f = Course.Find(key);
        return f ? f->Shown : key;
    }
    // The file's text as the player reads it; an encoding the player would read otherwise
    // than its declaration says is reported once.
    QString Text(const QString& key) {
        const TCourse::TFile* f = Course.Find(key);
        // A missing file reads like an empty one. Callers that must tell the two apart ask
        // Course.Find first, as CheckOptions and CheckJournal do.
        if (!f)
            return {};
        const coursetext::RTextEncoding enc =
            coursetext::Detect(f->Bytes, coursetext::KindOfName(key));
        if (const QString warning = coursetext::EncodingWarning(enc); !warning.isEmpty())
            Report.Add(f->Shown, 0, warning);
        return coursetext::Decode(f->Bytes, enc);
    }
    // Keeps the first place only. A missing description is then reported once, at the command that
    // first needed it, and not at each later one.
    void Need(const QString& description, const QString& file, int line) {
        if (!Needed.count(description))
            Needed[description] = {file, line};
    }

    // A file named by `value` (an anchor or query cut off) must be there. Pages it names are
    // checked in their turn.
    bool NeedFile(const QString& file, int line, const QString& what, const QString& value,
                  const QString& base = {}) {
        // False means one thing: a file inside the course is missing and has been reported. True
        // does not prove that the file exists, since empty values, values filled in at run time,
        // web addresses and names outside the course give true as well.
        QString name = value.trimmed();
        // "content\p1.htm#top" is looked up as "content\p1.htm", and a bare "#top" leaves nothing
        // and passes below. A "?" part is not cut here; CheckPage cuts it before it calls.
        const qsizetype hash = name.indexOf(u'#');
        if (hash >= 0)
            name.truncate(hash);
        if (name.isEmpty() || name.contains(QLatin1String("insert")) ||
            name.contains(QLatin1String("open_file(")))
            return true; // empty, or filled in when it runs
        static const QRegularExpression address(QStringLiteral("^([a-z][a-z0-9+.-]+:|www\\.)"),
                                                QRegularExpression::CaseInsensitiveOption);
        // The pattern wants at least two characters before the colon, so "mailto:" matches while
        // "C:\a.htm" does not. A drive path therefore goes on to Resolve, which gives an empty
        // result for it, and from there to CheckLeaves.
        if (address.match(name).hasMatch() && !(name.size() > 1 && name[1] == u':'))
            return true; // a web or mail address: the desktop's
        QString resolved = Resolve(name, base);
        if (resolved.isEmpty()) {
            // The base goes along because the same name may stay inside from one folder and leave
            // from another: "..\a.htm" is fine from "content" and climbs out from the top. The
            // answer is true so that the caller adds no second complaint.
            CheckLeaves(file, line, what, name, base); // outside: refused by the player
            return true;
        }
        if (!Course.Find(resolved)) {
            // Tried second, so a file whose real name contains "%20" is still found as written.
            // Otherwise "my%20page.htm" is looked up as "my page.htm".
            const QString decoded = Resolve(QUrl::fromPercentEncoding(name.toUtf8()), base);
            if (decoded.isEmpty() || !Course.Find(decoded)) {
                Report.Add(file, line,
                           QStringLiteral("%1: в курсе нет файла «%2»").arg(what, name));
                return false;
            }
            // From here on the decoded name counts, because the page must be queued under the key
            // the course has for it.
            resolved = decoded;
        }
        // Pages and PageWindows are keyed in lower case, while Resolve keeps the case it was
        // given.
        QueuePage(resolved.toLower());
        return true;
    }

    // The files a command names that leave the course, which the player refuses.
    void CheckCommandLeaves(const QString& file, int line, const QString& name, const RCommand& c) {
        // The number is the zero-based place of the path among the command's arguments: html_load
        // has it second, form_show first.
        static const QHash<QString, int> pathArgument = {
            {"html_load", 1},  {"img_load", 1},  {"flash_load", 1}, {"media_load", 1},
            {"combo_load", 1}, {"form_show", 0}, {"help", 0},       {"read", 0},
            {"play", 0},       {"run", 0}};
        // For swf the whole argument text is taken as the path, without splitting it into
        // arguments.
        if (name == u"swf")
            CheckLeaves(file, line, name, c.ArgText);
        else if (const auto it = pathArgument.find(name); it != pathArgument.end())
            CheckLeaves(file, line, name, c.Args.value(*it));
    }

    // A name that leaves the course, which the player refuses.
    void CheckLeaves(const QString& file, int line, const QString& what, const QString& name,
                     const QString& base = {}) {
        // Leaves answers with the reason as text, which goes into the report; an empty answer
        // means there is nothing to report.
        if (const QString why = escapes::Leaves(name, base); !why.isEmpty())
            Report.Add(file, line,
                       QStringLiteral("%1: «%2» — не файл курса: %3").arg(what, name, why));
    }

    // The window's actions, for the loops that the description makes.
    void KeepWindow(const QString& key, const std::vector<TSection>& sections) {
        // Collects the action of the form apart from those of the controls, since the loop checks
        // take the two separately. Sections without an action are left out, except that the first
        // form is recorded even then.
        escapes::RWindow w;
        w.Shown = Shown(key);
        for (const TSection& s : sections) {
            const TKey* action = s.Find(QStringLiteral("action"));
            // FormLine doubles as the mark that a form was seen: lines count from 1, so 0 means
            // none yet. A second form section falls through to the branch below and is kept like a
            // control.
            if (s.Type() == u"form" && w.FormLine == 0) {
                w.FormAction = action ? action->Value : QString();
                w.FormLine = action ? action->Line : s.Line;
            } else if (action) {
                w.Controls.insert(s.Name.toLower(), {s.Type(), action->Value, action->Line});
            }
        }
        // Loops made by clicks lie within one window and can be looked for at once. Those made by
        // windows opening windows need the whole set, which is why the data is kept for Run.
        for (const escapes::RFinding& f : escapes::ClickLoops(w))
            Report.Add(f.File, f.Line, f.Message);
        // Must stay last, as the move empties `w`.
        LoopWindows.insert(key, std::move(w));
    }

    // --- a description ---

    void CheckDescription(const QString& key) {
        // The order inside matters: ByName and MadeAt have to be complete for the whole window
        // before any key is checked, because a key may name a section that stands further down in
        // the file.
        TWindow& w = Windows[key];
        w.Key = key;
        w.File = Shown(key);
        DescribeOwner(w);
        CurrentWindow = key;
        const QString& file = w.File;
        std::vector<std::pair<QString, int>> repeated;
        w.Sections = ParseIni(Text(key), &repeated);
        KeepWindow(key, w.Sections);
        for (const auto& [name, line] : repeated)
            Report.Add(file, line,
                       QStringLiteral("секция [%1] уже была: её ключи дополняют первую, и из "
                                      "повторённых ключей действует первый")
                           .arg(name));
        const TSection* form = nullptr;
        for (const TSection& s : w.Sections) {
            // The addresses stay valid because w.Sections was filled in one go above and is not
            // changed afterwards.
            w.ByName.insert(s.Name.toLower(), &s);
            if (s.Type() == u"form") {
                if (form)
                    Report.Add(file, s.Line,
                               QStringLiteral("вторая секция типа form ([%1]); у окна она одна")
                                   .arg(s.Name));
                else
                    form = &s;
            }
        }
        // Nothing more can be said about an empty description. The early return also spares it a
        // second report about the missing form section.
        if (w.Sections.empty()) {
            Report.Add(file, 0,
                       QStringLiteral("описание пусто: игрок скажет «Нету данных в %1»").arg(file));
            return;
        }
        if (!form)
            Report.Add(file, 0, QStringLiteral("нет секции типа form: само окно не описано"));
        // The first form counts; later ones are reported but do not replace it.
        w.FormName = form ? form->Name.toLower() : QString();
        OrderOfBuild(w);
        for (const TSection& s : w.Sections) {
            const TKey* typeKey = s.Find(QStringLiteral("type"));
            // Which keys are allowed depends on the kind, so a section of unknown type gets one
            // report and its keys are passed over. The report points at the type key, or at the
            // header when there is none.
            const format::TKindFormat* kind = format::KindFormat(s.Type());
            if (!kind) {
                Report.Add(file, typeKey ? typeKey->Line : s.Line,
                           QStringLiteral("MakeObject. Объект %1 имеет неизвестный тип %2")
                                   .arg(s.Name, typeKey ? typeKey->Value : QString()) +
                               (typeKey ? QString() : QStringLiteral(" (нет ключа type)")));
                continue;
            }
            CheckKeys(w, s, *kind);
            if (kind->Kind == TKind::PopMenu)
                CheckMenu(file, s);
        }
    }

    // The builder's order (the window, the menus, then parents before children): which
    // section is made when, and which are never placed.
    void OrderOfBuild(TWindow& w) {
        // The entries carry copies of the names, so the order does not depend on the window's own
        // data once it is built.
        std::vector<TBuildOrder::Entry> entries;
        for (const TSection& s : w.Sections)
            entries.push_back({s.Name, s.Value(QStringLiteral("master")).trimmed(), s.Type(),
                               KindOfType(s.Type())});
        TBuildOrder order(std::move(entries));
        // One counter runs through all three stages, so the numbers can be compared across them.
        // With a form, one menu, a panel and a button on it, they get 0, 1, 2 and 3.
        int made = 0;
        for (const QString& n :
             order.Take([](const TBuildOrder::Entry& e) { return e.Kind == TKind::Form; }))
            w.MadeAt.insert(n.toLower(), made++);
        for (const QString& n :
             order.Take([](const TBuildOrder::Entry& e) { return e.Kind == TKind::PopMenu; }))
            w.MadeAt.insert(n.toLower(), made++);
        order.PlaceRest(
            w.FormName,
            [&](const TBuildOrder::Entry& e, const QString&) {
                // Sections of unknown types make nothing, so nothing goes under them.
                if (e.Kind == TKind::Unknown)
                    return false;
                // Numbered at the moment of placing. The result says whether other sections may go
                // under this one, which holds for containers alone.
                w.MadeAt.insert(e.Name.toLower(), made++);
                return IsContainerKind(e.Kind);
            },
            [&](const QString& name, const QString& master) { Unplaced(w, name, master); });
    }

    // Whether the masters from `s` come back to it.
    static bool InCycle(const TWindow& w, const TSection& s) {
        // True only if the chain returns to `s` itself. With b and c naming each other, b gives
        // true; a section a under b gives false, because its chain runs into b a second time
        // without meeting a. So the sections of the circle can be told from those that merely hang
        // on it.
        QSet<QString> seen;
        const TSection* at = &s;
        while (at) {
            const QString master = at->Value(QStringLiteral("master")).trimmed().toLower();
            // The chain ends at a section without a master or at the form, and `seen` stops it in
            // a circle that does not contain `s`. Without that last test the walk would not end.
            if (master.isEmpty() || master == w.FormName || seen.contains(master))
                return false;
            if (master == s.Name.toLower())
                return true;
            seen.insert(master);
            // Null when no section has that name, which ends the loop with false.
            at = w.ByName.value(master);
        }
        return false;
    }

    // Called by the build order for a section it could not place. It either reports one cause or
    // stays silent when another report already explains the matter.
    void Unplaced(const TWindow& w, const QString& name, const QString& master) {
        const TSection* s = w.ByName.value(name.toLower());
        if (!s || !format::KindFormat(s->Type()))
            return; // its unknown type is reported
        const TKey* m = s->Find(QStringLiteral("master"));
        // The master key is where the mistake would be mended; the header stands in when the key
        // is absent.
        const int line = m ? m->Line : s->Line;
        // Under a container that is itself never placed: that one's report says why.
        if (const TSection* parent = w.ByName.value(master.toLower());
            parent && IsContainerKind(KindOfType(parent->Type())) && !InCycle(w, *s))
            return;
        const QString why = [&] {
            const TSection* parent = w.ByName.value(master.toLower());
            if (!parent)
                return QStringLiteral("в этом файле нет секции [%1]").arg(master);
            const TKind kind = KindOfType(parent->Type());
            if (kind == TKind::Unknown)
                return QStringLiteral("у [%1] неизвестный тип").arg(parent->Name);
            if (!IsContainerKind(kind))
                return QStringLiteral("[%1] — %2, а не panel, parent_panel, scroll_box или flash")
                    .arg(parent->Name, KindWord(parent->Type()));
            // What is left after the cases above: the parent exists and is a container, and the
            // early return has already taken out such parents unless the section is part of a
            // circle.
            return QStringLiteral("master указывают по кругу");
        }();
        Report.Add(w.File, line,
                   QStringLiteral("Build. Объект %1 не размещён: не найден контейнер %2 (%3)")
                       .arg(s->Name, master, why));
    }

    // A name of a control of the window that must be made before `at` (or any time, when
    // `at` is empty) and be of one of `kinds` ("" any control).
    void NeedControl(const TWindow& w, int line, const QString& what, const QString& name,
                     const QStringList& kinds, const QString& before = {}) {
        // `kinds` may be an empty list or contain an empty string, and either accepts any control.
        // A given `before` is the section that holds the name, and the named control must then
        // have a smaller number in MadeAt.
        const QString n = name.trimmed();
        // An empty name is no reference at all, and one with "insert" gets its value when the
        // command runs.
        if (n.isEmpty() || n.contains(QLatin1String("insert")))
            return;
        const TSection* t = w.ByName.value(n.toLower());
        const TKind kind = t ? KindOfType(t->Type()) : TKind::Unknown;
        if (t && kind == TKind::Unknown)
            return; // its unknown type is its report
        // Hot-key sections and those of kind None give no control to be found by name. The window
        // itself counts only where "form" is among the accepted kinds.
        if (!t || kind == TKind::Unknown || kind == TKind::HotKey || kind == TKind::None ||
            (kind == TKind::Form && !kinds.contains(QStringLiteral("form")))) {
            Report.Add(w.File, line,
                       QStringLiteral("%1: в окне нет контрола «%2», игрок скажет "
                                      "«GetComponent. Не найден контрол: %2»")
                           .arg(what, n));
            return;
        }
        if (!kinds.isEmpty() && !kinds.contains(QString()) && !kinds.contains(t->Type())) {
            Report.Add(w.File, line,
                       QStringLiteral("%1: [%2] — %3, а нужен %4")
                           .arg(what, t->Name, t->Type(), kinds.join(QStringLiteral(" или "))));
            return;
        }
        // Without both numbers there is nothing to compare: the caller did not ask for an order,
        // or one of the two sections was not placed.
        if (before.isEmpty() || !w.MadeAt.contains(t->Name.toLower()) ||
            !w.MadeAt.contains(before.toLower()))
            return;
        // For example, with the form 0, a button 2 and a panel 3, a key of the button that names
        // the panel is reported, since 3 is greater than 2. A menu made as number 1 would pass.
        if (w.MadeAt.value(t->Name.toLower()) > w.MadeAt.value(before.toLower()))
            Report.Add(w.File, line,
                       QStringLiteral("%1: [%2] создаётся позже [%3] (строка %4), игрок скажет "
                                      "«GetComponent. Не найден контрол: %5»; поставьте секцию "
                                      "[%2] выше или назовите её из команды")
                           .arg(what, t->Name, before)
                           .arg(t->Line)
                           .arg(n));
    }

    // Finds the table row of each key, which decides how its value is checked. A key without a row
    // is reported as having no effect, once per line on which it stands.
    void CheckKeys(const TWindow& w, const TSection& s, const format::TKindFormat& kind) {
        const QString& file = w.File;
        const bool isForm = kind.Kind == TKind::Form;
        for (const TKey& k : s.Keys) {
            // In a hot-key section the meaning is in the value and not in the key's name, so no
            // row is looked up. A line without "*" yields an empty command text in CheckValue.
            if (kind.Kind == TKind::HotKey) {
                CheckValue(w, s, kind, k, TSyntax::HotKey, nullptr);
                continue;
            }
            // master: placement is the builder's order's (OrderOfBuild)
            if (kind.Kind == TKind::None || k.Name == u"type" || k.Name == u"master")
                continue;
            // The kind's own keys come before the common ones, so a kind can give a common name a
            // syntax of its own.
            const format::TKeyFormat* row =
                isForm ? format::FormKey(k.Name) : format::KindKey(kind.Kind, k.Name);
            // Menus and the form do not share the controls' common keys. The form takes two of
            // them, enabled and cursor, through the test that follows.
            if (!row && kind.Kind != TKind::PopMenu && !isForm)
                row = format::CommonKey(k.Name);
            if (!row && isForm && (k.Name == u"enabled" || k.Name == u"cursor"))
                row = format::CommonKey(k.Name);
            if (!row) {
                Report.Add(file, k.Line,
                           QStringLiteral("[%1]: ключ «%2» ничего не значит для %3 и не "
                                          "действует")
                               .arg(s.Name, k.Name, kind.Type));
                continue;
            }
            CheckValue(w, s, kind, k, row->Syntax, row);
        }
    }

    // `row` is null for hot keys, so a case that uses it has to test it. An empty value passes the
    // format checks, which ask for the right form only when something is there.
    void CheckValue(const TWindow& w, const TSection& s, const format::TKindFormat& kind,
                    const TKey& k, TSyntax syntax, const format::TKeyFormat* row) {
        const QString& file = w.File;
        const QString v = k.Value.trimmed();
        // Shows the value as it was written; the checks themselves use the trimmed `v`.
        auto bad = [&](const QString& what) {
            Report.Add(file, k.Line,
                       QStringLiteral("[%1]: %2=%3 — %4").arg(s.Name, k.Name, k.Value, what));
        };
        const QString where = QStringLiteral("[%1]: %2").arg(s.Name, k.Name);
        switch (syntax) {
        case TSyntax::Integer:
            if (!v.isEmpty() && !IsInteger(v))
                bad(QStringLiteral("не целое число"));
            break;
        // A percentage is allowed for panel and parent_panel alone: "50%" loses its last character
        // and "50" must be an integer. For other kinds the same value is reported with a hint that
        // says so.
        case TSyntax::Size: {
            const bool percent = (kind.Kind == TKind::Panel || kind.Kind == TKind::ParentPanel) &&
                                 v.endsWith(u'%') && IsInteger(v.chopped(1));
            if (!v.isEmpty() && !percent && !IsInteger(v))
                bad(QStringLiteral("не целое число") +
                    (v.endsWith(u'%') ? QStringLiteral(" (проценты — только у panel и "
                                                       "parent_panel)")
                                      : QString()));
            break;
        }
        case TSyntax::Colour:
            if (!v.isEmpty() && !IsColour(v))
                bad(QStringLiteral("не цвет (#RRGGBB, $BBGGRR или шестнадцатеричные цифры)"));
            break;
        case TSyntax::Font:
            if (!v.isEmpty() && !IsFont(v))
                bad(QStringLiteral("не шрифт (имя*размер*цвет*стиль)"));
            break;
        case TSyntax::Placement: {
            // Blank parts are kept on purpose of counting: "10 * 10 *" has four fields and passes,
            // while two blanks in a row make an empty fifth field and the value is reported.
            const QStringList f = v.split(u' ');
            bool ok = f.size() == 4;
            for (const QString& x : f)
                ok = ok && (x == u"*" || IsInteger(x));
            if (!v.isEmpty() && !ok)
                bad(QStringLiteral("не четыре поля (слева сверху справа снизу, каждое — число "
                                   "или *)"));
            break;
        }
        case TSyntax::Alignment:
            if (!v.isEmpty() &&
                !QStringList{"none", "top", "bottom", "left", "right", "client", "custom"}.contains(
                    v.toLower()))
                bad(QStringLiteral("не none, top, bottom, left, right, client или custom"));
            break;
        case TSyntax::TextAlign:
            if (!v.isEmpty() && !QStringList{"left", "right", "center"}.contains(v.toLower()))
                bad(QStringLiteral("не left, right или center"));
            break;
        // Either a known name in any case or a plain number is accepted.
        case TSyntax::Cursor: {
            static const QStringList names = {
                "crdefault", "crarrow",    "crcross",    "cribeam",   "crsizenesw",
                "crsizens",  "crsizenwse", "crsizewe",   "cruparrow", "crhourglass",
                "crdrag",    "crnodrop",   "crhsplit",   "crvsplit",  "crmultidrag",
                "crsqlwait", "crno",       "crappstart", "crhelp",    "crhandpoint",
                "crsizeall"};
            if (!v.isEmpty() && !names.contains(v.toLower()) && !IsInteger(v))
                bad(QStringLiteral("не имя курсора и не число"));
            break;
        }
        case TSyntax::SkinObjFile:
            NeedFile(file, k.Line, where + QStringLiteral(" (файл скина)"), StarField(v, 2));
            break;
        case TSyntax::FormSkin:
            NeedFile(file, k.Line, where + QStringLiteral(" (файл скина)"), StarField(v, 1));
            break;
        case TSyntax::Path:
        case TSyntax::ProgramPath:
            NeedFile(file, k.Line, where, v);
            // The file behind a load key also supplies values for the control's action, so it is
            // read further once its presence has been checked.
            if (k.Name == u"load")
                CheckLoaded(w, s, kind, k);
            break;
        case TSyntax::Page:
            NeedFile(file, k.Line, where, v);
            break;
        // Empty parts are skipped, so "a.gif**b.gif" asks for two files and an unused place
        // between stars is not an error.
        case TSyntax::Pictures:
            for (const QString& p : v.split(u'*', Qt::SkipEmptyParts))
                NeedFile(file, k.Line, where, p);
            break;
        case TSyntax::Splash:
            NeedFile(file, k.Line, where, StarField(v, 1));
            break;
        case TSyntax::Command:
            CheckCommands(w, k.Line, v, AppendsValue(kind.Kind));
            break;
        // Each part between ";" belongs to one menu item and runs by itself, so it is checked as a
        // command text of its own. CheckCommands' rules about the last command then apply to each
        // item and not to the whole list.
        case TSyntax::Commands:
            for (const QString& item : v.split(u';'))
                CheckCommands(w, k.Line, item, false);
            break;
        // What follows the first "*" is the command, later stars included: "K*a*b" gives "a*b".
        case TSyntax::HotKey:
            CheckCommands(w, k.Line, v.section(u'*', 1), false);
            break;
        // Without a list of kinds the text is empty, and splitting it gives a list with one empty
        // string, which NeedControl reads as any control. Menus pass no section to compare with:
        // they are made right after the window, ahead of the controls they may name, so the test
        // of order would fail for those.
        case TSyntax::Name:
            NeedControl(w, k.Line, where, v,
                        QString::fromLatin1(row && row->Of ? row->Of : "").split(u'|'),
                        kind.Kind == TKind::PopMenu ? QString() : s.Name);
            break;
        // These names may refer to controls of any kind, made earlier or later, so neither a kind
        // nor an order is asked for.
        case TSyntax::NameList:
            for (const QString& n : v.split(u';', Qt::SkipEmptyParts))
                NeedControl(w, k.Line, where, n, {QString()});
            break;
        // Two fields, each a ";" list of its own, and all the names in both must be buttons of
        // type sp_button.
        case TSyntax::ButMax:
            for (int field : {1, 2})
                for (const QString& n : StarField(v, field).split(u';', Qt::SkipEmptyParts))
                    NeedControl(w, k.Line, where, n, {QStringLiteral("sp_button")});
            break;
        // Any text will do for these, so there is nothing to test. They are listed in place of a
        // default, which lets the compiler point out a syntax that was added and not handled.
        case TSyntax::Text:
        case TSyntax::Flag:
        case TSyntax::HtmlColour:
        case TSyntax::SkinObject:
        case TSyntax::Texts:
            break;
        }
    }

    static bool IsColour(const QString& v) {
        // The parser reports a bad value by throwing, and this turns it into an answer. Other
        // exceptions than EConvertError pass through.
        try {
            ParseColor(v);
            return true;
        } catch (const EConvertError&) {
            return false;
        }
    }

    static bool IsFont(const QString& v) {
        TFontSpec font;
        try {
            ParseFont(font, v);
        } catch (const EConvertError&) {
            return false;
        }
        // The colour is the third field, #FF0000 in "Arial*10*#FF0000*b". It is tested separately,
        // and a font without one is accepted.
        const QString colour = v.section(u'*', 2, 2);
        return colour.isEmpty() || IsColour(colour);
    }

    // What a loaded file gives the control's action: tree links, list values, strip targets.
    void CheckLoaded(const TWindow& w, const TSection& s, const format::TKindFormat& kind,
                     const TKey& k) {
        // Whatever follows "#" is no part of the file name. A missing file was already reported by
        // NeedFile, so here it simply ends the check.
        const QString name = Resolve(k.Value.section(u'#', 0, 0));
        const TCourse::TFile* f = name.isEmpty() ? nullptr : Course.Find(name);
        if (!f)
            return;
        // Each value in the file is put into the section's action just as a click would do, and
        // the finished command is then checked like one written in the description.
        const QString action = s.Value(QStringLiteral("action")).trimmed();
        const TKey* actionKey = s.Find(QStringLiteral("action"));
        // Reports point at the action, since that is the command being run; the load line stands
        // in when there is none.
        const int line = actionKey ? actionKey->Line : k.Line;
        // The first argument puts the text "%1" back in, so the result is a pattern with the
        // file's name already filled in and one place left, which `run` fills with the caption of
        // the item.
        const QString item = QStringLiteral("«%1» из %2").arg(QStringLiteral("%1"), f->Shown);
        auto run = [&](const QString& value, bool append, const QString& what) {
            // Without an action the values do nothing, and an entry without a value, such as a
            // tree heading, runs nothing.
            if (action.isEmpty() || value.isEmpty())
                return;
            const QString command = InsertArg(action, value, append);
            // `appended` is false because the value is in the command by now; an argument still
            // missing is really missing.
            CheckCommands(w, line, command, false, item.arg(what));
        };
        if (kind.Kind == TKind::Tree || kind.Kind == TKind::TreeEx) {
            const treefile::TTreeFile tree = treefile::ParseBytes(f->Bytes);
            // Does not end the check: the nodes that could be read are gone through all the same.
            if (tree.Damaged())
                Report.Add(f->Shown, 0, treefile::Problem(tree, f->Shown));
            for (const treefile::TNode& n : tree.Nodes)
                run(n.Link, true, n.Caption);
        } else if (kind.Kind == TKind::ListBox || kind.Kind == TKind::ComboBox) {
            const QString sep = QStringLiteral("#;#");
            for (const QString& l : TextToLines(Text(name))) {
                // A line "Chapter 1#;#content\p1.htm" has the caption "Chapter 1" and the value
                // "content\p1.htm". A line without the separator is a caption alone and runs
                // nothing.
                const qsizetype i = l.indexOf(sep);
                if (i >= 0)
                    run(l.mid(i + sep.size()), kind.Kind == TKind::ListBox, l.left(i));
            }
        } else if (kind.Kind == TKind::ListImg) {
            for (const QString& l : TextToLines(Text(name))) {
                if (l.trimmed().isEmpty())
                    continue;
                // The picture stands before "=", the value after it up to the first ";":
                // "a.jpg=p1.htm;note" asks for a.jpg and runs the action with p1.htm. A line
                // without "=" is a picture alone.
                const qsizetype eq = l.indexOf(u'=');
                NeedFile(f->Shown, 0, QStringLiteral("миниатюра"), eq < 0 ? l : l.left(eq));
                if (eq >= 0)
                    run(l.mid(eq + 1).section(u';', 0, 0), true, l.left(eq));
            }
        }
    }

    // Items are cut from caption, action and key in step: an item without a command runs
    // nothing unless the menu has a default one, and surplus commands are dropped.
    void CheckMenu(const QString& file, const TSection& s) {
        // The presence of the key is what counts here, even when its value is empty.
        const bool global = s.Find(QStringLiteral("glob_action")) != nullptr;
        if (!global && (!s.Find(QStringLiteral("caption")) || !s.Find(QStringLiteral("action")))) {
            Report.Add(file, s.Line,
                       QStringLiteral("[%1]: меню нужны caption и action или glob_action, иначе "
                                      "оно пусто")
                           .arg(s.Name));
            return;
        }
        // A menu has two groups of items, the plain one and the one with last_ before its keys.
        // They are counted separately, each against its own captions.
        for (const char* prefix : {"", "last_"}) {
            const TKey* caption = s.Find(QLatin1String(prefix) + QLatin1String("caption"));
            if (!caption)
                continue;
            // Empty parts are kept, unlike in most other lists: "A;;B" is three items, and
            // skipping the middle one would shift the commands against the captions.
            const int items = int(caption->Value.split(u';').size());
            const TKey* action = s.Find(QLatin1String(prefix) + QLatin1String("action"));
            // With the captions "A;B" and the commands "x;y;z" there are 3 commands for 2 items,
            // so one is reported as surplus. The other way round, the last item has no command,
            // which is reported only if there is no glob_action. No action key at all counts as 0
            // commands.
            const int actions = action ? int(action->Value.split(u';').size()) : 0;
            if (actions > items)
                Report.Add(file, action->Line,
                           QStringLiteral("[%1]: в %2action %3 команд на %4 пунктов; лишние %5 "
                                          "не действуют")
                               .arg(s.Name, QLatin1String(prefix))
                               .arg(actions)
                               .arg(items)
                               .arg(actions - items));
            else if (actions < items && !global)
                Report.Add(file, action ? action->Line : caption->Line,
                           QStringLiteral("[%1]: в %2caption %3 пунктов, в %2action %4 команд, "
                                          "и нет glob_action: последние пункты ничего не "
                                          "делают")
                               .arg(s.Name, QLatin1String(prefix))
                               .arg(items)
                               .arg(actions));
        }
    }

    // --- commands ---

    // The commands of `text` as the window's engine runs them. `appended`: the control adds
    // its value as a last argument when it runs. `from`: where the text came from, for the
    // report ("" the key itself).
    void CheckCommands(const TWindow& w, int line, const QString& text, bool appended,
                       const QString& from = {}) {
        // Splits the text and takes the commands in turn: path outside the course, table row,
        // arguments, windows needed. The split has been done by the engine's own class, so the
        // checker sees the same commands.
        const TSkCommand commands(text);
        const QString prefix = from.isEmpty() ? QString() : from + QStringLiteral(": ");
        for (int i = 0; i < commands.Count(); ++i) {
            const RCommand& c = commands[i];
            const QString name = c.Name.trimmed();
            // Comes before the name is looked up, so a path that leaves the course is reported
            // even if the command turns out to have no effect in this window.
            CheckCommandLeaves(w.File, line, name, c);
            // One name may have several rows, one for each owner that carries it out. The
            // comparison is exact, so the case of the name matters.
            std::vector<const format::TCommandFormat*> rows;
            for (const format::TCommandFormat& r : format::Commands())
                if (name == QLatin1String(r.Name))
                    rows.push_back(&r);
            const format::TCommandFormat* engine = nullptr;
            const format::TCommandFormat* owner = nullptr;
            for (const format::TCommandFormat* r : rows) {
                if (r->Owner == format::TOwner::Engine)
                    engine = r;
                else if (w.HasOwner && !w.Silent && r->Owner == w.Owner)
                    owner = r;
            }
            if (name == u"insert")
                continue; // the control's value is the whole command (a spin edit's, ...)
            if (rows.empty()) {
                // Empty when no known command is near enough; the report then goes without a
                // suggestion.
                const QString near = format::NearestCommand(name);
                Report.Add(w.File, line,
                           prefix + QStringLiteral("неизвестная команда «%1»").arg(name) +
                               (near.isEmpty() ? QString()
                                               : QStringLiteral(" — может быть, %1?").arg(near)));
                continue;
            }
            // The engine comes first; the window's owner gets only what the engine does not know.
            const format::TCommandFormat* row = engine ? engine : owner;
            if (!row) {
                // The command exists, but for other windows. All of their descriptions are named,
                // as more than one may carry it out.
                QStringList windows;
                for (const format::TCommandFormat* r : rows)
                    windows << format::OwnerFile(r->Owner);
                Report.Add(w.File, line,
                           prefix + QStringLiteral("команду «%1» выполняет только окно %2; "
                                                   "здесь она ничего не сделает")
                                        .arg(name, windows.join(QStringLiteral(", "))));
                continue;
            }
            // The control adds its value at the end of the text, so of two commands only the
            // second may lack an argument on that account.
            CheckArguments(w, line, *row, c, appended && i == commands.Count() - 1, prefix);
            NeedWindowOf(w, line, *row);
            if (!engine) {
                // The owner takes it with the rest of the string and runs only the first.
                if (i + 1 < commands.Count())
                    Report.Add(w.File, line,
                               prefix + QStringLiteral("команды после «%1» не выполнятся: окно "
                                                       "выполняет только первую из "
                                                       "переданных ему")
                                            .arg(name));
                // Nothing after this command would run, so the rest is not checked either; the
                // report above is what it gets.
                break;
            }
        }
    }

    void CheckArguments(const TWindow& w, int line, const format::TCommandFormat& row,
                        const RCommand& c, bool appended, const QString& prefix) {
        // Goes by the table and not by what was written, so arguments beyond those the table lists
        // are not looked at.
        const std::vector<format::TArgFormat> args = format::CommandArgs(row);
        const QString what = prefix + QString::fromLatin1(row.Name);
        for (size_t i = 0; i < args.size(); ++i) {
            const format::TArgFormat& a = args[i];
            // A "*" stands for anything from here on, so neither the number nor the form of the
            // remaining arguments is checked.
            if (a.Word == u"*")
                break;
            const QString value = c.Args.value(qsizetype(i)).trimmed();
            if (value.isEmpty()) {
                // A gap is reported for controls, pages and descriptions; for other words an empty
                // argument passes. With `appended` set, no empty argument of this command is
                // reported.
                if (!a.Optional && !appended &&
                    (a.IsControl() || a.Word == u"page" || a.Word == u"description"))
                    Report.Add(
                        w.File, line,
                        QStringLiteral("%1: не хватает аргумента %2 (%3)")
                            .arg(what)
                            .arg(i + 1)
                            .arg(a.IsControl() ? a.Kinds.join(QStringLiteral(" или ")) : a.Word));
                continue;
            }
            if (a.IsControl()) {
                // No `before` is given: the order of making concerns names in keys, while a
                // command may name any control of the window, as NeedControl's own advice says.
                NeedControl(w, line, what, value, a.Kinds);
            } else if (a.Word == u"page" || a.Word == u"file" || a.Word == u"program") {
                NeedFile(w.File, line, what, value);
            } else if (a.Word == u"description") {
                // NeedFile also returns true for a name outside the course, for which Resolve
                // gives an empty string; hence the second test. The description is queued so that
                // its own contents are checked in turn.
                if (NeedFile(w.File, line, what, value) && !value.contains(u"insert"))
                    if (const QString key = Resolve(value); !key.isEmpty())
                        Queue(key);
            } else if (a.Word == u"int" && !value.contains(u"insert") && !IsInteger(value)) {
                Report.Add(w.File, line,
                           QStringLiteral("%1: «%2» не целое число").arg(what, value));
            }
        }
    }

    // The windows a command opens, built from their own descriptions.
    void NeedWindowOf(const TWindow& w, int line, const format::TCommandFormat& row) {
        // Only notes what is needed; CheckNeededWindows looks for the files once all descriptions
        // are through. The order of the tests matters: the first two hold for any owner, apart
        // from `print`, and those after the owner test hold for the main window's commands alone.
        const QString name = QString::fromLatin1(row.Name);
        if (name == u"html_preview" || name == u"img_print" || name == u"grid_print" ||
            (name == u"print" && row.Owner == format::TOwner::MainWindow))
            Need(QStringLiteral("struct_print.txt"), w.File, line);
        else if (name == u"read")
            Need(QStringLiteral("struct_read.txt"), w.File, line);
        else if (row.Owner != format::TOwner::MainWindow)
            return;
        else if (name == u"play")
            Need(QStringLiteral("struct_sound.txt"), w.File, line);
        else if (name == u"go_examen" || name == u"test_rep" || name == u"test_examen")
            Need(QStringLiteral("struct_progress.txt"), w.File, line);
    }

    void CheckNeededWindows() {
        // Goes by the name of the description, because Needed is an ordered map; the place
        // reported is the first command that needed it.
        for (const auto& [description, at] : Needed) {
            if (!Course.Find(description)) {
                Report.Add(at.first, at.second,
                           QStringLiteral("команде нужно окно из описания %1, а его в курсе "
                                          "нет: игрок скажет «Нету данных в %1»")
                               .arg(description));
                continue;
            }
            if (description == u"struct_read.txt")
                NeedNamed(description, QStringLiteral("html"), QStringLiteral("html"),
                          QStringLiteral("окно чтения показывает страницу в нём"));
        }
    }

    // A control the window's owner finds by name.
    void NeedNamed(const QString& description, const QString& name, const QString& type,
                   const QString& why) {
        // `name` and `type` must be in lower case, as ByName and Type have them. A description
        // that was not read or is empty is passed over here, the empty one having its own report
        // from CheckDescription.
        const auto it = Windows.find(description);
        if (it == Windows.end() || it->second.Sections.empty())
            return;
        const TSection* s = it->second.ByName.value(name);
        if (!s || s->Type() != type)
            Report.Add(it->second.File, 0,
                       QStringLiteral("нет контрола [%1] типа %2: %3").arg(name, type, why));
    }

    // The course's message window replaces the plain box only with its label, and must let
    // the learner out.
    void CheckMessageWindow() {
        // The message window is optional, so its absence is no finding.
        const auto it = Windows.find(QStringLiteral("struct_message.txt"));
        if (it == Windows.end() || it->second.Sections.empty())
            return;
        const TWindow& w = it->second;
        NeedNamed(w.Key, QStringLiteral("label_messge"), QStringLiteral("label"),
                  QStringLiteral("без него сообщения идут в простое окно"));
        // One way out is enough: esc_close on the form, or form_close somewhere in the value of
        // any key but type. The text is searched for the name, so a command further along in a
        // list counts too.
        bool closes = false;
        for (const TSection& s : w.Sections) {
            if (s.Type() == u"form" && ParseBool(s.Value(QStringLiteral("esc_close")), false))
                closes = true;
            for (const TKey& k : s.Keys)
                if (k.Name != u"type" && k.Value.contains(QLatin1String("form_close")))
                    closes = true;
        }
        if (!closes)
            Report.Add(w.File, 0,
                       QStringLiteral("окно сообщения нечем закрыть: нет команды form_close и "
                                      "нет esc_close=1"));
    }

    // --- pages ---

    // A page's "$" link runs in the window that shows the page: it is wrong only when it is
    // wrong in every window that does.
    void PageCommands(const QStringList& windows, const QString& file, int line,
                      const QString& text) {
        // Suppose windows A and B show the page. If the command has findings in A but none in B,
        // nothing is reported. If both have findings, those of A are reported, as it stands first
        // in the list.
        std::vector<TReport::TProblem> first;
        for (const QString& key : windows) {
            const auto it = Windows.find(key);
            if (it == Windows.end())
                continue;
            std::vector<TReport::TProblem> found;
            // The pointer leads to a local vector, so it must be null again before this turn of
            // the loop ends. While it is set, the shared report stays untouched.
            Report.Capture = &found;
            // Pages named by the command are noted under the window in which it is being tried.
            CurrentWindow = key;
            CheckCommands(it->second, line, text, false,
                          QStringLiteral("ссылка страницы %1").arg(file));
            Report.Capture = nullptr;
            if (found.empty())
                return;
            // Moves the first findings out; those of later windows are needed only to see whether
            // they are empty.
            if (first.empty())
                first = std::move(found);
        }
        CurrentWindow = windows.value(0);
        // Capture is null here, so these go into the real report and pass its test for repeats.
        for (const TReport::TProblem& p : first)
            Report.Add(p.File, p.Line, p.Text);
    }

    // Pictures, style sheets and links of a page, and the commands its links run.
    void CheckPage(const QString& key) {
        const QString file = Shown(key);
        // Links count from the page's own folder: "a.gif" in "content\p1.htm" is "content\a.gif".
        // Names in descriptions count from the top of the course instead.
        const QString base = FolderOf(key);
        const QStringList windows = PageWindows.value(key);
        CurrentWindow = windows.value(0);
        static const QRegularExpression scheme(QStringLiteral("^[a-zA-Z][a-zA-Z0-9+.-]+:"));
        for (const TPageRef& r : PageRefs(Text(key))) {
            QString target = r.Value.trimmed();
            // What follows "$" is a command and not a file name, so none of the steps below apply
            // to it.
            if (target.startsWith(u'$')) {
                PageCommands(windows, file, r.Line, target.mid(1));
                continue;
            }
            // "p.htm?x=1#t" becomes "p.htm". A target that is nothing but a query becomes empty
            // and is passed over below.
            target = target.section(u'?', 0, 0);
            // Must come before the next test, which passes over everything with a scheme, "file:"
            // included.
            if (target.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
                CheckLeaves(file, r.Line, QStringLiteral("<%1 %2>").arg(r.Tag, r.Attr), target);
            // Links within the page and addresses of other schemes name no file of the course. A
            // single letter before the colon is a drive and goes on to NeedFile.
            if (target.isEmpty() || target.startsWith(u'#') ||
                (scheme.match(target).hasMatch() && !(target.size() > 1 && target[1] == u':')))
                continue;
            const QString what = QStringLiteral("<%1 %2>").arg(r.Tag, r.Attr);
            // The missing file has been reported; whether a window could show it no longer
            // matters.
            if (!NeedFile(file, r.Line, what, target, base))
                continue;
            const QString suffix = QFileInfo(target.section(u'#', 0, 0)).suffix().toLower();
            // Only a link opens the picture window. A picture placed in the page by another tag
            // needs no description for it.
            if ((r.Tag == u"a" || r.Tag == u"area") && kPictureTypes.contains(suffix) &&
                !Course.Find(QStringLiteral("struct_viewpic.txt")))
                Report.Add(file, r.Line,
                           QStringLiteral("ссылка на картинку открывает окно из описания "
                                          "struct_viewpic.txt, а его в курсе нет"));
        }
    }

    // --- options.txt and the test files ---

    void CheckOptions() {
        const QString key = QStringLiteral("options.txt");
        if (!Course.Find(key)) {
            Report.Add(key, 0, QStringLiteral("нет файла: в нём настройки и план теста"));
            return;
        }
        const QString file = Shown(key);
        // Unlike in a description there are no sections, and insert replaces an earlier entry, so
        // of repeated keys the last one answers.
        QHash<QString, std::pair<QString, int>> values;
        // "\r\n" is tried first, so a Windows line end counts as one break and the line numbers
        // stay right.
        const QStringList lines = Text(key).split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
        for (int i = 0; i < lines.size(); ++i) {
            // A line that begins with "=" has no key and is dropped, as is one without "=".
            const qsizetype eq = lines[i].indexOf(u'=');
            if (eq > 0)
                values.insert(lines[i].left(eq).trimmed().toLower(),
                              {lines[i].mid(eq + 1).trimmed(), i + 1});
        }
        auto value = [&](const char* k) { return values.value(QLatin1String(k)).first; };
        // A key that is absent gives 0, so its finding is reported for the file as a whole.
        auto lineOf = [&](const char* k) { return values.value(QLatin1String(k)).second; };
        const QString dirTest = value("dir_test");
        // With dir_test=test the name header.htm would become "testheader.htm" and not
        // "test\header.htm".
        if (!dirTest.isEmpty() && !dirTest.endsWith(u'\\'))
            Report.Add(file, lineOf("dir_test"),
                       QStringLiteral("dir_test=%1 должен кончаться на «\\»: его ставят перед "
                                      "именами файлов как есть")
                           .arg(dirTest));
        if (!value("timer").isEmpty() && !IsInteger(value("timer")))
            Report.Add(file, lineOf("timer"),
                       QStringLiteral("timer=%1 — не целое число минут").arg(value("timer")));
        // Keys that are absent or empty pass, as NeedFile accepts an empty value.
        NeedFile(file, lineOf("before_test"), QStringLiteral("before_test"), value("before_test"));
        for (const char* mark : {"true_ansv", "false_ansv", "def_ansv"})
            NeedFile(file, lineOf(mark), QLatin1String(mark), value(mark));
        // The number of entries here stands for the number of test files, and the other lists are
        // measured against it. Empty parts are skipped, so "5;10;" still means two.
        const QStringList counts = value("count_test").split(u';', Qt::SkipEmptyParts);
        for (const char* list : {"count_test", "type_test", "need_title", "from_test", "to_test"}) {
            const QString v = value(list);
            if (v.isEmpty())
                continue;
            const QStringList items = v.split(u';', Qt::SkipEmptyParts);
            for (const QString& item : items)
                if (!IsInteger(item))
                    Report.Add(
                        file, lineOf(list),
                        QStringLiteral("%1: «%2» не целое число").arg(QLatin1String(list), item));
            // With count_test=5;10, a type_test with one value is reported. A list that is absent
            // altogether was passed over above.
            if (items.size() != counts.size())
                Report.Add(file, lineOf(list),
                           QStringLiteral("в %1 %2 значений, в count_test %3: нужно по одному на "
                                          "тестовый файл")
                               .arg(QLatin1String(list))
                               .arg(items.size())
                               .arg(counts.size()));
        }
        const QStringList tests = value("file_test").split(u';', Qt::SkipEmptyParts);
        // Compared even when the key is absent: counts without any files are reported, while a
        // course with neither passes.
        if (tests.size() != counts.size())
            Report.Add(file, lineOf("file_test"),
                       QStringLiteral("в file_test %1 значений, в count_test %2: нужно по одному "
                                      "на тестовый файл")
                           .arg(tests.size())
                           .arg(counts.size()));
        // The fragments enclose the pages of a test, so a course without tests does not need them.
        if (!tests.isEmpty()) {
            for (const char* fragment : {"header.htm", "footer.htm"})
                NeedFile(
                    file, lineOf("dir_test"),
                    QStringLiteral("dir_test (%1 страницы теста)").arg(QLatin1String(fragment)),
                    dirTest + QLatin1String(fragment));
        }
        // These names are complete as they stand. The names inside a test file, by contrast, get
        // dir_test put before them.
        for (const QString& t : tests)
            if (NeedFile(file, lineOf("file_test"), QStringLiteral("file_test"), t))
                CheckTestFile(Resolve(t), dirTest);
    }

    void CheckTestFile(const QString& key, const QString& dirTest) {
        const QString file = Shown(key);
        QString text = Text(key);
        // The declaration names the code page the text was already decoded from.
        static const QRegularExpression decl(QStringLiteral("^\\s*<\\?xml[^>]*\\?>"));
        text.replace(decl, QString());
        QDomDocument doc;
        QString error;
        int errorLine = 0;
        // The parser gives the line of the error. Without a tree there are no questions and no
        // templates to look at, so the check of this file ends.
        if (!doc.setContent(text, &error, &errorLine)) {
            Report.Add(file, errorLine, QStringLiteral("XML с ошибкой: %1").arg(error));
            return;
        }
        const QDomElement root = doc.documentElement();
        // Compared exactly, capitals included.
        if (root.tagName() != u"LISTDATA") {
            Report.Add(file, root.lineNumber(),
                       QStringLiteral("корневой элемент <%1>, а не <LISTDATA>: вопросов из файла "
                                      "не будет")
                           .arg(root.tagName()));
            return;
        }
        // Runs parallel to attrs: 1 is the question template, 3 the answer template. A text that
        // was missing or not found stays empty, and CheckTemplates passes over an empty one.
        QString templates[4];
        const char* attrs[4] = {"title", "template", "rep_title", "rep_body"};
        for (int i = 0; i < 4; ++i) {
            const QString v = root.attribute(QLatin1String(attrs[i]));
            if (v.isEmpty()) {
                Report.Add(
                    file, root.lineNumber(),
                    QStringLiteral("у <LISTDATA> нет атрибута %1").arg(QLatin1String(attrs[i])));
                continue;
            }
            if (NeedFile(file, root.lineNumber(), QLatin1String(attrs[i]), dirTest + v))
                templates[i] = Text(Resolve(dirTest + v));
        }
        CheckTemplates(Shown(Resolve(dirTest + root.attribute("template"))), templates[1],
                       Shown(Resolve(dirTest + root.attribute("rep_body"))), templates[3]);
        // Questions are the grandchildren of the root: each child is a group and each child of a
        // group a question, whatever their tags are called.
        int questions = 0;
        for (QDomElement group = root.firstChildElement(); !group.isNull();
             group = group.nextSiblingElement()) {
            for (QDomElement q = group.firstChildElement(); !q.isNull();
                 q = q.nextSiblingElement()) {
                ++questions;
                const QDomElement b1 = q.firstChildElement(QStringLiteral("QUESTBLOCK1"));
                if (b1.isNull() || b1.firstChildElement(QStringLiteral("TEXT")).isNull())
                    Report.Add(
                        file, q.lineNumber(),
                        QStringLiteral("у вопроса <%1> нет QUESTBLOCK1 с TEXT").arg(q.tagName()));
                // A missing block gives a null element, whose first child is null as well, so the
                // loop below does not run and the count stays 0.
                const QDomElement b2 = q.firstChildElement(QStringLiteral("QUESTBLOCK2"));
                int options = 0;
                for (QDomElement o = b2.firstChildElement(); !o.isNull();
                     o = o.nextSiblingElement())
                    options += o.tagName().compare(u"text", Qt::CaseInsensitive) == 0;
                // The block must be there in any case. If it holds no <text> options, a
                // RIGHTANSWER element makes up for them.
                if (b2.isNull() || (options == 0 && q.firstChildElement("RIGHTANSWER").isNull()))
                    Report.Add(file, q.lineNumber(),
                               QStringLiteral("у вопроса <%1> нет QUESTBLOCK2 с вариантами "
                                              "<text>")
                                   .arg(q.tagName()));
                // Both elements are optional: an absent one gives an empty text and is passed
                // over.
                for (const char* f : {"TEXTFN", "SOUNDFN"}) {
                    const QString v = q.firstChildElement(QLatin1String(f)).text().trimmed();
                    if (!v.isEmpty())
                        NeedFile(file, q.firstChildElement(QLatin1String(f)).lineNumber(),
                                 QLatin1String(f), dirTest + v);
                }
            }
        }
        if (questions == 0)
            Report.Add(file, root.lineNumber(), QStringLiteral("ни в одной группе нет вопросов"));
    }

    // The markers the page's check relies on.
    void CheckTemplates(const QString& testName, const QString& test, const QString& answerName,
                        const QString& answer) {
        // The kind of question is taken from the template, and the first match decides: a text
        // field, an <ansver> block, a drop-down list, and numbered options if none of these is
        // found. An empty text means that the file was reported elsewhere.
        if (!test.isEmpty() && !test.contains(QLatin1String("<quest>")))
            Report.Add(testName, 0, QStringLiteral("в шаблоне вопроса нет <quest>"));
        if (!answer.isEmpty() && !answer.contains(QLatin1String("<quest>")))
            Report.Add(answerName, 0, QStringLiteral("в шаблоне ответа нет <quest>"));
        // A text field has no options, so the markers for them are not asked for.
        if (test.isEmpty() || test.contains(QLatin1String("id_textfield")))
            return;
        if (test.contains(QLatin1String("<ansver>"))) {
            const qsizetype from = test.indexOf(QLatin1String("<ansver>"));
            // Searched from the opening tag on, so a closing tag that stands earlier does not
            // count.
            const qsizetype to = test.indexOf(QLatin1String("</ansver>"), from);
            if (to < 0) {
                Report.Add(testName, 0, QStringLiteral("<ansver> без </ansver>"));
                return;
            }
            // The markers must stand inside the block; the same ones elsewhere in the template do
            // not help.
            const QString block = test.mid(from, to - from);
            for (const char* m : {"<answer1>", "<id1>", "<need1>"})
                if (!block.contains(QLatin1String(m)))
                    Report.Add(testName, 0,
                               QStringLiteral("в блоке вариантов <ansver> нет %1: проверка не "
                                              "найдёт верный вариант")
                                   .arg(QLatin1String(m)));
            if (!answer.isEmpty() && (!answer.contains(QLatin1String("<ansver>")) ||
                                      !answer.contains(QLatin1String("<td tdparam1>"))))
                Report.Add(answerName, 0,
                           QStringLiteral("блоку вариантов страницы ответов нужен <ansver> с "
                                          "<td tdparam1>, куда ставятся отметки"));
            return;
        }
        if (test.contains(QLatin1String("<select"), Qt::CaseInsensitive)) {
            // A drop-down list: its id and right answer on the select, the same id (written
            // ID) on the answer page's select.
            static const QRegularExpression select(QStringLiteral("<select(?:[^>\"]|\"[^\"]*\")*>"),
                                                   QRegularExpression::CaseInsensitiveOption);
            // Quoted parts are taken whole, so a ">" inside quotes does not end the tag: <select
            // id="<id1>" need="<need1>"> is captured to its last bracket. A simpler pattern would
            // stop after <id1 and lose the rest.
            const QString tag = select.match(test).captured(0);
            if (!tag.contains(QLatin1String("id=\"<id1>\"")) ||
                !tag.contains(QLatin1String("need=")))
                Report.Add(testName, 0,
                           QStringLiteral("выпадающему списку нужны id=\"<id1>\" и need= в его "
                                          "<select>"));
            if (!answer.isEmpty() && !answer.contains(QLatin1String("ID=\"<id1>\"")))
                Report.Add(answerName, 0,
                           QStringLiteral("<select> страницы ответов нужен ID=\"<id1>\""));
            return;
        }
        // The plain case: here the markers may stand anywhere in the template.
        for (const char* m : {"<answer1>", "<id1>", "<need1>"})
            if (!test.contains(QLatin1String(m)))
                Report.Add(testName, 0,
                           QStringLiteral("в шаблоне вопроса нет %1 (нумерованные варианты)")
                               .arg(QLatin1String(m)));
        if (!answer.isEmpty() && !answer.contains(QLatin1String("<td tdparam1>")))
            Report.Add(answerName, 0,
                       QStringLiteral("в шаблоне ответа нет <td tdparam1>, куда ставятся отметки"));
    }

    void CheckJournal() {
        // Lower case, as Course.Files has its keys; the report below uses the mixed spelling.
        const QString key = QStringLiteral("content\\journal.htm");
        if (!Course.Find(key)) {
            Report.Add(QStringLiteral("content\\Journal.htm"), 0,
                       QStringLiteral("нет файла: это шаблон журнала"));
            return;
        }
        if (!Text(key).contains(QLatin1String("<insert>"), Qt::CaseInsensitive))
            Report.Add(Shown(key), 0,
                       QStringLiteral("в шаблоне журнала нет метки <insert>: каждая строка "
                                      "начинала бы новый журнал"));
    }
};

void WriteJson(const TReport& report, const QString& path, size_t files, QTextStream& out) {
    QJsonArray problems;
    for (const TReport::TProblem& p : report.Problems)
        problems.append(QJsonObject{{"file", p.File}, {"line", p.Line}, {"message", p.Text}});
    const QJsonObject doc{{"course", path},
                          {"files", qint64(files)},
                          {"ok", report.Problems.empty()},
                          {"problems", problems}};
    out << QJsonDocument(doc).toJson(QJsonDocument::Indented);
}

// "проблема", "проблемы", "проблем" as Russian counts them.
QString Problems(size_t n) {
    // The last digit chooses the word, but 11 to 14 are exceptions: 1 and 21 give "проблема", 3
    // and 22 "проблемы", while 5, 11 and 13 give "проблем".
    const size_t last = n % 10, lastTwo = n % 100;
    const char* word = (last == 1 && lastTwo != 11) ? "проблема"
                       : (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14)) ? "проблемы"
                                                                                    : "проблем";
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(word));
}

} // namespace

// Returns 0 when nothing was found and 1 otherwise, which includes a path that does not exist and
// an archive that cannot be read. In those two cases nothing is written to `out`, even if JSON was
// asked for.
int CheckCourse(const QString& path, QTextStream& out, QTextStream& err, TCheckFormat format) {
    TCourse course;
    const QFileInfo fi(path);
    if (fi.isDir()) {
        // Here the folder is the course itself, so there is no archive to leave out.
        course.AddFolder(path, {});
    } else if (fi.isFile()) {
        packfmt::TArchiveFile file;
        packfmt::TDirectory dir;
        int64_t where = 0;
        if (!file.Open(path)) {
            err << "coursepack: " << path << ": не открывается\n";
            return 1;
        }
        const packfmt::Status s = packfmt::ReadDirectory(file, dir, &where);
        // An archive without entries is accepted; the loose files beside it then make up the
        // course.
        if (s != packfmt::Status::Ok && s != packfmt::Status::Empty) {
            err << "coursepack: " << path << ": damaged archive: " << packfmt::Describe(s, where)
                << "\n";
            return 1;
        }
        const uint8_t key = scramble::CurrentKey();
        // The nearest the end of several records of one name wins, as in the player.
        for (auto r = dir.Records.rbegin(); r != dir.Records.rend(); ++r) {
            // Add keeps the first file of a name, so walking the records backwards leaves the
            // bytes of the last one. An entry that cannot be read is not added, and an earlier
            // record or a loose file of that name may take its place.
            QByteArray data;
            if (packfmt::ReadEntry(file, *r, key, data))
                course.Add(cp1251::decode(r->Name), data);
        }
        // Has to follow the loop over the records: the archive's files are in the map by now, and
        // Add lets loose ones fill only the gaps.
        course.AddFolder(fi.absolutePath(), fi.absoluteFilePath()); // loose files beside it
    } else {
        err << "coursepack: " << path << ": нет такой папки или архива\n";
        return 1;
    }
    TReport report;
    // Links in the folder (the course's, or the one beside the archive) that lead out.
    for (const escapes::RFinding& f :
         escapes::LinksLeaving(fi.isDir() ? fi.absoluteFilePath() : fi.absolutePath()))
        report.Add(f.File, f.Line, f.Message);
    // A temporary is enough, because the findings are left in `report`.
    TChecker(course, report).Run();
    if (format == TCheckFormat::Json) {
        WriteJson(report, path, course.Files.size(), out);
        return report.Problems.empty() ? 0 : 1;
    }
    for (const TReport::TProblem& p : report.Problems) {
        // Gives "file:line: text", or "file: text" for a finding about the whole file.
        out << p.File;
        if (p.Line > 0)
            out << ':' << p.Line;
        out << ": " << p.Text << '\n';
    }
    if (!report.Problems.empty()) {
        // The count goes to `err`, so `out` holds the findings alone and can be read line by line.
        err << "coursepack: " << path << ": " << Problems(report.Problems.size()) << "\n";
        return 1;
    }
    out << path << ": в порядке, файлов: " << course.Files.size() << "\n";
    return 0;
}
