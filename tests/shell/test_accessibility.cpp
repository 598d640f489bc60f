// What a screen reader reads: the accessibility tree of every skinned window of a course and
// of the main window's tutor screens, walked through Qt's accessibility interfaces in process.
// The page view's part of the tree is the page's own, which the web engine hands to them, so
// the test and answer pages are read as an assistive technology reads them.
//
// Two courses: the sample, and the example course with a glyph button, a picture button and
// a text-field question of its own, none of them with a hint or a label.
#include "archive/gPackArchive.h"
#include "controls/skControl.h"
#include "controls/skTreeEx.h"
#include "engine/skUseStract.h"
#include "html/skHTML.h"
#include "html/uHtmlViewer.h"
#include "html/uTestForms.h"
#include "shell/uMain.h"
#include "shell/uProgress.h"
#include "support/DialogRecorder.h"
#include "util/uAppDir.h"
#include "util/uHostFs.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidgetItemIterator>
#include <QWebEngineView>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// As a reader would find the program: accessibility on from the start, and the page's
// tree made whether or not a reader has asked for it yet.
const bool kReaderOn = qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1") &&
                       qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--force-renderer-accessibility");

bool WaitFor(const std::function<bool()>& done, int ms = 20000) {
    if (done())
        return true;
    QEventLoop loop;
    QTimer poll, limit;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    poll.start(20);
    limit.start(ms);
    loop.exec();
    return done();
}

bool HasLetter(const QString& s) {
    for (const QChar c : s)
        if (c.isLetter())
            return true;
    return false;
}

// Roles a reader announces as something to use: each must have a name with a letter.
bool IsControlRole(QAccessible::Role r) {
    switch (r) {
    case QAccessible::Window:
    case QAccessible::Dialog:
    case QAccessible::PushButton:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::List:
    case QAccessible::Tree:
    case QAccessible::ProgressBar:
    case QAccessible::PageTab:
    case QAccessible::Link:
        return true;
    default:
        return false;
    }
}

bool IsButtonRole(QAccessible::Role r) {
    return r == QAccessible::PushButton || r == QAccessible::ButtonMenu ||
           r == QAccessible::ButtonDropDown;
}

// The caption bar's own buttons stand for the system's: a window is closed, moved and
// sized from the keyboard by its keys, not by tabbing to them.
bool InCaptionBar(const QAccessibleInterface* a) {
    const QObject* o = a->object();
    return o && o->parent() && o->parent()->objectName() == QLatin1String("frameBar");
}

struct TReading {
    QStringList unnamed;   // showing controls without a name with a letter
    QStringList unfocused; // push buttons that cannot take the focus
    QStringList names;     // every name read, in reading order
    int radios = 0, texts = 0, lists = 0, marks = 0;
    int rightMarks = 0, wrongMarks = 0;
};

// The interfaces of the page's tree are classes the web engine's library keeps to itself:
// the sanitizer's dynamic type check cannot find their type there and takes every call on
// them for a wrong one. The functions that call them go without that one check.
#define COURSE_FOREIGN_INTERFACES __attribute__((no_sanitize("vptr")))

COURSE_FOREIGN_INTERFACES QString Describe(QAccessibleInterface* a) {
    const QObject* o = a->object();
    QString what = QString::number(int(a->role()), 16);
    if (o && !o->objectName().isEmpty())
        what += QLatin1Char(' ') + o->objectName();
    else if (o)
        what += QLatin1Char(' ') + QLatin1String(o->metaObject()->className());
    return what + QStringLiteral(" \"") + a->text(QAccessible::Name) + QLatin1Char('"');
}

// In the page, lists and trees are the markup's own (<ul>, <ol>): a reader counts their
// items and needs no name for them.
COURSE_FOREIGN_INTERFACES void Read(QAccessibleInterface* a, TReading& r, int depth = 0,
                                    bool inPage = false) {
    if (!a || depth > 60)
        return;
    const QAccessible::State st = a->state();
    if (st.invisible)
        return;
    const QAccessible::Role role = a->role();
    const QString name = a->text(QAccessible::Name);
    if (!name.isEmpty())
        r.names << name;
    const bool markupList = inPage && (role == QAccessible::List || role == QAccessible::Tree);
    if (IsControlRole(role) && !markupList && !HasLetter(name))
        r.unnamed << Describe(a);
    if (IsButtonRole(role) && !st.focusable && !st.disabled && !InCaptionBar(a))
        r.unfocused << Describe(a);
    r.radios += role == QAccessible::RadioButton;
    r.texts += role == QAccessible::EditableText;
    r.lists += role == QAccessible::ComboBox;
    if (role == QAccessible::Graphic) {
        r.rightMarks += name == QStringLiteral("верно");
        r.wrongMarks += name == QStringLiteral("неверно");
    }
    inPage = inPage || qobject_cast<const QWebEngineView*>(a->object());
    for (int i = 0; i < a->childCount(); ++i)
        Read(a->child(i), r, depth + 1, inPage);
}

