#include "tools/uCourseCheck.h"

#include "tools/uCourseEscapes.h"

#include "archive/uPackFormat.h"
#include "archive/uScrambleKey.h"
#include "util/uCodePage.h"
#include "util/uErrors.h"
#include "util/uTextEncoding.h"
#include "util/uValues.h"

#include <QDir>
#include <QDirIterator>
#include <QDomDocument>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <functional>
#include <map>
#include <vector>

namespace {

// --- the course's files ----------------------------------------------------------------

// Every file of the course by its lower-case name ("content\p1.htm"), as the player finds
// it: the archive's entries first, loose files beside it filling in.
struct TCourse {
    struct TFile {
        QString Shown; // the name as stored or on disk
        QByteArray Bytes;
    };
    std::map<QString, TFile> Files;

    void Add(const QString& name, const QByteArray& bytes) {
        const QString key = name.toLower();
        if (!Files.count(key))
            Files[key] = {name, bytes};
    }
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
            name.replace(u'/', u'\\');
            Add(name, f.readAll());
        }
    }
    const TFile* Find(const QString& name) const {
        const auto it = Files.find(name.toLower());
        return it == Files.end() ? nullptr : &it->second;
    }
};

// A course name as the player resolves it: "/" and "\" alike, "..\" climbing from `base`
// (a folder of the course, "" for its top), no leading "\". Empty when it climbs out or
// names an absolute place, which the checker cannot see.
QString Resolve(const QString& name, const QString& base = {}) {
    QString n = name.trimmed();
    n.replace(u'/', u'\\');
    if (n.size() > 1 && n[1] == u':')
        return {};
    QStringList parts = n.startsWith(u'\\') ? QStringList() : base.split(u'\\', Qt::SkipEmptyParts);
    for (const QString& p : n.split(u'\\', Qt::SkipEmptyParts)) {
        if (p == u".")
            continue;
        if (p == u"..") {
            if (parts.isEmpty())
                return {};
            parts.removeLast();
            continue;
        }
        parts << p;
    }
    return parts.join(u'\\');
}

QString FolderOf(const QString& name) {
    const qsizetype cut = name.lastIndexOf(u'\\');
    return cut < 0 ? QString() : name.left(cut);
}

// --- the report ------------------------------------------------------------------------

struct TReport {
    QTextStream& Out;
    int Problems = 0;
    void Add(const QString& file, int line, const QString& what) {
        Out << file;
        if (line > 0)
            Out << ':' << line;
        Out << ": " << what << '\n';
        ++Problems;
    }
};

// --- description files -----------------------------------------------------------------

struct TKey {
    QString Name; // lower case
    QString Value;
    int Line = 0;
};

struct TSection {
    QString Name;
    int Line = 0;
    std::vector<TKey> Keys;
    QString Value(const QString& key) const {
        for (const TKey& k : Keys)
            if (k.Name == key)
                return k.Value;
        return {};
    }
    const TKey* Find(const QString& key) const {
        for (const TKey& k : Keys)
            if (k.Name == key)
                return &k;
        return nullptr;
    }
    QString Type() const { return Value(QStringLiteral("type")).trimmed().toLower(); }
};

std::vector<TSection> ParseIni(const QString& text) {
    std::vector<TSection> sections;
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            sections.push_back({line.mid(1, line.size() - 2).trimmed(), i + 1, {}});
            continue;
        }
        const qsizetype eq = lines[i].indexOf(u'=');
        if (eq < 0 || sections.empty())
            continue;
        sections.back().Keys.push_back(
            {lines[i].left(eq).trimmed().toLower(), lines[i].mid(eq + 1), i + 1});
    }
    return sections;
}

QSet<QString> Words(const char* text) {
    QSet<QString> s;
    for (const QString& w : QString::fromLatin1(text).split(u' ', Qt::SkipEmptyParts))
        s.insert(w);
    return s;
}

