/*
 * Holds the syntax of the description files as static tables: the keys a control kind or a window
 * takes, with the form of their values, and the commands with their arguments and effects. Lookup
 * functions hand out pointers into these tables, some through hashes built at the first call, so
 * callers own nothing and the tables must stay static. CommandArgs turns a row's argument string
 * into records, which argWords puts into words for the reference. NearestCommand compares a name
 * with the command rows by edit distance. The two Markdown functions print the same rows, so a
 * changed row changes lookups and reference together.
 */
#include "engine/skFormat.h"

#include <QHash>
#include <algorithm>

namespace format {

namespace {

using S = TSyntax;

// Fills the fields by position: the third is `Of`, which a flag has no use for, and the fourth the
// default as 1 or 0. syntaxWords prints that number, so flag("size", true) reads 'flag (default
// `1`)'.
constexpr TKeyFormat flag(const char* key, bool def) {
    return {key, S::Flag, nullptr, def ? 1 : 0};
}
// `of` is the type of control the value must name, or several types joined with "|". Each S::Name
// row is made here, so syntaxWords can count on `Of` being filled for that syntax.
constexpr TKeyFormat name(const char* key, const char* of) {
    return {key, S::Name, of};
}

// Width and height have the Size syntax, the one that admits a percentage; min_width and its like
// in the kind tables are Integer and take a plain number. "anchor" stands here and in many kind
// tables as well, so CommonKey and KindKey can both find it.
const TKeyFormat CommonRows[] = {
    {"top", S::Integer},   {"left", S::Integer},    {"width", S::Size},
    {"height", S::Size},   flag("enabled", true),   {"cursor", S::Cursor},
    flag("visible", true), {"align", S::Alignment}, {"anchor", S::Placement},
};

// A window's rows repeat some common keys: top, left, width, height and visible. Width and height
// are Integer here, not Size, so FormKey("width") and CommonKey("width") give different syntaxes,
// and the caller has to ask the table that suits the section. The skin is written `file*object`,
// the reverse of a button's `object*file`.
const TKeyFormat FormRows[] = {
    {"caption", S::Text},      {"title", S::Text},         {"color", S::Colour},
    {"but_help", S::Command},  {"const", S::Path},         flag("save_pos", false),
    {"min_width", S::Integer}, {"min_height", S::Integer}, flag("action_resize", false),
    flag("dialog", false),     {"splash", S::Splash},      flag("splash_close_auto", true),
    {"top", S::Integer},       {"left", S::Integer},       {"width", S::Integer},
    {"height", S::Integer},    flag("visible", true),      {"action", S::Command},
    {"reg_dat", S::Text},      flag("size", true),         flag("moving", false),
    flag("esc_close", false),  {"hint_color", S::Colour},  {"hint_font_color", S::Colour},
    {"message_font", S::Font}, {"help_id", S::Text},       {"effect", S::Text},
    {"but_max", S::ButMax},    flag("hide_caption", true), {"ico", S::ProgramPath},
    {"skin", S::FormSkin},
};

// The skin names an object and a file, as it does for the combo box; the other controls with a
// skin row take a skin object alone.
const TKeyFormat ButtonRows[] = {
    {"caption", S::Text},         {"hint", S::Text},         {"font", S::Font},
    {"text_align", S::TextAlign}, flag("transparent", true), flag("word_wrap", false),
    {"action", S::Command},       {"anchor", S::Placement},  {"skin", S::SkinObjFile},
};
// but_next_tree and but_prev_tree name a tree, while the tree's but_next and but_prev name a speed
// button. The two tables refer to each other by type name, so a renamed type has to change in
// both.
const TKeyFormat SpButtonRows[] = {
    {"caption", S::Text},
    {"hint", S::Text},
    {"hint_down", S::Text},
    {"hint_up", S::Text},
    {"font", S::Font},
    {"bmp", S::Path},
    flag("transparent", true),
    {"group", S::Integer},
    flag("down", false),
    name("menu", "pop_menu"),
    name("but_next_tree", "tree"),
    name("but_prev_tree", "tree"),
    {"action", S::Command},
    {"anchor", S::Placement},
    {"skin", S::SkinObject},
};
const TKeyFormat PanelRows[] = {
    {"caption", S::Text},      flag("visible_ex", true),   {"min_width", S::Integer},
    {"max_width", S::Integer}, {"min_height", S::Integer}, {"action", S::Command},
    {"anchor", S::Placement},  {"skin", S::SkinObject},
};
// Differs from a panel in what it lists: it has a colour, but no caption, visible_ex or skin, so
// KindKey answers null for those three on a parent panel.
const TKeyFormat ParentPanelRows[] = {
    {"color", S::Colour},       {"min_width", S::Integer}, {"max_width", S::Integer},
    {"min_height", S::Integer}, {"action", S::Command},    {"anchor", S::Placement},
};
// The load value is a Page here, a Path for trees and images, and a ProgramPath for flash, media
// and diagrams. One key name thus has several syntaxes, which is why KindKey needs the kind as
// well as the key.
const TKeyFormat HtmlRows[] = {
    {"load", S::Page},
    {"color", S::Colour},
    {"font_name", S::Text},
    {"font_size", S::Integer},
    name("menu", "pop_menu"),
    name("link_tree", "tree"),
    name("link_tree_ex", "tree_ex"),
    name("label_title", "label"),
    flag("move_cursor", false),
    flag("move", false),
    {"min_width", S::Integer},
    {"min_height", S::Integer},
    {"action", S::Command},
    {"anchor", S::Placement},
};
const TKeyFormat SplitRows[] = {{"action", S::Command}, {"skin", S::SkinObject}};
// html_title names an html view, and the view's label_title names a label. The four flags are all
// off by default.
const TKeyFormat LabelRows[] = {
    {"caption", S::Text},         {"hint", S::Text},        {"font", S::Font},
    {"text_align", S::TextAlign}, flag("word_wrap", false), flag("auto_size", false),
    flag("cut_length", false),    flag("url", false),       name("html_title", "html"),
    {"action", S::Command},       {"anchor", S::Placement}, {"skin", S::SkinObject},
};
const TKeyFormat TrackBarRows[] = {
    {"hint", S::Text}, {"action", S::Command}, {"anchor", S::Placement}, {"skin", S::SkinObject}};
// link_html is the counterpart of the view's link_tree. The type passed to name() is a plain
// string, so the compiler does not notice a misspelt one; it would only show up in lookups and in
// the printed reference.
const TKeyFormat TreeRows[] = {
    {"load", S::Path},
    {"color", S::Colour},
    {"font", S::Font},
    {"color_select", S::Colour},
    {"font_select", S::Font},
    flag("bordur", true),
    flag("open_block", false),
    name("link_html", "html"),
    name("but_next", "sp_button"),
    name("but_prev", "sp_button"),
    {"min_width", S::Integer},
    {"min_height", S::Integer},
    {"max_width", S::Integer},
    {"max_height", S::Integer},
    {"action", S::Command},
    {"anchor", S::Placement},
    {"skin", S::SkinObject},
};
// Where the plain tree pairs colours with fonts, this one has four colours for background and
// text. It has no skin row, so KindKey finds no `skin` for it.
const TKeyFormat TreeExRows[] = {
    {"load", S::Path},
    {"color_bg", S::Colour},
    {"color_bg_select", S::Colour},
    {"color_text", S::Colour},
    {"color_text_select", S::Colour},
    {"color_track", S::Colour},
    {"color_scroll", S::Colour},
    flag("check", true),
    flag("bordur", true),
    name("link_html", "html"),
    {"min_width", S::Integer},
    {"min_height", S::Integer},
    {"action", S::Command},
    {"anchor", S::Placement},
};
const TKeyFormat FlashRows[] = {{"load", S::ProgramPath},
                                flag("loop", false),
                                name("track_bar", "track_bar"),
                                {"anchor", S::Placement}};
// Placement keys mean nothing to a media control: its picture covers its parent.
const TKeyFormat MediaRows[] = {{"load", S::ProgramPath}, name("track_bar", "track_bar")};
const TKeyFormat ListBoxRows[] = {{"load", S::Path},
                                  flag("multiselect", false),
                                  {"action", S::Command},
                                  {"anchor", S::Placement},
                                  {"skin", S::SkinObject}};
const TKeyFormat ScrollBoxRows[] = {
    {"color", S::Colour}, {"anchor", S::Placement}, {"skin", S::SkinObject}};
const TKeyFormat ImageRows[] = {
    {"load", S::Path},         flag("scale", false),   {"max_scale", S::Integer},
    {"min_scale", S::Integer}, flag("center", false),  name("menu", "pop_menu"),
    flag("move", false),       {"action", S::Command}, {"anchor", S::Placement},
};
const TKeyFormat GifRows[] = {{"load", S::Path}, {"anchor", S::Placement}};
// min_link names another control of this same type.
const TKeyFormat EditBoxRows[] = {{"hint", S::Text},
                                  flag("only_number", false),
                                  name("min_link", "edit_box"),
                                  {"action", S::Command},
                                  {"anchor", S::Placement}};
// enable_control is a NameList, so one check box can name several controls separated by ";".
// Unlike an S::Name row it carries no type, and so neither the table nor its printed form says
// which kinds the names may be.
const TKeyFormat CheckBoxRows[] = {{"caption", S::Text},   {"hint", S::Text},
                                   flag("check", false),   {"enable_control", S::NameList},
                                   {"action", S::Command}, {"anchor", S::Placement}};
const TKeyFormat RButtonRows[] = {{"caption", S::Text},
                                  {"hint", S::Text},
                                  flag("check", false),
                                  {"action", S::Command},
                                  {"anchor", S::Placement}};
const TKeyFormat ProgressBarRows[] = {{"hint", S::Text}, {"anchor", S::Placement}};
const TKeyFormat ComboBoxRows[] = {{"load", S::Path},        {"count_line", S::Integer},
                                   flag("read_only", false), {"action", S::Command},
                                   {"anchor", S::Placement}, {"skin", S::SkinObjFile}};
// next_button and prev_button name plain buttons, not the speed buttons that the tree's but_next
// and but_prev name. next_gif and prev_gif each hold a pair of pictures.
const TKeyFormat ListImgRows[] = {
    {"load", S::Path},         {"color", S::Colour},          flag("center", false),
    flag("scroll", false),     name("next_button", "button"), name("prev_button", "button"),
    {"next_gif", S::Pictures}, {"prev_gif", S::Pictures},     {"action", S::Command},
    {"anchor", S::Placement},
};
const TKeyFormat PicRows[] = {{"skin", S::SkinObject}, {"anchor", S::Placement}};
const TKeyFormat GridRows[] = {
    {"load", S::Path},          {"font_fix", S::Font},
    {"font_cell", S::Font},     {"color_fix", S::Colour},
    {"color_even", S::Colour},  {"color_noteven", S::Colour},
    flag("draw_line", false),   {"width_fix", S::Integer},
    {"width_cell", S::Integer}, {"print_column", S::Integer},
    {"action", S::Command},     {"anchor", S::Placement},
    {"skin", S::SkinObject},
};
// color_even and color_noteven are HtmlColour here but Colour in the grid's table. Equal names do
// not mean equal syntax, so rows cannot be copied between the two tables unchanged.
const TKeyFormat HtmlGridRows[] = {
    {"load", S::Path},
    {"width_table", S::Integer},
    {"height_table", S::Integer},
    {"line", S::Integer},
    {"row", S::Integer},
    {"size_bordur", S::Integer},
    {"width_one_row", S::Integer},
    {"width_row", S::Integer},
    {"font_size", S::Integer},
    {"font_name", S::Text},
    flag("center", false),
    flag("color_line", true),
    {"color_bordur", S::HtmlColour},
    {"color_even", S::HtmlColour},
    {"color_noteven", S::HtmlColour},
    {"anchor", S::Placement},
};
const TKeyFormat SpinEditRows[] = {{"hint", S::Text},
                                   {"min", S::Integer},
                                   {"max", S::Integer},
                                   {"action", S::Command},
                                   {"anchor", S::Placement}};
const TKeyFormat DiagramRows[] = {
    {"load", S::ProgramPath},    {"max", S::Integer},       {"height_line", S::Integer},
    {"margin", S::Integer},      {"separate", S::Integer},  {"color_separat", S::Colour},
    {"color_polosa", S::Colour}, {"font_caption", S::Font}, {"font_number", S::Font},
    {"hint", S::Text},           {"anchor", S::Placement},
};
// A menu is not a control: the common keys do not apply to it.
const TKeyFormat PopMenuRows[] = {
    {"caption", S::Texts},
    {"action", S::Commands},
    {"key", S::Texts},
    {"last_caption", S::Texts},
    {"last_action", S::Commands},
    {"last_key", S::Texts},
    {"glob_action", S::Command},
    {"check", S::Integer},
    {"length", S::Integer},
    flag("menu_system", false),
    flag("favorite", false),
    name("history_back", "html|tree"),
    name("history_prev", "html|tree"),
    name("history_full", "tree"),
};

// Any key of a hot_key section is a hot key; a none section makes nothing.
constexpr std::span<const TKeyFormat> HotKeyRows;
// Both spans are empty yet must exist, because the macro below forms their names. Lookups in them
// find nothing, and KeyTableMarkdown puts its own words in place of the empty key list.
constexpr std::span<const TKeyFormat> NoneRows;

// Each kind the two macros list becomes one row, whose keys are the array named after it: a kind
// `Split` takes SplitRows. A new kind therefore needs an array of that name above, or this table
// does not compile.
const TKindFormat KindRows[] = {
#define COURSE_KIND_ROW(name, type, container) {TKind::name, type, container, name##Rows},
    COURSE_CONTROL_KINDS(COURSE_KIND_ROW) COURSE_OTHER_KINDS(COURSE_KIND_ROW)
#undef COURSE_KIND_ROW
};

using O = TOwner;

// The second field is the window that understands the command, the third its arguments as words
// parted by spaces, which CommandArgs reads: "?" marks an optional word, and "|" parts the control
// types it may name. A name can stand in several rows: `print` has one effect in the main window
// and another in the print preview, so it takes name and owner together to tell a row. Running a
// command does not read this table. The dispatcher has its own, and a command added there needs a
// row here to be listed in the reference.
const TCommandFormat CommandRows[] = {
    // the window
    {"form_close", O::Engine, "int?",
     "closes the window; with a result, the window opened by `form_show` gives it back; "
     "without one the program ends"},
    {"form_mini", O::Engine, "", "minimises the window"},
    {"form_maxi", O::Engine, "", "maximises the window, or restores it"},
    {"form_show", O::Engine, "description",
     "opens the window of that description file, modally; its commands go no further than "
     "its own controls"},
    {"menu_show", O::Engine, "pop_menu button|sp_button?",
     "opens the pop-up menu under the button that ran it, or under the button named"},
    {"menu_del_favore", O::Engine, "*", "deletes the favourite whose value is the argument text"},
    {"run", O::Engine, "program text?",
     "starts a program or opens a document of the course (under the program folder) with "
     "the parameters"},
    {"visible", O::Engine, "control flag?", "shows (`1`, the default) or hides the control"},
    {"enabled", O::Engine, "control flag?", "enables (`1`, the default) or disables the control"},
    {"help_id", O::Engine, "text", "sets the topic `help` shows"},
    {"help", O::Engine, "program text?",
     "opens the help file beside the program, at the topic given or set by `help_id`"},
    {"test", O::Engine, "text? text?", "shows its two texts in a message box"},
    {"nil", O::Engine, "", "does nothing"},
    // buttons, panels, labels, lists
    {"click_but", O::Engine, "button", "as if the button were clicked"},
    {"button_show_or_hide", O::Engine, "button", "shows or hides the button"},
    {"click_spbut", O::Engine, "sp_button", "as if the speed button were clicked"},
    {"spbutton_down", O::Engine, "sp_button flag?",
     "puts the speed button down (`1`, the default) or up"},
    {"sbutton_down", O::Engine, "sp_button",
     "turns the speed button over: down when it was up, up when it was down"},
    {"spbutton_show_or_hide", O::Engine, "sp_button", "shows or hides the speed button"},
    {"panel_show_or_hide", O::Engine, "panel",
     "shows or hides the panel; it comes back where it was"},
    {"parpanel_show_or_hide", O::Engine, "parent_panel",
     "shows or hides the parent panel; it comes back where it was"},
    {"split_show_or_hide", O::Engine, "split",
     "shows or hides the splitter; it comes back where it was"},
    {"label", O::Engine, "label text?", "sets the label's caption"},
    {"combo_load", O::Engine, "combo_box file",
     "loads the combo box's items from the item file and picks the first"},
    // pages
    {"html_load", O::Engine, "html page",
     "the view shows the page (with `#anchor`); its linked tree follows"},
    {"html_back", O::Engine, "html", "the view goes one page back in its history"},
    {"html_forward", O::Engine, "html", "the view goes one page forward"},
    {"html_copy", O::Engine, "html", "copies the view's selection"},
    {"html_sel_all", O::Engine, "html", "selects the whole page"},
    {"html_go_top", O::Engine, "html", "scrolls the view to its top"},
    {"html_go_history", O::Engine, "html int", "the view shows its history entry number N"},
    {"html_print", O::Engine, "html", "prints the page through the print dialog"},
    {"html_preview", O::Engine, "html", "opens the print preview of the page (`struct_print.txt`)"},
    {"html_save_pdf", O::Engine, "html", "saves the page as a PDF file the user names"},
    // trees
    {"tree_go", O::Engine, "tree value", "selects the tree's node with that link"},
    {"tree_go_history", O::Engine, "tree int", "the tree goes to its history entry number N"},
    {"tree_back", O::Engine, "tree", "the tree goes back in its history"},
    {"tree_forward", O::Engine, "tree", "the tree goes forward in its history"},
    {"tree_next", O::Engine, "tree", "selects the next node and runs the tree's action"},
    {"tree_prev", O::Engine, "tree", "selects the previous node and runs the tree's action"},
    {"tree_expand", O::Engine, "tree", "opens every node"},
    {"tree_collapse", O::Engine, "tree", "closes every node"},
    {"tree_show_or_hide", O::Engine, "tree", "shows or hides the tree"},
    {"tree_add_favorite", O::Engine, "tree", "adds the selected node to the favourites"},
    {"tree_del_favorite", O::Engine, "tree", "deletes the selected node from the favourites"},
    {"treeex_go", O::Engine, "tree_ex value", "selects the item with that value"},
    {"treeex_next", O::Engine, "tree_ex", "selects the next item"},
    {"treeex_prev", O::Engine, "tree_ex", "selects the previous item"},
    {"treeex_check_all", O::Engine, "tree_ex", "checks every item"},
    {"treeex_un_check_all", O::Engine, "tree_ex", "unchecks every item"},
    {"treeex_show_or_hide", O::Engine, "tree_ex", "shows or hides the tree"},
    {"treeex_add_favorite", O::Engine, "tree_ex", "adds the selected item to the favourites"},
    // pictures, movies, sound, tables
    {"img_load", O::Engine, "image file", "the image shows the picture"},
    {"img_visible", O::Engine, "image flag?", "shows (`1`, the default) or hides the image"},
    {"img_save_as", O::Engine, "image", "saves the picture as JPEG where the user says"},
    {"img_wallpaper", O::Engine, "image", "makes the picture the desktop's wallpaper"},
    {"img_print", O::Engine, "image", "opens the print preview of the picture"},
    {"flash_load", O::Engine, "flash program", "the movie control loads the movie and plays it"},
    {"flash_play", O::Engine, "flash", "the movie plays"},
    {"flash_pause", O::Engine, "flash", "pauses the movie, or plays it on from a frame back"},
    {"flash_stop", O::Engine, "flash", "stops the movie at its first frame"},
    {"flash_view", O::Engine, "flash", "opens the movie in the viewer of the desktop"},
    {"swf", O::Engine, "*", "plays the movie in a window of its own (a page's link to a movie)"},
    {"media_load", O::Engine, "media program", "the media control opens the file"},
    {"media_play", O::Engine, "media", "plays"},
    {"media_pause", O::Engine, "media", "pauses"},
    {"media_stop", O::Engine, "media", "stops"},
    {"grid_print", O::Engine, "grid", "opens the print preview of the table"},
    // the main window
    {"show_test", O::MainWindow, "", "the instruction screen before a test"},
    {"act_instruction", O::MainWindow, "", "the instruction screen"},
    {"test_go", O::MainWindow, "", "the instruction screen"},
    {"goto", O::MainWindow, "int", "`goto*2`: the instruction screen"},
    {"go_examen", O::MainWindow, "", "makes a new test (the progress window shows meanwhile)"},
    {"test_rep", O::MainWindow, "", "makes another test"},
    {"test_examen", O::MainWindow, "", "checks the test and shows the answers"},
    {"more_time", O::MainWindow, "", "adds the course's more_time minutes to a timed test"},
    {"go_diary", O::MainWindow, "", "shows the journal"},
    {"clear_diary", O::MainWindow, "", "empties the journal"},
    {"diary_csv", O::MainWindow, "",
     "saves the results of the journal as a CSV table where the user says"},
    {"read", O::MainWindow, "page", "shows the page in the reading window (`struct_read.txt`)"},
    {"play", O::MainWindow, "program",
     "plays the sound (beside the program) in the sound window, twice at most"},
    {"print", O::MainWindow, "",
     "opens the print preview of the test or answer page (`struct_print.txt`)"},
    {"show_main", O::MainWindow, "",
     "starts the program named on the command line and closes the player"},
    {"resize_form", O::MainWindow, "int int",
     "sent by the window itself after a resize (`action_resize`)"},
    // the print preview
    {"print", O::PrintPreview, "", "prints through the print dialog"},
    {"print_select", O::PrintPreview, "", "prints through the print dialog"},
    {"print_event", O::PrintPreview, "", "prints the even pages"},
    {"print_no_event", O::PrintPreview, "", "prints the odd pages"},
    {"save_pdf", O::PrintPreview, "", "saves the pages as a PDF file"},
    {"orient_page", O::PrintPreview, "", "turns the paper"},
    {"first_page", O::PrintPreview, "", "shows the first page"},
    {"prev_page", O::PrintPreview, "", "shows the previous page"},
    {"next_page", O::PrintPreview, "", "shows the next page"},
    {"last_page", O::PrintPreview, "", "shows the last page"},
    {"goto_page", O::PrintPreview, "", "asks for a page number and shows that page"},
    {"zoom", O::PrintPreview, "", "applies the zoom chosen in the zoom list"},
    {"zoom_page", O::PrintPreview, "", "a click zooms the page"},
    {"move_page", O::PrintPreview, "", "a drag moves the page"},
    {"print_zoom", O::PrintPreview, "", "the zoom applies to the printout too"},
    {"one_page", O::PrintPreview, "", "shows one page at a time"},
    {"two_page", O::PrintPreview, "", "shows two pages side by side"},
    {"fit_page", O::PrintPreview, "", "the whole page fits the window"},
    {"fit_width_page", O::PrintPreview, "", "the page's width fits the window"},
    {"num_page", O::PrintPreview, "", "page numbers on or off"},
    {"resize_form", O::PrintPreview, "int int", "sent by the window itself after a resize"},
    // the sound and picture windows
    {"play", O::SoundWindow, "", "plays the sound and closes the window"},
    {"save_as", O::PictureWindow, "", "saves the picture where the user says"},
    {"wallpaper", O::PictureWindow, "", "makes the picture the desktop's wallpaper"},
};

// Keeps pointers to the rows, not copies, so `rows` must refer to a table that outlives the hash.
// Insert replaces, so if a key were listed twice the later row would win.
QHash<QString, const TKeyFormat*> index(std::span<const TKeyFormat> rows) {
    QHash<QString, const TKeyFormat*> h;
    for (const TKeyFormat& r : rows)
        h.insert(QString::fromLatin1(r.Key), &r);
    return h;
}

} // namespace

// The span looks straight into the static table, in the order of the macros; KeyTableMarkdown
// sorts its own list and leaves this order alone.
std::span<const TKindFormat> Kinds() {
    return KindRows;
}

// Walks the rows and gives null when none carries the kind, so the result has to be tested before
// its fields are read.
const TKindFormat* KindFormat(TKind kind) {
    for (const TKindFormat& k : KindRows)
        if (k.Kind == kind)
            return &k;
    return nullptr;
}

// The type is looked up in lower case, so "HTML" finds the row of "html". The types in the rows
// must themselves be lower-case for this to work. An unknown type gives null.
const TKindFormat* KindFormat(const QString& type) {
    // Built once, at the first call, and only read afterwards; the language makes a second thread
    // wait until the hash is complete.
    static const QHash<QString, const TKindFormat*> byType = [] {
        QHash<QString, const TKindFormat*> h;
        for (const TKindFormat& k : KindRows)
            h.insert(QString::fromLatin1(k.Type), &k);
        return h;
    }();
    return byType.value(type.toLower(), nullptr);
}

std::span<const TKeyFormat> CommonKeys() {
    return CommonRows;
}

std::span<const TKeyFormat> FormKeys() {
    return FormRows;
}

std::span<const TCommandFormat> Commands() {
    return CommandRows;
}

// Looks only among the kind's own rows: `top` on a label gives null here and has to be asked of
// CommonKey. The key is compared as written, without the lower-casing KindFormat does for types,
// so it has to arrive in lower case like the rows.
const TKeyFormat* KindKey(TKind kind, const QString& key) {
    static const std::vector<QHash<QString, const TKeyFormat*>> byKind = [] {
        // One slot for each value up to Unknown, so that a kind indexes the vector directly;
        // Unknown must stay the highest enumerator. A kind without a row keeps an empty hash and
        // so yields null.
        std::vector<QHash<QString, const TKeyFormat*>> v(size_t(TKind::Unknown) + 1);
        for (const TKindFormat& k : KindRows)
            v[size_t(k.Kind)] = index(k.Keys);
        return v;
    }();
    return byKind[size_t(kind)].value(key, nullptr);
}

const TKeyFormat* CommonKey(const QString& key) {
    static const QHash<QString, const TKeyFormat*> rows = index(CommonRows);
    return rows.value(key, nullptr);
}

const TKeyFormat* FormKey(const QString& key) {
    static const QHash<QString, const TKeyFormat*> rows = index(FormRows);
    return rows.value(key, nullptr);
}

// Splits a row's argument string into one record per word, in order. `menu_show` has "pop_menu
// button|sp_button?": first a required argument of the kind pop_menu, then an optional one whose
// kinds are button and sp_button. An empty string gives an empty list.
std::vector<TArgFormat> CommandArgs(const TCommandFormat& command) {
    std::vector<TArgFormat> out;
    // The words that do not name a control. A word missing from this list is taken for a control
    // type, so a new plain word has to be added here, and to argWords too if it should not be
    // printed as it stands.
    static const QStringList plain = {"page", "file", "description", "program", "int",
                                      "flag", "text", "value",       "*"};
    for (QString w : QString::fromLatin1(command.Args).split(u' ', Qt::SkipEmptyParts)) {
        TArgFormat a;
        // The mark has to come off before the word is compared below: "flag" is in the list,
        // "flag?" is not.
        a.Optional = w.endsWith(u'?');
        if (a.Optional)
            w.chop(1);
        a.Word = w;
        // A control of no particular type gets one empty kind, which keeps it apart from a plain
        // word, whose Kinds are left alone.
        if (w == u"control")
            a.Kinds = QStringList{QString()};
        else if (!plain.contains(w))
            a.Kinds = w.split(u'|');
        out.push_back(std::move(a));
    }
    return out;
}

// Gives the description file of the window that understands the owner's commands. The same four
// names are written out in the titles of CommandTableMarkdown, so a change here is needed there
// too.
QString OwnerFile(TOwner owner) {
    switch (owner) {
    case TOwner::MainWindow:
        return QStringLiteral("struct_main.txt");
    case TOwner::PrintPreview:
        return QStringLiteral("struct_print.txt");
    case TOwner::SoundWindow:
        return QStringLiteral("struct_sound.txt");
    case TOwner::PictureWindow:
        return QStringLiteral("struct_viewpic.txt");
    // Engine commands belong to no single file, so they leave the switch for the empty string.
    // With no default label, a compiler that checks switches over enumerations can point out an
    // owner added later.
    case TOwner::Engine:
        break;
    }
    return {};
}

int EditDistance(const QString& a, const QString& b) {
    // Damerau-Levenshtein with neighbours swapped (optimal string alignment).
    const qsizetype n = a.size(), m = b.size();
    // d[i][j] is the number of edits between the first i characters of a and the first j of b,
    // which is why each side has one slot more than its text has characters.
    std::vector<std::vector<int>> d(size_t(n + 1), std::vector<int>(size_t(m + 1)));
    // Against an empty text the distance is the other's length: i deletions down the first column,
    // j insertions along the first row. When a or b is empty the main loops do nothing, and one of
    // these values is the result.
    for (qsizetype i = 0; i <= n; ++i)
        d[size_t(i)][0] = int(i);
    for (qsizetype j = 0; j <= m; ++j)
        d[0][size_t(j)] = int(j);
    for (qsizetype i = 1; i <= n; ++i)
        for (qsizetype j = 1; j <= m; ++j) {
            // Characters are compared exactly, so a difference in case costs an edit.
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            // The three choices are to drop a character of a, to add one of b, or to pair the two
            // at `cost`, which is nothing when they are equal.
            int v = std::min({d[size_t(i - 1)][size_t(j)] + 1, d[size_t(i)][size_t(j - 1)] + 1,
                              d[size_t(i - 1)][size_t(j - 1)] + cost});
            // Two neighbours in reverse order count as one edit instead of two. For "lable"
            // against "label", at i = j = 5, "le" and "el" cross, so the cell gets d[3][3] + 1 =
            // 1. Testing i and j first keeps the indexes from falling below zero.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                v = std::min(v, d[size_t(i - 2)][size_t(j - 2)] + 1);
            d[size_t(i)][size_t(j)] = v;
        }
    return d[size_t(n)][size_t(m)];
}

// Finds the known command closest to a name, or an empty string when none is near enough. Owners
// are not looked at, so a command of the print preview can come back for a name used in another
// window. Case counts, so the name should be lower-cased, as TSkCommand delivers it. A known name
// comes back as itself, at distance 0.
QString NearestCommand(const QString& name) {
    QString best;
    // One more than the largest distance allowed, because the test below is strict. A name of 5
    // letters allows max(1, 5 / 3) = 1 edit, and one of 13 allows 4. The floor of 1 still lets a
    // two-letter name have a single slip.
    int bestDistance = std::max(1, int(name.size()) / 3) + 1;
    for (const TCommandFormat& c : CommandRows) {
        const QString known = QString::fromLatin1(c.Name);
        const int d = EditDistance(name, known);
        // Each hit lowers the limit, so later rows must be strictly nearer; of equally near
        // commands the first in the table stays.
        if (d < bestDistance) {
            bestDistance = d;
            best = known;
        }
    }
    return best;
}

namespace {

// Words the arguments for the reference, with optional ones in round brackets. `menu_show` becomes
// "`pop_menu`, (`button` or `sp_button`)". Words without a branch of their own, such as page, flag
// and text, are printed as they are.
QString argWords(const TCommandFormat& c) {
    QStringList words;
    for (const TArgFormat& a : CommandArgs(c)) {
        QString w;
        // This test comes before the one for controls because the only kind here is an empty
        // string, and the join below would print nothing but a pair of backquotes.
        if (a.Word == u"control")
            w = QStringLiteral("control");
        else if (a.IsControl())
            w = u'`' + a.Kinds.join(QStringLiteral("` or `")) + u'`';
        else if (a.Word == u"int")
            w = QStringLiteral("number");
        else if (a.Word == u"program")
            w = QStringLiteral("file under the program folder");
        else if (a.Word == u"description")
            w = QStringLiteral("description file");
        else if (a.Word == u"*")
            w = QStringLiteral("the rest as written");
        else
            w = a.Word;
        words << (a.Optional ? QStringLiteral("(%1)").arg(w) : w);
    }
    // A command without arguments, such as `form_mini`, gets a dash in its cell.
    return words.isEmpty() ? QStringLiteral("—") : words.join(QStringLiteral(", "));
}

} // namespace

// Writes one table per owner and keeps the order of CommandRows within each. `play` thus appears
// twice, under the main window and under the sound window, with the effect it has there.
QString CommandTableMarkdown() {
    QString out;
    // Each owner needs an entry here: rows whose owner is not in this list would be left out of
    // the text without notice.
    const std::pair<TOwner, const char*> groups[] = {
        {TOwner::Engine, "Every window"},
        {TOwner::MainWindow, "The main window (`struct_main.txt`)"},
        {TOwner::PrintPreview, "The print preview (`struct_print.txt`)"},
        {TOwner::SoundWindow, "The sound window (`struct_sound.txt`)"},
        {TOwner::PictureWindow, "The enlarged-picture window (`struct_viewpic.txt`)"},
    };
    for (const auto& [owner, title] : groups) {
        out += QStringLiteral("%1:\n\n| Command | Arguments | Effect |\n|---|---|---|\n")
                   .arg(QLatin1String(title));
        // The three values go in through one arg call, which does not search inserted text again,
        // so a "%1" inside an effect would stay as written. Effects are read as UTF-8, names as
        // Latin-1.
        for (const TCommandFormat& c : CommandRows)
            if (c.Owner == owner)
                out += QStringLiteral("| `%1` | %2 | %3 |\n")
                           .arg(QLatin1String(c.Name), argWords(c), QString::fromUtf8(c.Effect));
        // The blank line ends the table; without it a Markdown reader could take the next title
        // for one more row.
        out += u'\n';
    }
    return out;
}

namespace {

// Puts the form of a value into words for the key reference. Flag and Name also read another field
// of the row, Default and Of; the other cases depend on the syntax alone.
QString syntaxWords(const TKeyFormat& k) {
    switch (k.Syntax) {
    case S::Text:
        return QStringLiteral("text");
    case S::Integer:
        return QStringLiteral("number");
    // Size occurs only in the common rows, which serve many kinds, so the two that accept a
    // percentage are named in the text.
    case S::Size:
        return QStringLiteral("number, or N% for `panel` and `parent_panel`");
    case S::Flag:
        // A default other than 1 prints as 0.
        return QStringLiteral("flag (default `%1`)").arg(k.Default == 1 ? 1 : 0);
    case S::Colour:
        return QStringLiteral("colour");
    case S::HtmlColour:
        return QStringLiteral("HTML colour");
    case S::Font:
        return QStringLiteral("font");
    case S::Placement:
        return QStringLiteral("anchor");
    case S::Alignment:
        return QStringLiteral("alignment");
    case S::TextAlign:
        return QStringLiteral("text alignment");
    case S::Cursor:
        return QStringLiteral("cursor");
    case S::SkinObject:
        return QStringLiteral("skin object");
    case S::SkinObjFile:
        return QStringLiteral("skin `object*file`");
    case S::FormSkin:
        return QStringLiteral("skin `file*object`");
    case S::Path:
        return QStringLiteral("file");
    case S::Page:
        return QStringLiteral("page");
    case S::ProgramPath:
        return QStringLiteral("file under the program folder");
    case S::Command:
        return QStringLiteral("command");
    case S::Commands:
        return QStringLiteral("commands separated by `;`");
    case S::Name:
        // A raw "|" would start a new cell in the Markdown table, so the types are split and
        // joined with "or": "html|tree" becomes "`html` or `tree`", with the outer backquotes
        // coming from the pattern.
        return QStringLiteral("name of `%1`")
            .arg(QString::fromLatin1(k.Of).split(u'|').join(QStringLiteral("` or `")));
    case S::NameList:
        return QStringLiteral("names separated by `;`");
    case S::Texts:
        return QStringLiteral("texts separated by `;`");
    case S::Pictures:
        return QStringLiteral("`picture*picture`");
    case S::Splash:
        return QStringLiteral("`picture*step*left*top*width*height`");
    case S::ButMax:
        return QStringLiteral("speed buttons `names*names`");
    case S::HotKey:
        return QStringLiteral("`shortcut*command`");
    }
    // Reached only by a syntax that has no case above; its key would then be printed with nothing
    // after it.
    return {};
}

// Keeps the order of the rows. An empty table gives an empty text, which KeyTableMarkdown replaces
// for the hot_key and none sections.
QString keyList(std::span<const TKeyFormat> rows) {
    QStringList keys;
    for (const TKeyFormat& k : rows)
        keys << QStringLiteral("`%1` %2").arg(QLatin1String(k.Key), syntaxWords(k));
    return keys.join(QStringLiteral("; "));
}

} // namespace

// Writes the common keys as the first row, then one row per kind. A row added to a key table shows
// up here by itself, but the remarks on hot keys, none, form and menu sections are written out
// below and have to be kept in step by hand.
QString KeyTableMarkdown() {
    QString out = QStringLiteral("| `type` | holds children | its keys |\n"
                                 "|---|---|---|\n");
    out += QStringLiteral("| common: every control | | %1 |\n").arg(keyList(CommonRows));
    // Pointers are sorted instead of rows, because KindRows is const and Kinds() hands out its
    // order.
    std::vector<const TKindFormat*> kinds;
    for (const TKindFormat& k : KindRows)
        kinds.push_back(&k);
    // Sorting by type name makes the printed order independent of the order of the macros.
    std::sort(kinds.begin(), kinds.end(), [](const TKindFormat* a, const TKindFormat* b) {
        return QLatin1String(a->Type) < QLatin1String(b->Type);
    });
    for (const TKindFormat* k : kinds) {
        QString keys = keyList(k->Keys);
        // Hot keys and none have no rows to print, so a text replaces their empty list. A form and
        // a menu keep their lists and get a remark added, because the first row of the table says
        // that the common keys hold for every control.
        if (k->Kind == TKind::HotKey)
            keys = QStringLiteral("any key: `shortcut*command`");
        else if (k->Kind == TKind::None)
            keys = QStringLiteral("none: the section makes nothing");
        else if (k->Kind == TKind::Form)
            keys += QStringLiteral(" (of the common keys only `enabled` and `cursor`)");
        else if (k->Kind == TKind::PopMenu)
            keys += QStringLiteral(" (no common keys: a menu is no control)");
        // An empty middle cell, not a "no", marks a kind that holds no children.
        out += QStringLiteral("| `%1` | %2 | %3 |\n")
                   .arg(QLatin1String(k->Type), k->Container ? QStringLiteral("yes") : QString(),
                        keys);
    }
    return out;
}

} // namespace format