COURSE_FOREIGN_INTERFACES TReading ReadWindow(QWidget* w) {
    TReading r;
    Read(QAccessible::queryAccessibleInterface(w), r);
    return r;
}

// The page's part of the tree follows the page a moment later: wait until it holds what
// the page holds.
TReading ReadWhen(QWidget* w, const std::function<bool(const TReading&)>& ready) {
    TReading r;
    WaitFor([&] {
        r = ReadWindow(w);
        return ready(r);
    });
    return r;
}

// The state of the item named `name` of an item view, as a reader reads it.
COURSE_FOREIGN_INTERFACES QAccessible::State CellState(QWidget* view, const QString& name) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(view);
    for (int i = 0; a && i < a->childCount(); ++i)
        if (QAccessibleInterface* cell = a->child(i); cell && cell->text(QAccessible::Name) == name)
            return cell->state();
    ADD_FAILURE() << "no item " << name.toStdString();
    return {};
}

std::string Lines(const QStringList& l) {
    return l.join(QLatin1Char('\n')).toStdString();
}

void CopyTree(const QString& from, const QString& to) {
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + QDir(from).relativeFilePath(file).prepend(QLatin1Char('/'));
        QDir().mkpath(QFileInfo(target).path());
        QFile::copy(file, target);
    }
}

void Append(const QString& path, const QByteArray& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write(text);
}

void Replace(const QString& path, const QByteArray& from, const QByteArray& to) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.readAll();
    f.close();
    ASSERT_TRUE(bytes.contains(from)) << from.toStdString();
    bytes.replace(from, to);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The example course, grown with what old courses have: a glyph and a picture button
// without hint or caption, and a typed answer whose question stands in a paragraph of its
// own before the field.
void MakeBareCourse(const QString& dir) {
    CopyTree(QStringLiteral(COURSE_SOURCE_DIR "/courses/example"), dir);
    QFile::copy(QStringLiteral(COURSE_SOURCE_DIR "/courses/sample/content/tables/img/next.png"),
                dir + "/content/next.png");
    Append(dir + "/struct_main.txt", "\r\n[but_glyph_back]\r\ntype=sp_button\r\nmaster=toolbar\r\n"
                                     "left=300\r\ntop=6\r\nwidth=28\r\nheight=28\r\n"
                                     "caption=\xE2\x97\x80\r\naction=html_back*html\r\n"
                                     "\r\n[but_picture]\r\ntype=sp_button\r\nmaster=toolbar\r\n"
                                     "left=332\r\ntop=6\r\nwidth=28\r\nheight=28\r\n"
                                     "bmp=content\\next.png\r\naction=html_forward*html\r\n");
    Replace(dir + "/options.txt", "count_test=2", "count_test=2;2");
    Replace(dir + "/options.txt", "file_test=test\\testA1.xml",
            "file_test=test\\testA1.xml;test\\testB1.xml");
    Replace(dir + "/options.txt", "type_test=0", "type_test=0;0");
    Replace(dir + "/options.txt", "need_title=1", "need_title=1;0");
    QFile xml(dir + "/test/testB1.xml");
    ASSERT_TRUE(xml.open(QIODevice::WriteOnly));
    xml.write(QStringLiteral(
                  "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                  "<LISTDATA title=\"titleA.htm\" template=\"questB1.htm\" "
                  "rep_title=\"rep_titleA.htm\" rep_body=\"rep_questB1.htm\"><variant1>\n"
                  "<quest><QUESTBLOCK1><TEXT>Сколько будет 2 + 3?</TEXT></QUESTBLOCK1>"
                  "<QUESTBLOCK2></QUESTBLOCK2><RIGHTANSWER separ=\",\">5</RIGHTANSWER></quest>\n"
                  "<quest><QUESTBLOCK1><TEXT>Назовите чётное число меньше 4.</TEXT></QUESTBLOCK1>"
                  "<QUESTBLOCK2></QUESTBLOCK2><RIGHTANSWER separ=\",\">$1 2#0</RIGHTANSWER>"
                  "</quest>\n</variant1></LISTDATA>\n")
                  .toUtf8());
    xml.close();
    QFile t(dir + "/test/questB1.htm");
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write("<p>B<num>. <quest></p>\n<div><input type=\"text\" id=\"<id_textfield>\" "
            "size=\"20\" testtype=\"B\"></div>\n");
    t.close();
    QFile r(dir + "/test/rep_questB1.htm");
    ASSERT_TRUE(r.open(QIODevice::WriteOnly));
    r.write("<p>B<num>. <quest></p>\n<div><input type=\"text\" inputparam1> "
            "<input type=\"text\" value=\"<need>\"></div>\n");
}