// The keys each kind reads besides the common ones (an empty set: any key).
const QHash<QString, QSet<QString>>& KindKeys() {
    static const QHash<QString, QSet<QString>> table = {
        {"form", Words("caption title but_help const save_pos min_width min_height action_resize "
                       "dialog splash action reg_dat size moving esc_close splash_close_auto "
                       "hint_color hint_font_color message_font help_id effect but_max "
                       "hide_caption ico skin color")},
        {"button", Words("text_align transparent word_wrap action caption hint font skin")},
        {"sp_button", Words("bmp transparent hint_down hint_up action caption hint group "
                            "but_next_tree but_prev_tree down font menu skin")},
        {"panel", Words("visible_ex action min_width max_width min_height caption skin")},
        {"parent_panel", Words("action min_width min_height max_width color")},
        {"html", Words("action move_cursor load menu color link_tree_ex link_tree label_title "
                       "font_name font_size min_width min_height move")},
        {"split", Words("action skin")},
        {"label", Words("url action cut_length caption hint font text_align html_title "
                        "word_wrap auto_size skin")},
        {"track_bar", Words("action hint skin")},
        {"tree", Words("min_width min_height max_width max_height action load bordur "
                       "open_block link_html color font color_select font_select but_next "
                       "but_prev skin")},
        {"tree_ex", Words("action load min_width min_height color_bg color_bg_select color_text "
                          "color_text_select color_track color_scroll check bordur link_html")},
        {"flash", Words("track_bar loop load")},
        {"media", Words("load track_bar")},
        {"list_box", Words("action load multiselect skin")},
        {"scroll_box", Words("color skin")},
        {"image", Words("action load scale max_scale min_scale menu center move")},
        {"pop_menu", Words("caption action key glob_action check length history_back "
                           "history_prev history_full last_caption last_action last_key "
                           "menu_system favorite")},
        {"gif", Words("load")},
        {"edit_box", Words("action hint only_number min_link")},
        {"check_box", Words("action hint caption check enable_control")},
        {"r_button", Words("action hint caption check")},
        {"progress_bar", Words("hint")},
        {"combo_box", Words("action count_line load read_only skin")},
        {"list_img", Words("action color center scroll load next_button prev_button next_gif "
                           "prev_gif")},
        {"pic", Words("skin")},
        {"grid",
         Words("action load font_fix font_cell color_noteven color_even color_fix draw_line "
               "width_fix print_column width_cell skin")},
        {"html_grid", Words("width_table height_table line row size_bordur width_one_row "
                            "width_row center load color_bordur color_even color_noteven "
                            "color_line font_name font_size")},
        {"spin_edit", Words("hint max min action")},
        {"diagram", Words("hint max height_line color_separat color_polosa font_caption "
                          "font_number margin separate load")},
        {"hot_key", {}},
        {"none", {}},
    };
    return table;
}

const QSet<QString> kCommonKeys =
    Words("type master top left width height enabled cursor visible align anchor");
const QSet<QString> kContainers = Words("panel parent_panel scroll_box flash");
const QSet<QString> kIntegerKeys =
    Words("top left width height min_width min_height max_width max_height count_line group "
          "max min margin separate height_line width_fix width_cell print_column width_table "
          "height_table line row size_bordur width_one_row width_row font_size length check");
const QSet<QString> kCursorNames =
    Words("crdefault crarrow crcross cribeam crsizenesw crsizens crsizenwse crsizewe "
          "cruparrow crhourglass crdrag crnodrop crhsplit crvsplit crmultidrag crsqlwait crno "
          "crappstart crhelp crhandpoint crsizeall");
// Keys naming another control, with the kinds it may be ("" any).
const QHash<QString, QString> kReferenceKeys = {
    {"link_html", "html"},       {"html_title", "html"},   {"link_tree", "tree"},
    {"link_tree_ex", "tree_ex"}, {"label_title", "label"}, {"but_next_tree", ""},
    {"but_prev_tree", ""},       {"but_next", ""},         {"but_prev", ""},
    {"next_button", ""},         {"prev_button", ""},      {"menu", "pop_menu"},
    {"track_bar", "track_bar"},  {"min_link", "edit_box"},
};
// Kinds whose `load` names a page, whose anchor ("#...") is no part of the file.
const QSet<QString> kPageKinds = Words("html");

bool IsInteger(const QString& v) {
    static const QRegularExpression re(QStringLiteral("^\\s*[+-]?\\d+\\s*$"));
    return re.match(v).hasMatch();
}

class TChecker {
public:
    TChecker(const TCourse& course, TReport& report) : Course(course), Report(report) {}

    void Run() {
        // Every description beside the program, then those form_show names.
        for (const auto& [key, file] : Course.Files)
            if (!key.contains(u'\\') && key.startsWith(QLatin1String("struct_")) &&
                key.endsWith(QLatin1String(".txt")))
                Queue(key);
        if (!Course.Find(QStringLiteral("struct_main.txt")))
            Report.Add(QStringLiteral("struct_main.txt"), 0,
                       QStringLiteral("missing: the main window's description"));
        while (!Pending.isEmpty())
            CheckDescription(Pending.takeFirst());
        for (const escapes::RFinding& f :
             escapes::OpeningLoops(Windows, [](const QString& n) { return Resolve(n); }))
            Report.Add(f.File, f.Line, f.Message);
        CheckOptions();
        CheckJournal();
        while (!Pages.isEmpty())
            CheckPage(Pages.takeFirst());
    }

private:
    const TCourse& Course;
    TReport& Report;
    QStringList Pending, Pages;
    QSet<QString> Queued, PagesQueued;
    QHash<QString, escapes::RWindow> Windows;

