#pragma once
// The description format as data: every `type` a section may name, whether it holds
// children, every key of every kind with the syntax of its value, the window's keys and
// the command table with each command's arguments. The engine applies only the keys this
// table knows (its kind modules are tested against it), the checker reads its rules from it,
// and the authoring guide's command table is generated from it.

#include <QString>
#include <QStringList>
#include <span>
#include <vector>

// The kinds. A control kind (one with a kind list in the engine): X(enum name, `type`,
// container). A new kind is one line here, its key rows in skFormat.cpp, its widget and
// its module under engine/kinds/.
#define COURSE_CONTROL_KINDS(X)                                                                    \
    X(ListBox, "list_box", false)                                                                  \
    X(ComboBox, "combo_box", false)                                                                \
    X(Media, "media", false)                                                                       \
    X(Flash, "flash", true)                                                                        \
    X(Tree, "tree", false)                                                                         \
    X(TreeEx, "tree_ex", false)                                                                    \
    X(TrackBar, "track_bar", false)                                                                \
    X(PopMenu, "pop_menu", false)                                                                  \
    X(Button, "button", false)                                                                     \
    X(SpButton, "sp_button", false)                                                                \
    X(Panel, "panel", true)                                                                        \
    X(Html, "html", false)                                                                         \
    X(Grid, "grid", false)                                                                         \
    X(SpinEdit, "spin_edit", false)                                                                \
    X(Split, "split", false)                                                                       \
    X(Label, "label", false)                                                                       \
    X(EditBox, "edit_box", false)                                                                  \
    X(ScrollBox, "scroll_box", true)                                                               \
    X(Image, "image", false)                                                                       \
    X(Gif, "gif", false)                                                                           \
    X(Pic, "pic", false)                                                                           \
    X(RButton, "r_button", false)                                                                  \
    X(ProgressBar, "progress_bar", false)                                                          \
    X(ParentPanel, "parent_panel", true)                                                           \
    X(ListImg, "list_img", false)                                                                  \
    X(CheckBox, "check_box", false)                                                                \
    X(HtmlGrid, "html_grid", false)                                                                \
    X(Diagram, "diagram", false)

// Sections that make no control.
#define COURSE_OTHER_KINDS(X)                                                                      \
    X(Form, "form", false)                                                                         \
    X(HotKey, "hot_key", false)                                                                    \
    X(None, "none", false)

enum class TKind {
#define COURSE_KIND_ENUM(name, type, container) name,
    COURSE_CONTROL_KINDS(COURSE_KIND_ENUM) COURSE_OTHER_KINDS(COURSE_KIND_ENUM)
#undef COURSE_KIND_ENUM
        Unknown,
};

// The control kinds, each with its own kind list: ListBox .. Diagram.
#define COURSE_KIND_ONE(name, type, container) +1
constexpr int KindListCount = 0 COURSE_CONTROL_KINDS(COURSE_KIND_ONE);
#undef COURSE_KIND_ONE

namespace format {

// The syntax of a key's value.
enum class TSyntax {
    Text,
    Integer,
    Size,        // integer, or N% for panel and parent_panel
    Flag,        // ParseBool with the row's default
    Colour,      // #RRGGBB, $BBGGRR or bare hex
    HtmlColour,  // kept as text for generated HTML
    Font,        // name*size*colour*style
    Placement,   // left top right bottom, each a number or *
    Alignment,   // none top bottom left right client custom
    TextAlign,   // left right center
    Cursor,      // a cursor name or a number
    SkinObject,  // object (a second field is ignored)
    SkinObjFile, // object*file
    FormSkin,    // file*object
    Path,        // a file of the course
    Page,        // a page, with #anchor
    ProgramPath, // a file under the program folder
    Command,     // a command string
    Commands,    // command strings separated by ";"
    Name,        // a control of the kinds in Of
    NameList,    // names separated by ";"
    Texts,       // texts separated by ";"
    Pictures,    // picture*picture
    Splash,      // picture*step*left*top*width*height
    ButMax,      // names*names
    HotKey,      // shortcut*command
};

struct TKeyFormat {
    const char* Key; // lower case
    TSyntax Syntax;
    const char* Of = nullptr; // Name keys: the kinds it may name, separated by "|"
    int Default = -1;         // Flag keys: 1 true, 0 false
};

struct TKindFormat {
    TKind Kind;
    const char* Type;
    bool Container;
    std::span<const TKeyFormat> Keys; // besides the common keys; empty for hot_key: any key
};

// Who runs a command: the engine of every window, or the owner of one window (the commands
// the engine hands on).
enum class TOwner { Engine, MainWindow, PrintPreview, SoundWindow, PictureWindow };

struct TCommandFormat {
    const char* Name;
    TOwner Owner;
    // One word per argument, in order: a kind's `type` (a control of that kind; "a|b" one of
    // several; "control" any), or page, file, description, program, int, flag, text, value;
    // "?" after it: may be left out. "" takes none; "*" takes the argument text whole.
    const char* Args;
    const char* Effect; // for the authoring guide
};

struct TArgFormat {
    QString Word;      // as written in Args, without "?"
    QStringList Kinds; // for a control: the `type`s it may be ("" any)
    bool Optional = false;
    bool IsControl() const { return !Kinds.isEmpty(); }
};

// --- the tables -------------------------------------------------------------------------

std::span<const TKindFormat> Kinds();
const TKindFormat* KindFormat(TKind kind);
const TKindFormat* KindFormat(const QString& type); // lower-cased inside
// top, left, width, height, enabled, cursor, visible, align, anchor (type and master are
// every section's).
std::span<const TKeyFormat> CommonKeys();
std::span<const TKeyFormat> FormKeys();
std::span<const TCommandFormat> Commands();

// The row of `key` (lower case) among the kind's own keys; nullptr when the kind has none.
const TKeyFormat* KindKey(TKind kind, const QString& key);
const TKeyFormat* CommonKey(const QString& key);
const TKeyFormat* FormKey(const QString& key);
std::vector<TArgFormat> CommandArgs(const TCommandFormat& command);
// The description file a window owner reads its window from ("" for the engine).
QString OwnerFile(TOwner owner);

// The known command nearest to `name` by edits (at most a third of its letters); "".
QString NearestCommand(const QString& name);
// Edits that turn `a` into `b` (insert, delete, replace, swap two neighbours).
int EditDistance(const QString& a, const QString& b);

// The authoring guide's command table and key table, Markdown.
QString CommandTableMarkdown();
QString KeyTableMarkdown();

} // namespace format