struct TCourse {
    const char* name;
    bool bare; // the example course grown as above; otherwise the sample course
};
void PrintTo(const TCourse& c, std::ostream* os) {
    *os << c.name;
}

class Accessibility : public ::testing::TestWithParam<TCourse> {
protected:
    void SetUp() override {
        ASSERT_TRUE(kReaderOn && data.isValid() && course.isValid());
        oldData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
        QString dir = QStringLiteral(COURSE_SOURCE_DIR "/courses/sample");
        if (GetParam().bare) {
            MakeBareCourse(course.path());
            dir = course.path();
        }
        SetAppDirOverride(hostfs::fromNative(dir + QLatin1Char('/')));
        folder = dir;
    }
    void TearDown() override {
        SetAppDirOverride(QString());
        qputenv("XDG_DATA_HOME", oldData);
    }
    std::unique_ptr<TfrmMain> StartMain() {
        auto main = std::make_unique<TfrmMain>(QStringList{"courseplayer"});
        main->resize(1000, 720);
        main->show();
        EXPECT_TRUE(WaitFor([&] {
            return main->Screen() == TfrmMain::TScreen::Instruction && !main->Busy() &&
                   main->isVisible();
        }));
        return main;
    }
    static void Run(TfrmMain& main, const char* command) {
        RHelpAction a;
        a.Command = QString::fromLatin1(command);
        main.Engine()->RunAction(a);
    }
    static bool WaitScreen(TfrmMain& main, TfrmMain::TScreen s) {
        return WaitFor([&] { return main.Screen() == s && !main.Busy(); });
    }

    DialogRecorder rec;
    QTemporaryDir data, course;
    QByteArray oldData;
    QString folder;
};

} // namespace

// Every screen of the main window: instruction, test, answer page, journal. The counts the
// page must show in the tree are those of the page's own form controls.
TEST_P(Accessibility, EveryScreenOfTheMainWindowIsNamed) {
    auto main = StartMain();
    struct Screen {
        const char* command; // what leads to it from the screen before
        TfrmMain::TScreen screen;
    } screens[] = {
        {"act_instruction", TfrmMain::TScreen::Instruction},
        {"go_examen", TfrmMain::TScreen::Test},
        {"test_examen", TfrmMain::TScreen::Answer},
        {"go_diary", TfrmMain::TScreen::Journal},
    };
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.command);
        Run(*main, s.command);
        ASSERT_TRUE(WaitScreen(*main, s.screen));
        std::vector<TFormControl> controls;
        bool read = false;
        ReadTestControls(*main->Html()->Viewer(), [&](const std::vector<TFormControl>& c) {
            controls = c;
            read = true;
        });
        ASSERT_TRUE(WaitFor([&] { return read; }));
        int radios = 0, texts = 0, lists = 0;
        for (const TFormControl& c : controls) {
            radios += c.kind == TFormControl::Kind::Radio;
            texts += c.kind == TFormControl::Kind::Text;
            lists += c.kind == TFormControl::Kind::Select;
        }
        const TReading r = ReadWhen(main.get(), [&](const TReading& r) {
            return r.radios >= radios && r.texts >= texts && r.lists >= lists &&
                   (s.screen != TfrmMain::TScreen::Answer ||
                    (r.rightMarks > 0 && r.wrongMarks > 0)) &&
                   r.unnamed.isEmpty();
        });
        EXPECT_TRUE(r.unnamed.isEmpty()) << Lines(r.unnamed);
        if (s.screen == TfrmMain::TScreen::Test) {
            EXPECT_GT(radios, 0);
            EXPECT_EQ(r.radios, radios);
            EXPECT_EQ(r.texts, texts);
            EXPECT_EQ(r.lists, lists);
            EXPECT_GT(texts, 0);
        }
        if (s.screen == TfrmMain::TScreen::Answer) {
            // Nothing was answered: every right choice is marked right, every field wrong.
            EXPECT_GT(r.rightMarks, 0);
            EXPECT_GT(r.wrongMarks, 0) << Lines(r.names);
        }
    }
    // The main window reads as a window named by its caption.
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(main.get());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name), main->windowTitle());
    EXPECT_TRUE(HasLetter(main->windowTitle()));
}