    void Queue(const QString& name) {
        const QString key = name.toLower();
        if (!Queued.contains(key)) {
            Queued.insert(key);
            Pending << key;
        }
    }
    void QueuePage(const QString& name) {
        const QString key = name.toLower();
        const QString suffix = QFileInfo(key).suffix();
        if ((suffix == u"htm" || suffix == u"html") && !PagesQueued.contains(key)) {
            PagesQueued.insert(key);
            Pages << key;
        }
    }
    QString Shown(const QString& key) const {
        const TCourse::TFile* f = Course.Find(key);
        return f ? f->Shown : key;
    }
    QString Text(const QString& key) const {
        const TCourse::TFile* f = Course.Find(key);
        return f ? coursetext::Decode(f->Bytes, coursetext::KindOfName(key)) : QString();
    }

    // A file named by `value` (an anchor or query cut off) must be there.
    bool NeedFile(const QString& file, int line, const QString& what, const QString& value,
                  const QString& base = {}) {
        QString name = value.trimmed();
        const qsizetype hash = name.indexOf(u'#');
        if (hash >= 0)
            name.truncate(hash);
        if (name.isEmpty() || name.contains(QLatin1String("insert")))
            return true; // empty, or filled in with a control's value when it runs
        const QString resolved = Resolve(name, base);
        if (resolved.isEmpty()) {
            CheckLeaves(file, line, what, name, base); // outside: refused by the player
            return true;
        }
        if (Course.Find(resolved)) {
            QueuePage(resolved);
            return true;
        }
        Report.Add(file, line, QStringLiteral("%1: no file \"%2\" in the course").arg(what, name));
        return false;
    }

    // A name that leaves the course, which the player refuses.
    void CheckLeaves(const QString& file, int line, const QString& what, const QString& name,
                     const QString& base = {}) {
        if (const QString why = escapes::Leaves(name, base); !why.isEmpty())
            Report.Add(file, line,
                       QStringLiteral("%1: \"%2\" is not the course's: %3").arg(what, name, why));
    }

    // The window's actions, for the loops that the description makes.
    void KeepWindow(const QString& key, const std::vector<TSection>& sections) {
        escapes::RWindow w;
        w.Shown = Shown(key);
        for (const TSection& s : sections) {
            const TKey* action = s.Find(QStringLiteral("action"));
            if (s.Type() == u"form" && w.FormLine == 0) {
                w.FormAction = action ? action->Value : QString();
                w.FormLine = action ? action->Line : s.Line;
            } else if (action) {
                w.Controls.insert(s.Name.toLower(), {s.Type(), action->Value, action->Line});
            }
        }
        for (const escapes::RFinding& f : escapes::ClickLoops(w))
            Report.Add(f.File, f.Line, f.Message);
        Windows.insert(key, std::move(w));
    }

    void CheckDescription(const QString& key) {
        const QString file = Shown(key);
        const std::vector<TSection> sections = ParseIni(Text(key));
        KeepWindow(key, sections);
        QHash<QString, const TSection*> byName;
        const TSection* form = nullptr;
        for (const TSection& s : sections) {
            const QString lower = s.Name.toLower();
            if (byName.contains(lower))
                Report.Add(file, s.Line,
                           QStringLiteral("section [%1] appears twice; the second is not "
                                          "placed")
                               .arg(s.Name));
            else
                byName.insert(lower, &s);
            if (s.Type() == u"form") {
                if (form)
                    Report.Add(file, s.Line,
                               QStringLiteral("a second section of type form ([%1]); the "
                                              "window has one")
                                   .arg(s.Name));
                else
                    form = &s;
            }
        }
        if (!form)
            Report.Add(file, 0,
                       QStringLiteral("no section of type form: the window itself is not "
                                      "described"));
        const QString formName = form ? form->Name.toLower() : QString();

        for (const TSection& s : sections) {
            const QString type = s.Type();
            const TKey* typeKey = s.Find(QStringLiteral("type"));
            if (!typeKey) {
                Report.Add(file, s.Line,
                           QStringLiteral("[%1] has no type= key (form, panel, html, button, "
                                          "sp_button, ...)")
                               .arg(s.Name));
                continue;
            }
            if (!KindKeys().contains(type)) {
                Report.Add(file, typeKey->Line,
                           QStringLiteral("[%1]: unknown type \"%2\"").arg(s.Name, typeKey->Value));
                continue;
            }
            CheckPlacement(file, s, byName, formName);
            CheckKeys(file, s, type, byName);
            if (type == u"pop_menu")
                CheckMenu(file, s);
        }
    }

