// Command strings through the dispatcher of a built window. The input is read as a program
// of commands: each byte pair picks a command of the whole command table (the window's, every
// kind's, the owner's, and names no one knows) and its arguments from a pool that names the
// window's controls, other windows' descriptions (windows that open themselves, buttons that
// click themselves), files of the course and files outside it (absolute, climbing and
// through a link in the course that leads out), numbers, flags and the fuzzer's own bytes.
// The window holds a few controls of each kind the fuzzer's process can run.
//
// Left out: the kinds shown by the web engine and the media player (see fuzz_window), and the
// commands that would leave the process's sandbox: the wallpaper, printing and its preview,
// a movie window, the outside movie viewer. Programs, help files and documents go to a
// shell hook that starts nothing.
//
// What must hold after every input: no modal window is left open, the run returned (the
// nesting limit cuts every loop), and every control is still found by its name.

#include "fuzz/FuzzUiSupport.h"

#include "controls/skForm.h"
#include "engine/skCommand.h"
#include "engine/skKinds.h"
#include "engine/skUseStract.h"
#include "util/uShell.h"

#include <QMenu>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

const char kWindow[] =
    "[main]\ntype=form\n"
    "[p1]\ntype=panel\nleft=0\ntop=0\nwidth=300\nheight=120\n"
    "[pp]\ntype=parent_panel\nleft=0\ntop=120\nwidth=300\nheight=120\n"
    "[sbox]\ntype=scroll_box\nmaster=pp\nleft=0\ntop=0\nwidth=100\nheight=60\n"
    "[lbl]\ntype=label\nmaster=p1\ncaption=label\naction=label*lbl*clicked\n"
    "[b1]\ntype=button\nmaster=p1\ntop=20\naction=label*lbl*b1\n"
    "[b2]\ntype=button\nmaster=p1\ntop=40\naction=click_spbut*s1\n"
    "[s1]\ntype=sp_button\nmaster=p1\ntop=60\naction=click_but*b2\n"
    "[s2]\ntype=sp_button\nmaster=p1\ntop=80\naction=click_spbut*s2\n"
    "[s3]\ntype=sp_button\nmaster=pp\naction=form_show*struct_self.txt\n"
    "[ed]\ntype=edit_box\nmaster=p1\nleft=120\naction=label*lbl*insert\n"
    "[cb]\ntype=combo_box\nmaster=p1\nleft=120\ntop=30\nload=items_combo.txt\n"
    "action=label*lbl*insert\n"
    "[lb]\ntype=list_box\nmaster=pp\nleft=120\nload=items_list.txt\naction=label*lbl*insert\n"
    "[ck]\ntype=check_box\nmaster=p1\nleft=200\nenable_control=b1;nope\naction=nil\n"
    "[rb]\ntype=r_button\nmaster=p1\nleft=200\ntop=30\n"
    "[tr]\ntype=tree\nmaster=pp\nleft=200\nload=toc.txt\naction=label*lbl*insert\n"
    "[tx]\ntype=tree_ex\nmaster=sbox\nload=toc.txt\naction=label*lbl*insert\n"
    "[img]\ntype=image\nmaster=p1\nleft=250\nwidth=40\nheight=40\n"
    "[pm]\ntype=pop_menu\ncaption=a;b;c\naction=label*lbl*a;click_spbut*s2;form_show*struct_a.txt\n"
    "[tb]\ntype=track_bar\nmaster=pp\ntop=90\n"
    "[pb]\ntype=progress_bar\nmaster=pp\ntop=100\n"
    "[spl]\ntype=split\nmaster=main\n"
    "[se]\ntype=spin_edit\nmaster=p1\nleft=120\ntop=60\naction=label*lbl*insert\n"
    "[dg]\ntype=diagram\nmaster=pp\nleft=250\n";

// Other windows: one that opens itself, two that open each other, one whose building
// clicks a button that clicks itself.
const char* const kOtherWindows[][2] = {
    {"struct_self.txt", "[self]\ntype=form\naction=form_show*struct_self.txt\n"},
    {"struct_a.txt", "[a]\ntype=form\naction=form_show*struct_b.txt\n"},
    {"struct_b.txt", "[b]\ntype=form\naction=form_show*STRUCT_A.TXT\n"},
    {"struct_click.txt", "[click]\ntype=form\naction=click_spbut*x\n"
                         "[x]\ntype=sp_button\naction=click_spbut*x//form_show*struct_click.txt\n"},
};

// Commands that would reach outside the process: never drawn.
bool leftOut(const QString& name) {
    static const QStringList out = {"img_wallpaper", "img_print",  "html_print", "html_preview",
                                    "html_save_pdf", "grid_print", "swf",        "flash_view",
                                    "media_load",    "media_play"};
    return out.contains(name);
}