// The questions' texts name the fields and choices that have none.
TEST_P(Accessibility, TestPageControlsAreNamedFromTheirQuestions) {
    auto main = StartMain();
    Run(*main, "go_examen");
    ASSERT_TRUE(WaitScreen(*main, TfrmMain::TScreen::Test));
    const TReading r =
        ReadWhen(main.get(), [](const TReading& r) { return r.texts > 0 && r.unnamed.isEmpty(); });
    if (GetParam().bare) {
        EXPECT_TRUE(r.names.contains(QStringLiteral("B1. Сколько будет 2 + 3?")) ||
                    r.names.contains(QStringLiteral("B1. Назовите чётное число меньше 4.")))
            << Lines(r.names);
        EXPECT_TRUE(r.names.contains(QStringLiteral("Назад"))) << Lines(r.names);  // ◀
        EXPECT_TRUE(r.names.contains(QStringLiteral("Вперёд"))) << Lines(r.names); // picture
    } else {
        bool answer = false;
        for (const QString& n : r.names)
            answer |= n.endsWith(QStringLiteral("Ответ:")) && n.size() > 10;
        EXPECT_TRUE(answer) << Lines(r.names);
    }
}

// Every other window the course describes, built and shown as the course opens it.
TEST_P(Accessibility, EveryWindowOfTheCourseIsNamed) {
    QStringList files = QDir(folder).entryList({QStringLiteral("struct_*.txt")}, QDir::Files);
    files.removeAll(QStringLiteral("struct_main.txt"));
    files.removeAll(QStringLiteral("struct_print.txt")); // the print preview's own window
    ASSERT_FALSE(files.isEmpty());
    // As the program finds its course at start: the archive beside it, else the disk.
    MountArchive(CourseArchivePath());
    struct Unmount {
        ~Unmount() { CloseArchive(); }
    } unmount;
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        TfrmFORM window;
        TSkStract engine(&window, file);
        engine.Build();
        window.show();
        ASSERT_TRUE(WaitFor([&] { return window.isVisible(); }));
        const TReading r = ReadWhen(&window, [](const TReading& r) { return r.unnamed.isEmpty(); });
        EXPECT_TRUE(rec.texts().isEmpty()) << Lines(rec.texts());
        EXPECT_TRUE(r.unnamed.isEmpty()) << Lines(r.unnamed);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&window);
        EXPECT_EQ(a->role(), QAccessible::Window);
    }
}

// A learner who cannot use a mouse reaches every push button by Tab.
TEST_P(Accessibility, EveryPushButtonTakesTheFocus) {
    auto main = StartMain();
    for (const char* command : {"act_instruction", "go_examen"}) {
        SCOPED_TRACE(command);
        Run(*main, command);
        ASSERT_TRUE(WaitFor([&] { return !main->Busy(); }));
        const TReading r = ReadWindow(main.get());
        EXPECT_TRUE(r.unfocused.isEmpty()) << Lines(r.unfocused);
    }
}

// The contents tree's check boxes read as check states of its items.
TEST_P(Accessibility, TreeItemsSayWhetherTheyAreChecked) {
    if (GetParam().bare)
        GTEST_SKIP() << "the example course has no tree";
    auto main = StartMain();
    auto* tree = main->findChild<TSkTreeEx*>(QStringLiteral("toc"));
    ASSERT_NE(tree, nullptr);
    QTreeWidgetItem* item = nullptr;
    for (QTreeWidgetItemIterator it(tree); *it && !item; ++it)
        if ((*it)->data(0, Qt::CheckStateRole).isValid())
            item = *it;
    ASSERT_NE(item, nullptr);
    auto stateOf = [&] { return CellState(tree, item->text(0)); };
    item->setCheckState(0, Qt::Unchecked); // as a click on its box does
    EXPECT_TRUE(stateOf().checkable);
    EXPECT_FALSE(stateOf().checked);
    item->setCheckState(0, Qt::Checked);
    EXPECT_TRUE(stateOf().checked);
}

INSTANTIATE_TEST_SUITE_P(Courses, Accessibility,
                         ::testing::Values(TCourse{"Sample", false}, TCourse{"Bare", true}),
                         [](const ::testing::TestParamInfo<TCourse>& i) {
                             return std::string(i.param.name);
                         });