    void CheckPlacement(const QString& file, const TSection& s,
                        const QHash<QString, const TSection*>& byName, const QString& formName) {
        const QString type = s.Type();
        if (type == u"form" || type == u"pop_menu" || type == u"hot_key" || type == u"none")
            return;
        QSet<QString> seen{s.Name.toLower()};
        const TSection* at = &s;
        for (;;) {
            const TKey* m = at->Find(QStringLiteral("master"));
            const QString master = m ? m->Value.trimmed().toLower() : QString();
            if (master.isEmpty() || master == formName)
                return;
            const int line = m->Line;
            const TSection* parent = byName.value(master);
            if (!parent) {
                Report.Add(file, line,
                           QStringLiteral("[%1] can never be placed: master \"%2\" is no section "
                                          "of this file")
                               .arg(at->Name, m->Value.trimmed()));
                return;
            }
            if (!kContainers.contains(parent->Type())) {
                Report.Add(file, line,
                           QStringLiteral("[%1] can never be placed: its master [%2] is a %3, "
                                          "not a panel, parent_panel, scroll_box or flash")
                               .arg(at->Name, parent->Name, parent->Type()));
                return;
            }
            if (seen.contains(master)) {
                Report.Add(file, s.Line,
                           QStringLiteral("[%1] can never be placed: its masters form a cycle")
                               .arg(s.Name));
                return;
            }
            seen.insert(master);
            at = parent;
            if (at->Line < s.Line)
                return; // the parent's own chain is checked with the parent
        }
    }

    void CheckKeys(const QString& file, const TSection& s, const QString& type,
                   const QHash<QString, const TSection*>& byName) {
        const QSet<QString>& known = KindKeys()[type];
        const bool anyKey = known.isEmpty();
        const bool percent = type == u"panel" || type == u"parent_panel";
        for (const TKey& k : s.Keys) {
            const QString v = k.Value.trimmed();
            if (type == u"hot_key") {
                CheckCommands(file, k.Line, v.section(u'*', 1), byName);
                continue;
            }
            if (anyKey)
                continue;
            if (!kCommonKeys.contains(k.Name) && !known.contains(k.Name)) {
                Report.Add(file, k.Line,
                           QStringLiteral("[%1]: key \"%2\" means nothing to a %3")
                               .arg(s.Name, k.Name, type));
                continue;
            }
            if (kIntegerKeys.contains(k.Name) && !v.isEmpty() && k.Name != u"check" &&
                !(percent && (k.Name == u"width" || k.Name == u"height") && v.endsWith(u'%') &&
                  IsInteger(v.chopped(1))) &&
                !(type == u"pop_menu" && k.Name == u"length" && IsInteger(v)) && !IsInteger(v))
                Report.Add(file, k.Line,
                           QStringLiteral("[%1]: %2=%3 is not a whole number")
                               .arg(s.Name, k.Name, k.Value));
            if (type == u"pop_menu" && k.Name == u"check" && !v.isEmpty() && !IsInteger(v))
                Report.Add(
                    file, k.Line,
                    QStringLiteral("[%1]: check=%2 is not a whole number").arg(s.Name, k.Value));
            if ((k.Name == u"color" || k.Name.startsWith(QLatin1String("color_")) ||
                 k.Name == u"hint_color" || k.Name == u"hint_font_color") &&
                !v.isEmpty()) {
                try {
                    ParseColor(v);
                } catch (const EConvertError&) {
                    Report.Add(file, k.Line,
                               QStringLiteral("[%1]: %2=%3 is not a colour (#RRGGBB, $BBGGRR "
                                              "or hexadecimal digits)")
                                   .arg(s.Name, k.Name, k.Value));
                }
            }
            if ((k.Name == u"font" || k.Name == u"message_font" ||
                 k.Name.startsWith(QLatin1String("font_"))) &&
                k.Name != u"font_name" && k.Name != u"font_size" && !v.isEmpty())
                CheckFont(file, s, k);
            if (k.Name == u"anchor" && !v.isEmpty()) {
                const QStringList f = v.split(u' ');
                bool ok = f.size() == 4;
                for (const QString& x : f)
                    ok = ok && (x == u"*" || IsInteger(x));
                if (!ok)
                    Report.Add(file, k.Line,
                               QStringLiteral("[%1]: anchor=%2 is not four fields (left top right "
                                              "bottom, each a number or *)")
                                   .arg(s.Name, k.Value));
            }
            if (k.Name == u"align" && !v.isEmpty() &&
                !Words("none top bottom left right client custom").contains(v.toLower()))
                Report.Add(file, k.Line,
                           QStringLiteral("[%1]: align=%2 is none of none, top, bottom, left, "
                                          "right, client, custom")
                               .arg(s.Name, k.Value));
            if (k.Name == u"text_align" && !v.isEmpty() &&
                !Words("left right center").contains(v.toLower()))
                Report.Add(file, k.Line,
                           QStringLiteral("[%1]: text_align=%2 is none of left, right, center")
                               .arg(s.Name, k.Value));
            if (k.Name == u"cursor" && !v.isEmpty() && !kCursorNames.contains(v.toLower()) &&
                !IsInteger(v))
                Report.Add(file, k.Line,
                           QStringLiteral("[%1]: cursor=%2 is no cursor name or number")
                               .arg(s.Name, k.Value));
            if (kReferenceKeys.contains(k.Name) && !v.isEmpty()) {
                const TSection* target = byName.value(v.toLower());
                const QString want = kReferenceKeys.value(k.Name);
                if (!target)
                    Report.Add(file, k.Line,
                               QStringLiteral("[%1]: %2 names \"%3\", which is no section of "
                                              "this file")
                                   .arg(s.Name, k.Name, v));
                else if (!want.isEmpty() && target->Type() != want &&
                         KindKeys().contains(target->Type()))
                    Report.Add(file, k.Line,
                               QStringLiteral("[%1]: %2 names [%3], a %4, not a %5")
                                   .arg(s.Name, k.Name, target->Name, target->Type(), want));
            }
            if (k.Name == u"enable_control")
                for (const QString& n : v.split(u';', Qt::SkipEmptyParts))
                    if (!byName.contains(n.trimmed().toLower()))
                        Report.Add(file, k.Line,
                                   QStringLiteral("[%1]: enable_control names \"%2\", which is no "
                                                  "section of this file")
                                       .arg(s.Name, n.trimmed()));
            if (k.Name == u"load" && type != u"media")
                NeedFile(file, k.Line, QStringLiteral("[%1]: load").arg(s.Name),
                         kPageKinds.contains(type) ? v : v.section(u'#', 0, 0));
            if (k.Name == u"bmp" || k.Name == u"const" || k.Name == u"ico")
                NeedFile(file, k.Line, QStringLiteral("[%1]: %2").arg(s.Name, k.Name), v);
            if (k.Name == u"skin" && !v.isEmpty()) {
                const QString skinFile =
                    type == u"form" ? v.section(u'*', 0, 0) : v.section(u'*', 1, 1);
                NeedFile(file, k.Line, QStringLiteral("[%1]: skin file").arg(s.Name), skinFile);
            }
            if (k.Name == u"action" || k.Name == u"glob_action" || k.Name == u"last_action" ||
                k.Name == u"but_help") {
                if (type == u"pop_menu" && k.Name != u"glob_action")
                    for (const QString& item : v.split(u';'))
                        CheckCommands(file, k.Line, item, byName);
                else
                    CheckCommands(file, k.Line, v, byName);
            }
        }
    }