QStringList& commandNames() {
    static QStringList names = [] {
        QStringList n = {"form_close", "form_mini", "form_maxi", "form_show", "menu_show",
                         "menu_del_favore", "run", "visible", "enabled", "help_id", "help", "test",
                         "nil",
                         // the owner's and nobody's
                         "read", "play", "go_examen", "exec", "html_load", "Label", ""};
        for (const TKindModule* m : KindModules())
            for (const TCommandRow& r : m->Commands)
                if (!n.contains(QLatin1String(r.Name)))
                    n << QString::fromLatin1(r.Name);
        n.erase(std::remove_if(n.begin(), n.end(), leftOut), n.end());
        return n;
    }();
    return names;
}

QStringList& argumentPool() {
    static QStringList pool = [] {
        QStringList p = {
            "main", "p1", "pp", "sbox", "lbl", "b1", "b2", "s1", "s2", "s3", "ed", "cb", "lb", "ck",
            "rb", "tr", "tx", "img", "pm", "tb", "pb", "spl", "se", "dg", "nope", "LBL",
            // windows
            "struct_fuzz.txt", "struct_self.txt", "struct_a.txt", "struct_click.txt",
            "struct_none.txt",
            // files of the course and outside it
            "items_list.txt", "items_combo.txt", "toc.txt", "data\\rivers_length.txt",
            "content\\p1.htm", "content\\img\\none.png", "skins\\ocean.skn", "C:\\etc\\passwd",
            "..\\..\\..\\etc\\passwd", "outlink\\passwd", "OUTLINK\\hosts", "file:///etc/passwd",
            "\\\\server\\share\\x.htm", "open_file(*.txt)", "open_file",
            // values
            "0", "1", "2", "-1", "2147483648", "x", "true", "false", "insert", "*", "//",
            QString(300, u'x')};
        return p;
    }();
    return pool;
}

// The command string the input stands for.
QString Program(const uint8_t* data, size_t size) {
    const QStringList& names = commandNames();
    const QStringList& pool = argumentPool();
    QStringList commands;
    size_t i = 0;
    auto next = [&]() -> int { return i < size ? data[i++] : -1; };
    while (i < size && commands.size() < 64) {
        const int pick = next();
        if (pick >= 248) { // the input's own text, up to the next byte 0
            QByteArray raw;
            for (int c = next(); c > 0; c = next())
                raw += char(c);
            commands << QString::fromLatin1(raw);
            continue;
        }
        QString command = names[pick % names.size()];
        const int count = next();
        for (int a = 0; a < (count < 0 ? 0 : count % 4); ++a) {
            const int k = next();
            if (k < 0)
                break;
            if (k < 240) {
                command += u'*' + pool[k % pool.size()];
            } else { // a few raw bytes as the argument
                QByteArray raw;
                for (int n = k - 240 + 1; n > 0 && i < size; --n)
                    raw += char(data[i++]);
                command += u'*' + QString::fromLatin1(raw);
            }
        }
        commands << command;
    }
    return commands.join(QStringLiteral("//"));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzsupport::initUi(argc, argv);
    for (const auto& w : kOtherWindows)
        fuzzsupport::writeScratch(QString::fromLatin1(w[0]), reinterpret_cast<const uint8_t*>(w[1]),
                                  strlen(w[1]));
    // A link in the course that leads out of it.
    QFile::link(QStringLiteral("/etc"), fuzzsupport::scratchFolder() + QStringLiteral("/outlink"));
    SetShellOpenHook([](const QString&, const QString&, const QString&) {});
    TSkForm::ExitProgram = [](int) {};
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString program = Program(data, size);
    const QString path =
        fuzzsupport::writeScratch(QStringLiteral("struct_fuzz.txt"),
                                  reinterpret_cast<const uint8_t*>(kWindow), sizeof(kWindow) - 1);
    {
        TSkForm form;
        fuzzsupport::showWindow(form, path);
        TSkStract engine(&form, path);
        engine.Build();
        engine.OnAction = [](const RHelpAction& a) {
            const TSkCommand handed(a.Command);
            for (int c = 0; c < handed.Count(); ++c)
                (void)handed.Rest(c);
        };
        engine.RunCommand(program);
        QApplication::processEvents();
        if (QApplication::activeModalWidget())
            __builtin_trap(); // a modal window left open
        for (QObject* c : engine.Registry().Controls())
            if (engine.Registry().FindControl(c->objectName()) == nullptr)
                __builtin_trap();
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    }
    TSkForm::ProgramEnding = false;
    QApplication::processEvents();
    return 0;
}