    // Items are cut from caption, action and key in step: an item without a command runs
    // nothing unless the menu has a default one, and surplus commands are dropped.
    void CheckMenu(const QString& file, const TSection& s) {
        const bool global = s.Find(QStringLiteral("glob_action")) != nullptr;
        if (!global && (!s.Find(QStringLiteral("caption")) || !s.Find(QStringLiteral("action")))) {
            Report.Add(file, s.Line,
                       QStringLiteral("[%1]: a menu needs caption and action, or glob_action; "
                                      "it stays empty")
                           .arg(s.Name));
            return;
        }
        for (const char* prefix : {"", "last_"}) {
            const TKey* caption = s.Find(QLatin1String(prefix) + QLatin1String("caption"));
            if (!caption)
                continue;
            const int items = int(caption->Value.split(u';').size());
            const TKey* action = s.Find(QLatin1String(prefix) + QLatin1String("action"));
            const int actions = action ? int(action->Value.split(u';').size()) : 0;
            if (actions > items)
                Report.Add(file, action->Line,
                           QStringLiteral("[%1]: %2action has %3 commands for %4 captions; the "
                                          "last %5 are dropped")
                               .arg(s.Name, QLatin1String(prefix))
                               .arg(actions)
                               .arg(items)
                               .arg(actions - items));
            else if (actions < items && !global)
                Report.Add(file, action ? action->Line : caption->Line,
                           QStringLiteral("[%1]: %2caption has %3 items, %2action %4 commands, "
                                          "and there is no glob_action: the last items run "
                                          "nothing")
                               .arg(s.Name, QLatin1String(prefix))
                               .arg(items)
                               .arg(actions));
        }
    }

    void CheckFont(const QString& file, const TSection& s, const TKey& k) {
        TFontSpec font;
        bool ok = true;
        try {
            ParseFont(font, k.Value.trimmed());
        } catch (const EConvertError&) {
            ok = false;
        }
        const QString colour = k.Value.trimmed().section(u'*', 2, 2);
        if (ok && !colour.isEmpty()) {
            try {
                ParseColor(colour);
            } catch (const EConvertError&) {
                ok = false;
            }
        }
        if (!ok)
            Report.Add(file, k.Line,
                       QStringLiteral("[%1]: %2=%3 is not a font (name*size*colour*style)")
                           .arg(s.Name, k.Name, k.Value));
    }

    // Commands that name controls of the window or files of the course.
    void CheckCommands(const QString& file, int line, const QString& text,
                       const QHash<QString, const TSection*>& byName) {
        for (const QString& one : text.split(QStringLiteral("//"), Qt::SkipEmptyParts)) {
            const QStringList f = one.split(u'*');
            const QString name = f.value(0).trimmed().toLower();
            const QString a0 = f.value(1).trimmed();
            const QString a1 = f.value(2).trimmed();
            auto control = [&](const QString& n, const QString& kind) {
                if (n.isEmpty())
                    return;
                const TSection* t = byName.value(n.toLower());
                if (!t)
                    Report.Add(file, line,
                               QStringLiteral("%1 names \"%2\", which is no section of this file")
                                   .arg(name, n));
                else if (!kind.isEmpty() && t->Type() != kind && KindKeys().contains(t->Type()))
                    Report.Add(file, line,
                               QStringLiteral("%1 names [%2], a %3, not a %4")
                                   .arg(name, t->Name, t->Type(), kind));
            };
            if (name == u"html_load") {
                control(a0, QStringLiteral("html"));
                NeedFile(file, line, name, a1);
            } else if (name == u"form_show") {
                if (NeedFile(file, line, name, a0) && !Resolve(a0).isEmpty())
                    Queue(Resolve(a0));
            } else if (name == u"menu_show") {
                control(a0, QStringLiteral("pop_menu"));
            } else if (name == u"click_spbut" || name == u"sbutton_down") {
                control(a0, QStringLiteral("sp_button"));
            } else if (name == u"panel_show_or_hide") {
                control(a0, QStringLiteral("panel"));
            } else if (name == u"parpanel_show_or_hide") {
                control(a0, QStringLiteral("parent_panel"));
            } else if (name == u"split_show_or_hide") {
                control(a0, QStringLiteral("split"));
            } else if (name == u"help" || name == u"read") {
                NeedFile(file, line, name, a0);
            } else if (name == u"play" || name == u"run") {
                CheckLeaves(file, line, name, a0);
            } else if (name == u"img_load" || name == u"flash_load" || name == u"media_load" ||
                       name == u"combo_load") {
                CheckLeaves(file, line, name, a1);
            } else if (name == u"swf") {
                CheckLeaves(file, line, name, one.section(u'*', 1));
            }
        }
    }

    // Pictures, style sheets and links of a page that name files of the course.
    void CheckPage(const QString& key) {
        const QString file = Shown(key);
        const QString text = Text(key);
        static const QRegularExpression ref(
            QStringLiteral("\\b(src|href)\\s*=\\s*(\"([^\"]*)\"|'([^']*)'|([^\\s>]+))"),
            QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression scheme(QStringLiteral("^[a-zA-Z][a-zA-Z0-9+.-]+:"));
        const QString base = FolderOf(key);
        auto it = ref.globalMatch(text);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            QString target = m.captured(3);
            if (target.isEmpty())
                target = m.captured(4);
            if (target.isEmpty())
                target = m.captured(5);
            target = target.section(u'?', 0, 0);
            const int line = int(text.left(m.capturedStart()).count(u'\n')) + 1;
            if (target.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
                CheckLeaves(file, line, m.captured(1).toLower(), target);
            if (target.startsWith(u'$')) // a command link: its file arguments
                for (const QString& one : target.mid(1).split(QStringLiteral("//")))
                    for (const QString& arg : one.split(u'*', Qt::SkipEmptyParts).mid(1))
                        CheckLeaves(file, line, one.section(u'*', 0, 0).toLower(), arg);
            if (target.isEmpty() || target.startsWith(u'#') || target.startsWith(u'$') ||
                scheme.match(target).hasMatch())
                continue;
            NeedFile(file, line, m.captured(1).toLower(), target, base);
        }
    }

    // --- options.txt and the test files ---

    void CheckOptions() {
        const QString key = QStringLiteral("options.txt");
        if (!Course.Find(key)) {
            Report.Add(key, 0, QStringLiteral("missing: the options and the test plan"));
            return;
        }
        const QString file = Shown(key);
        QHash<QString, std::pair<QString, int>> values;
        const QStringList lines = Text(key).split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
        for (int i = 0; i < lines.size(); ++i) {
            const qsizetype eq = lines[i].indexOf(u'=');
            if (eq > 0)
                values.insert(lines[i].left(eq).trimmed().toLower(),
                              {lines[i].mid(eq + 1).trimmed(), i + 1});
        }
        auto value = [&](const char* k) { return values.value(QLatin1String(k)).first; };
        auto lineOf = [&](const char* k) { return values.value(QLatin1String(k)).second; };
        const QString dirTest = value("dir_test");
        if (!dirTest.isEmpty() && !dirTest.endsWith(u'\\'))
            Report.Add(file, lineOf("dir_test"),
                       QStringLiteral("dir_test=%1 should end with \"\\\": it is put in front "
                                      "of file names as it stands")
                           .arg(dirTest));
        if (!value("timer").isEmpty() && !IsInteger(value("timer")))
            Report.Add(
                file, lineOf("timer"),
                QStringLiteral("timer=%1 is not a whole number of minutes").arg(value("timer")));
        NeedFile(file, lineOf("before_test"), QStringLiteral("before_test"), value("before_test"));
        for (const char* mark : {"true_ansv", "false_ansv", "def_ansv"})
            NeedFile(file, lineOf(mark), QLatin1String(mark), value(mark));
        const QStringList counts = value("count_test").split(u';', Qt::SkipEmptyParts);
        for (const char* list : {"count_test", "type_test", "need_title", "from_test", "to_test"}) {
            const QString v = value(list);
            if (v.isEmpty())
                continue;
            const QStringList items = v.split(u';', Qt::SkipEmptyParts);
            for (const QString& item : items)
                if (!IsInteger(item))
                    Report.Add(file, lineOf(list),
                               QStringLiteral("%1: \"%2\" is not a whole number")
                                   .arg(QLatin1String(list), item));
            if (items.size() != counts.size())
                Report.Add(file, lineOf(list),
                           QStringLiteral("%1 has %2 entries, count_test %3: one entry per test "
                                          "file")
                               .arg(QLatin1String(list))
                               .arg(items.size())
                               .arg(counts.size()));
        }
        const QStringList tests = value("file_test").split(u';', Qt::SkipEmptyParts);
        if (tests.size() != counts.size())
            Report.Add(file, lineOf("file_test"),
                       QStringLiteral("file_test has %1 entries, count_test %2: one entry per "
                                      "test file")
                           .arg(tests.size())
                           .arg(counts.size()));
        if (!tests.isEmpty()) {
            for (const char* fragment : {"header.htm", "footer.htm"})
                NeedFile(
                    file, lineOf("dir_test"),
                    QStringLiteral("dir_test (the test page's %1)").arg(QLatin1String(fragment)),
                    dirTest + QLatin1String(fragment));
        }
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
        if (!doc.setContent(text, &error, &errorLine)) {
            Report.Add(file, errorLine, QStringLiteral("not well-formed XML: %1").arg(error));
            return;
        }
        const QDomElement root = doc.documentElement();
        if (root.tagName() != u"LISTDATA") {
            Report.Add(file, root.lineNumber(),
                       QStringLiteral("the document element is <%1>, not <LISTDATA>: the file "
                                      "gives no questions")
                           .arg(root.tagName()));
            return;
        }
        QString templates[4];
        const char* attrs[4] = {"title", "template", "rep_title", "rep_body"};
        for (int i = 0; i < 4; ++i) {
            const QString v = root.attribute(QLatin1String(attrs[i]));
            if (v.isEmpty()) {
                Report.Add(
                    file, root.lineNumber(),
                    QStringLiteral("<LISTDATA> has no %1 attribute").arg(QLatin1String(attrs[i])));
                continue;
            }
            if (NeedFile(file, root.lineNumber(), QLatin1String(attrs[i]), dirTest + v))
                templates[i] = Text(Resolve(dirTest + v));
        }
        CheckTemplates(Shown(Resolve(dirTest + root.attribute("template"))), templates[1],
                       Shown(Resolve(dirTest + root.attribute("rep_body"))), templates[3]);
        int questions = 0;
        for (QDomElement group = root.firstChildElement(); !group.isNull();
             group = group.nextSiblingElement()) {
            for (QDomElement q = group.firstChildElement(); !q.isNull();
                 q = q.nextSiblingElement()) {
                ++questions;
                const QDomElement b1 = q.firstChildElement(QStringLiteral("QUESTBLOCK1"));
                if (b1.isNull() || b1.firstChildElement(QStringLiteral("TEXT")).isNull())
                    Report.Add(file, q.lineNumber(),
                               QStringLiteral("question <%1> has no QUESTBLOCK1 with a TEXT")
                                   .arg(q.tagName()));
                const QDomElement b2 = q.firstChildElement(QStringLiteral("QUESTBLOCK2"));
                int options = 0;
                for (QDomElement o = b2.firstChildElement(); !o.isNull();
                     o = o.nextSiblingElement())
                    options += o.tagName().compare(u"text", Qt::CaseInsensitive) == 0;
                if (b2.isNull() || (options == 0 && q.firstChildElement("RIGHTANSWER").isNull()))
                    Report.Add(file, q.lineNumber(),
                               QStringLiteral("question <%1> has no QUESTBLOCK2 with <text> "
                                              "options")
                                   .arg(q.tagName()));
                for (const char* f : {"TEXTFN", "SOUNDFN"}) {
                    const QString v = q.firstChildElement(QLatin1String(f)).text().trimmed();
                    if (!v.isEmpty())
                        NeedFile(file, q.firstChildElement(QLatin1String(f)).lineNumber(),
                                 QLatin1String(f), dirTest + v);
                }
            }
        }
        if (questions == 0)
            Report.Add(file, root.lineNumber(), QStringLiteral("no questions in any group"));
    }

    // The markers the page's check relies on.
    void CheckTemplates(const QString& testName, const QString& test, const QString& answerName,
                        const QString& answer) {
        if (!test.isEmpty() && !test.contains(QLatin1String("<quest>")))
            Report.Add(testName, 0, QStringLiteral("question template without <quest>"));
        if (!answer.isEmpty() && !answer.contains(QLatin1String("<quest>")))
            Report.Add(answerName, 0, QStringLiteral("answer template without <quest>"));
        if (test.isEmpty() || test.contains(QLatin1String("id_textfield")))
            return;
        if (test.contains(QLatin1String("<ansver>"))) {
            const qsizetype from = test.indexOf(QLatin1String("<ansver>"));
            const qsizetype to = test.indexOf(QLatin1String("</ansver>"), from);
            if (to < 0) {
                Report.Add(testName, 0, QStringLiteral("<ansver> without </ansver>"));
                return;
            }
            const QString block = test.mid(from, to - from);
            for (const char* m : {"<answer1>", "<id1>", "<need1>"})
                if (!block.contains(QLatin1String(m)))
                    Report.Add(testName, 0,
                               QStringLiteral("the option block <ansver> lacks %1: the check "
                                              "cannot find the right option")
                                   .arg(QLatin1String(m)));
            if (!answer.isEmpty() && (!answer.contains(QLatin1String("<ansver>")) ||
                                      !answer.contains(QLatin1String("<td tdparam1>"))))
                Report.Add(answerName, 0,
                           QStringLiteral("the answer page's option block needs <ansver> with "
                                          "<td tdparam1>, where the marks go"));
            return;
        }
        if (test.contains(QLatin1String("<select"), Qt::CaseInsensitive)) {
            // A drop-down list: its id and right answer on the select, the same id (written
            // ID) on the answer page's select.
            static const QRegularExpression select(QStringLiteral("<select(?:[^>\"]|\"[^\"]*\")*>"),
                                                   QRegularExpression::CaseInsensitiveOption);
            const QString tag = select.match(test).captured(0);
            if (!tag.contains(QLatin1String("id=\"<id1>\"")) ||
                !tag.contains(QLatin1String("need=")))
                Report.Add(testName, 0,
                           QStringLiteral("the drop-down list needs id=\"<id1>\" and need= on its "
                                          "<select>"));
            if (!answer.isEmpty() && !answer.contains(QLatin1String("ID=\"<id1>\"")))
                Report.Add(answerName, 0,
                           QStringLiteral("the answer page's <select> needs ID=\"<id1>\""));
            return;
        }
        for (const char* m : {"<answer1>", "<id1>", "<need1>"})
            if (!test.contains(QLatin1String(m)))
                Report.Add(testName, 0,
                           QStringLiteral("question template lacks %1 (numbered options)")
                               .arg(QLatin1String(m)));
        if (!answer.isEmpty() && !answer.contains(QLatin1String("<td tdparam1>")))
            Report.Add(answerName, 0,
                       QStringLiteral("answer template lacks <td tdparam1>, where the marks go"));
    }

    void CheckJournal() {
        const QString key = QStringLiteral("content\\journal.htm");
        if (!Course.Find(key)) {
            Report.Add(QStringLiteral("content\\Journal.htm"), 0,
                       QStringLiteral("missing: the journal's template"));
            return;
        }
        if (!Text(key).contains(QLatin1String("<insert>"), Qt::CaseInsensitive))
            Report.Add(Shown(key), 0,
                       QStringLiteral("the journal's template has no <insert> marker: rows "
                                      "would start a new journal every time"));
    }
};

} // namespace

int CheckCourse(const QString& path, QTextStream& out, QTextStream& err) {
    TCourse course;
    const QFileInfo fi(path);
    if (fi.isDir()) {
        course.AddFolder(path, {});
    } else if (fi.isFile()) {
        packfmt::TArchiveFile file;
        packfmt::TDirectory dir;
        int64_t where = 0;
        if (!file.Open(path)) {
            err << "coursepack: " << path << ": cannot open\n";
            return 1;
        }
        const packfmt::Status s = packfmt::ReadDirectory(file, dir, &where);
        if (s != packfmt::Status::Ok && s != packfmt::Status::Empty) {
            err << "coursepack: " << path << ": damaged archive: " << packfmt::Describe(s, where)
                << "\n";
            return 1;
        }
        const uint8_t key = scramble::CurrentKey();
        // The nearest the end of several records of one name wins, as in the player.
        for (auto r = dir.Records.rbegin(); r != dir.Records.rend(); ++r) {
            QByteArray data;
            if (packfmt::ReadEntry(file, *r, key, data))
                course.Add(cp1251::decode(r->Name), data);
        }
        course.AddFolder(fi.absolutePath(), fi.absoluteFilePath()); // loose files beside it
    } else {
        err << "coursepack: " << path << ": no such folder or archive\n";
        return 1;
    }
    TReport report{out};
    // Links in the folder (the course's, or the one beside the archive) that lead out.
    for (const escapes::RFinding& f :
         escapes::LinksLeaving(fi.isDir() ? fi.absoluteFilePath() : fi.absolutePath()))
        report.Add(f.File, f.Line, f.Message);
    TChecker(course, report).Run();
    if (report.Problems > 0) {
        err << "coursepack: " << path << ": " << report.Problems << " problem"
            << (report.Problems == 1 ? "" : "s") << "\n";
        return 1;
    }
    out << path << ": ok, " << course.Files.size() << " files\n";
    return 0;
}
