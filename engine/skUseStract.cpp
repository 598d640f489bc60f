// TSkStract: construction, Build with its three passes, MakeObject, the lookups, the splash
// picture, the window's size events and the destructor. Keys, commands and menus are the
// work of engine/skProperties, engine/skDispatch and engine/skMenus.
#include "engine/skUseStract.h"

#include "archive/gPack.h"
#include "archive/gPackArchive.h"
#include "archive/gPackPaths.h"
#include "archive/uPakIniFile.h"
#include "controls/skAccessible.h"
#include "controls/skControl.h"
#include "controls/skForm.h"
#include "controls/skImage.h"
#include "controls/skPopMenu.h"
#include "controls/skProgressBar.h"
#include "controls/skSkin.h"
#include "engine/skBuildOrder.h"
#include "engine/skCursors.h"
#include "engine/skDispatch.h"
#include "engine/skKinds.h"
#include "engine/skMenus.h"
#include "engine/skNavigation.h"
#include "engine/skProperties.h"
#include "util/uAppDir.h"
#include "util/uDialogs.h"
#include "util/uErrors.h"
#include "util/uValues.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QThread>
#include <QTimer>
#include <algorithm>

namespace {

constexpr qint64 SplashPaintMs = 40;
constexpr qint64 SplashMapMs = 2000;

} // namespace

// --- construction and destruction ------------------------------------------------------

TSkStract::TSkStract(TSkForm* window, const QString& fileName) {
    FWindow = window;
    SplashAutoClose = true;
    ShowErrors = true;
    SavePosition = false;
    // A window on screen paints nothing until it is built. A hidden one paints nothing
    // anyway: holding it would only cost a walk over every control made when it is released.
    ConstructionPaintHeld = window->isVisible();
    if (ConstructionPaintHeld)
        window->SkinFrame->SuspendPaint();
    window->SkinFrame->OnMaximize = [this] { FrameMaximizing(); };
    Skin = std::make_unique<TSkSkin>(window);
    Theme = new TTeThemeEngine(window);
    window->OnAction = [this](const RHelpAction& a) { RunAction(a); };
    window->DescriptionFile = fileName;
}

TSkStract::~TSkStract() {
    navigation::Closing(*this); // the position and favourites, while the window still stands
    Ini.reset();
    CloseSplash();
    if (FWindow) {
        FWindow->SkinFrame->SuspendPaint();
        FWindow->hide();
        // The window outlives its engine: nothing of it may call back into this one.
        FWindow->SkinFrame->OnMaximize = nullptr;
        FWindow->SkinFrame->OnResize = nullptr;
        FWindow->OnSized = nullptr;
        FWindow->OnAction = nullptr;
    }
    Registry().DeleteAll();
    delete Theme.data(); // gone already when the window went first
    Skin.reset();
    if (FWindow) {
        if (ResizePaintHeld)
            FWindow->SkinFrame->ResumePaint();
        ReleaseConstructionPaint();
        FWindow->SkinFrame->ResumePaint();
    }
    ListBoxHints::Release(this);
}

TSkForm* TSkStract::Window() const {
    return FWindow;
}

TTeThemeEngine* TSkStract::ThemeEngine() const {
    return Theme;
}

QWidget* TSkStract::Page() const {
    if (!FWindow || !FWindow->Pages)
        return nullptr;
    return FWindow->Pages->Page(PageIndex);
}

// A scrolling container (scroll_box) holds its children on its inner area.
QWidget* TSkStract::ChildHost(QWidget* container) const {
    if (auto* box = qobject_cast<QScrollArea*>(container))
        return box->widget();
    return container;
}

// --- Build -----------------------------------------------------------------------------

namespace {

// The description files whose windows are being built, as keys of buildKey.
QStringList& filesBeingBuilt() {
    static QStringList files;
    return files;
}

// One spelling for one file: absolute under the archive folder, "\" between folders, lower
// case.
QString buildKey(const QString& file) {
    const QString& folder = DatPack().ArchiveFolder;
    QString key = ExpandRelativePath(QString(file).replace(u'/', u'\\'),
                                     folder.isEmpty() ? AppDir() : folder);
    return key.toLower();
}

class TBuilding {
public:
    explicit TBuilding(const QString& file) : Key(buildKey(file)) {
        filesBeingBuilt().push_back(Key);
    }
    ~TBuilding() { filesBeingBuilt().removeAt(filesBeingBuilt().lastIndexOf(Key)); }
    TBuilding(const TBuilding&) = delete;
    TBuilding& operator=(const TBuilding&) = delete;

private:
    QString Key;
};

} // namespace

bool TSkStract::BeingBuilt(const QString& file) {
    return filesBeingBuilt().contains(buildKey(file));
}

void TSkStract::Build() {
    const TBuilding building(FWindow->DescriptionFile);
    // Hints need no character set of their own: text is Unicode throughout.
    Ini = std::make_unique<TPakIniFile>(FWindow->DescriptionFile);
    RegisterCourseCursors();

    const qsizetype sectionCount = Ini->SectionCount();
    if (sectionCount == 0) {
        dialogs::ShowMessage(QStringLiteral("Нету данных в ") + FWindow->DescriptionFile +
                             QStringLiteral(". Это безусловно End..."));
        // The window stays empty and unbound, but it must still paint.
        ReleaseConstructionPaint();
        return;
    }
    std::vector<TBuildOrder::Entry> entries;
    entries.reserve(size_t(sectionCount));
    // Read in the order the sections are kept: by name, every section would be a few
    // cache misses away from the last one in a window of thousands.
    const QString masterKey = QStringLiteral("master"), typeKey = QStringLiteral("type");
    for (qsizetype i = 0; i < sectionCount; ++i) {
        QString type = Ini->ReadStringAt(i, typeKey, QString());
        const TKind kind = KindOfType(type);
        entries.push_back({Ini->SectionName(i), Ini->ReadStringAt(i, masterKey, QString()),
                           std::move(type), kind});
    }
    TBuildOrder order(std::move(entries));
    // The indexes of what is made grow to the window's size once, not by rehashing as they
    // fill (each rehash visits every entry again).
    Registry().Reserve(sectionCount);

    // Pass 1: the window.
    for (const QString& name :
         order.Take([&](const TBuildOrder::Entry& e) { return e.Kind == TKind::Form; })) {
        const QString color = Ini->ReadString(name, QStringLiteral("color"), QString());
        FormName = name.toLower();
        MakeObject(FWindow, name, QStringLiteral("form"));
        if (!color.isEmpty()) {
            try {
                const TColor c = ParseColor(color);
                FWindow->PageColor = c != 0 ? ColorToQColor(c) : QColor();
            } catch (const EConvertError& e) {
                dialogs::ShowError(e.text());
            }
        }
    }
    if (!FWindow->Pages) {
        FWindow->CreatePages();
        if (FWindow->Moving)
            FWindow->BindDrag(FWindow->Pages);
    } else {
        const int n = FWindow->Pages->PageCount();
        FWindow->Pages->AddPage(QStringLiteral("p") + QString::number(n));
        FWindow->Pages->SetPageIndex(n);
    }
    PageIndex = FWindow->Pages->PageIndex();
    QWidget* page = Page();

    // Pass 2: the pop-up menus, so that every control can name one.
    for (const QString& name :
         order.Take([&](const TBuildOrder::Entry& e) { return e.Kind == TKind::PopMenu; }))
        MakeObject(FWindow, name, QStringLiteral("pop_menu"));

    // Pass 3: everything else, parents before children. Each container holds its layout
    // back until every control is made and placed, then lays out once, outermost first: a
    // pass per placement would visit all siblings each time. Before children go into a
    // container, the held passes that would size it run, so they measure it as laid out.
    {
        std::vector<QPointer<QWidget>> held;
        auto hold = [&held](QWidget* host) {
            TSkControl::SuspendLayout(host);
            held.emplace_back(host);
        };
        struct Release {
            std::vector<QPointer<QWidget>>& Held;
            ~Release() {
                for (const QPointer<QWidget>& h : Held)
                    if (h)
                        TSkControl::ResumeLayout(h);
                Held.clear();
            }
        } release{held};
        hold(page);
        bool colored = false;
        order.PlaceRest(
            FormName,
            [&](const TBuildOrder::Entry& entry, const QString& parent) {
                const QString& name = entry.Name;
                QWidget* host = page;
                if (!parent.isEmpty()) {
                    host = ChildHost(Containers.value(parent.toLower()));
                } else if (!colored && FWindow->PageColor.isValid()) {
                    FWindow->Pages->SetPageColor(FWindow->PageColor);
                    colored = true;
                }
                if (!host)
                    return false;
                TSkControl::SettleLayout(host);
                QWidget* made = MakeObject(host, name, entry.Type);
                if (made) {
                    Containers.insert(name.toLower(), made);
                    if (QWidget* inner = ChildHost(made))
                        hold(inner);
                }
                return made != nullptr;
            },
            [&](const QString& name, const QString& master) {
                TReportAt at(*this, Ini->KeyLine(name, QStringLiteral("master")));
                ReportError(QStringLiteral("Build. Объект ") + name +
                            QStringLiteral(" не размещён: не найден контейнер ") + master);
            });
        Containers.clear();
    } // every held layout runs here, outermost first

    ChainTabOrder();
    navigation::Built(*this);
    NameWindowControls(FWindow);
    RunCommand(FWindow->FormAction);
    if (SplashAutoClose)
        CloseSplash();
    else if (SplashBar)
        SplashBar->SetPosition(SplashBar->maximum());

    ReleaseConstructionPaint();
    ListBoxHints::Bind(this);
    FWindow->OnSized = [this](int w, int h) { FormSized(w, h); };
    FWindow->SkinFrame->OnResize = [this] { FrameResized(); };
}

// Tab visits the controls in the order the description file lists them; a control is
// made after its master, which may stand below it in the file.
void TSkStract::ChainTabOrder() {
    QWidget* previous = nullptr;
    for (qsizetype i = 0, n = Ini->SectionCount(); i < n; ++i) {
        const QString name = Ini->SectionName(i);
        QWidget* w = Registry().FindWidget(name);
        if (!w || w == FWindow || w->window() != FWindow)
            continue;
        QWidget* taker = w;
        while (taker->focusProxy())
            taker = taker->focusProxy();
        if (!(taker->focusPolicy() & Qt::TabFocus))
            continue;
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

void TSkStract::ReleaseConstructionPaint() {
    if (!ConstructionPaintHeld)
        return;
    ConstructionPaintHeld = false;
    FWindow->SkinFrame->ResumePaint();
}

QWidget* TSkStract::MakeObject(QWidget* parent, const QString& section, const QString& type) {
    const TKind kind = KindOfType(type);
    // Reports name the section's type line (its header when it has none); the key pass
    // names each key's own.
    const int typeLine = Ini ? Ini->KeyLine(section, QStringLiteral("type")) : 0;
    TReportAt at(*this, typeLine > 0 ? typeLine : Ini ? Ini->SectionLine(section) : 0);
    switch (kind) {
    case TKind::Form:
        SetProperty(FWindow, section, QStringLiteral("form"));
        return nullptr;
    case TKind::PopMenu:
        Registry().Add(menus::MakePopMenu(*this, section), kind);
        return nullptr;
    case TKind::HotKey:
        BuildHotKeys(section);
        return nullptr;
    case TKind::None:
        return nullptr;
    default:
        break;
    }
    const TKindModule* module = KindModule(kind);
    if (!module) {
        ReportError(QStringLiteral("MakeObject. Объект ") + section +
                    QStringLiteral(" имеет неизвестный тип ") + type);
        return nullptr;
    }
    QWidget* w;
    {
        // The show below polishes the new widget with its name and skin object: the kind's
        // own skin object needs no polish of its own before it.
        TSkControl::TPolishHold hold;
        w = module->Make(*this, parent, section);
        w->setObjectName(section);
        SkCtl(w);
        // Shown unless a key hides it: a child made after its window is on screen would
        // otherwise stay hidden, and show-or-hide toggles would read it as hidden.
        w->show();
    }
    SetProperty(w, section, type);
    if (module->Prepare)
        module->Prepare(*this, w);
    Registry().Add(w, kind);
    return IsContainerKind(kind) ? w : nullptr;
}

// --- splash ------------------------------------------------------------------------------

void TSkStract::ShowSplash(const QString& text) {
    SplashStep = 1;
    QString rest = text;
    const QString picture = CutToken(rest, QStringLiteral("*"));
    QImage image;
    try {
        if (picture.toLower().endsWith(QStringLiteral(".jpg")))
            image = LoadPackBitmap(picture);
        else
            image = LoadPackBitmap(ProgramPath(picture));
    } catch (const EConvertError& e) {
        ReportError(QStringLiteral("ShowSplash. ") + e.text());
        return;
    }
    if (!Splash) {
        Splash = new QWidget(nullptr,
                             Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        Splash->setObjectName(QStringLiteral("splash"));
        Splash->setAttribute(Qt::WA_DeleteOnClose, false);
        SplashPicture = new QLabel(Splash);
        SplashPicture->move(0, 0);
    }
    const QPixmap pm = QPixmap::fromImage(image);
    SplashPicture->setPixmap(pm);
    SplashPicture->resize(pm.size());
    Splash->setFixedSize(pm.size());
    if (QScreen* s = QGuiApplication::primaryScreen())
        Splash->move(s->geometry().center() - QPoint(pm.width() / 2, pm.height() / 2));
    if (!rest.isEmpty()) {
        if (!SplashBar) {
            SplashBar = new TSkProgressBar(Splash);
            SplashBar->setTextVisible(false);
            SplashBar->SetMin(0);
            SplashBar->SetMax(100);
            SplashBar->SetPosition(0);
        }
        // Lenient: reading stops at the first missing or non-numeric field.
        int values[5] = {SplashStep, SplashBar->x(), SplashBar->y(), SplashBar->width(),
                         SplashBar->height()};
        for (int& v : values) {
            if (rest.isEmpty())
                break;
            bool ok = false;
            const int n = CutToken(rest, QStringLiteral("*")).toInt(&ok);
            if (!ok)
                break;
            v = n;
        }
        SplashStep = values[0];
        SplashBar->setGeometry(values[1], values[2], values[3], values[4]);
    }
    Splash->show();
    QCoreApplication::processEvents();
    // The build paints the bar without the event loop, which the window system shows only
    // once it has put the splash on screen: wait for that a little, taking no input.
    QElapsedTimer mapping;
    mapping.start();
    while (!Splash->testAttribute(Qt::WA_Mapped) && !mapping.hasExpired(SplashMapMs)) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
        if (!Splash->testAttribute(Qt::WA_Mapped))
            QThread::msleep(2);
    }
}

void TSkStract::StepSplashProgress() {
    if (!SplashBar)
        return;
    const int next = SplashBar->Position() + SplashStep;
    SplashBar->SetPosition(next > 100 ? SplashStep : next);
    // The build runs without the event loop: the bar is painted and put on screen here, a
    // few times a second, so a large window shows it moving. No events are handled: a
    // click or a timer in the middle of a build would run against a half-made window.
    if (!SplashPainted.isValid() || SplashPainted.hasExpired(SplashPaintMs)) {
        SplashBar->repaint();
        SplashPainted.start();
    }
}

void TSkStract::CloseSplash() {
    if (!Splash)
        return;
    delete Splash; // its picture and bar with it
    Splash = nullptr;
    SplashPicture = nullptr;
    SplashBar = nullptr;
}

// --- size events -------------------------------------------------------------------------

void TSkStract::FormSized(int width, int height) {
    for (const TKindModule* m : KindModules())
        if (m->WindowSized)
            for (QObject* o : Registry().KindList(m->Kind))
                m->WindowSized(o);
    if (ResizePaintHeld && FWindow) {
        ResizePaintHeld = false;
        FWindow->SkinFrame->ResumePaint();
    }
    if (ResizeCommand)
        RunCommand(QStringLiteral("resize_form*") + QString::number(width) + QStringLiteral("*") +
                   QString::number(height));
}

void TSkStract::FrameResized() {
    if (!ResizePaintHeld && FWindow) {
        ResizePaintHeld = true;
        FWindow->SkinFrame->SuspendPaint();
        // Should no size event follow, the frame paints again once the resize is handled.
        QTimer::singleShot(0, this, [this] {
            if (ResizePaintHeld && FWindow) {
                ResizePaintHeld = false;
                FWindow->SkinFrame->ResumePaint();
            }
        });
    }
    for (const TKindModule* m : KindModules())
        if (m->FrameResized)
            for (QObject* o : Registry().KindList(m->Kind))
                m->FrameResized(o);
}

void TSkStract::FrameMaximizing() {
    if (!FWindow || FWindow->MaximizedButtons.isEmpty() || FWindow->NormalButtons.isEmpty())
        return;
    ShowMaxButtons(FWindow->SkinFrame->WindowState() != TWindowState::wsMaximized);
}

void TSkStract::ShowMaxButtons(bool maximized) {
    ShowErrors = false;
    auto apply = [this](QString list, bool show) {
        while (!list.isEmpty()) {
            const QString name = CutToken(list, QStringLiteral(";"));
            if (name.isEmpty())
                continue;
            if (auto* b = qobject_cast<QWidget*>(Registry().FindOfKind(name, TKind::SpButton)))
                SkCtl(b)->SetVisible(show);
        }
    };
    apply(FWindow->MaximizedButtons, maximized);
    apply(FWindow->NormalButtons, !maximized);
    ShowErrors = true;
}

void TSkStract::ActivatePage() {
    if (!FWindow || !FWindow->Pages)
        return;
    FWindow->Pages->SetPageIndex(PageIndex);
    FWindow->SkinFrame->OnMaximize = [this] { FrameMaximizing(); };
    FWindow->OnSized = [this](int w, int h) { FormSized(w, h); };
    FWindow->OnAction = [this](const RHelpAction& a) { RunAction(a); };
    FormSized(FWindow->ClientWidth(), FWindow->ClientHeight());
    ShowMaxButtons(FWindow->SkinFrame->WindowState() == TWindowState::wsMaximized);
}

void TSkStract::ShowModalWindow(const QString& fileName) {
    // Built inside its own building, a window would build itself again without end.
    if (BeingBuilt(fileName)) {
        dialogs::ShowError(QStringLiteral("form_show. Окно ") + fileName +
                           QStringLiteral(" уже строится и внутри себя не открывается"));
        return;
    }
    // A window without a description would have nothing to close it with.
    if (!PackFileExists(fileName)) {
        TPack missing(fileName); // the not-found message, with the name as written
        return;
    }
    // A blank skinned window over this one; its engine has no owner callback.
    auto window = std::make_unique<TSkForm>(FWindow.data());
    auto engine = std::make_unique<TSkStract>(window.get(), fileName);
    engine->Build();
    window->setObjectName(engine->FormName); // the name the dialog seam knows it by
    engine->ActivatePage();
    window->ShowModal();
    engine.reset();
}

void TSkStract::SuspendImageScaling() {
    for (QObject* o : Registry().KindList(TKind::Image))
        if (auto* i = qobject_cast<TSkImage*>(o))
            i->SuspendScale();
}

void TSkStract::ResumeImageScaling() {
    for (QObject* o : Registry().KindList(TKind::Image))
        if (auto* i = qobject_cast<TSkImage*>(o))
            i->ResumeScale();
}

// --- the property pass, the dispatcher, menus and hints ----------------------------------

void TSkStract::SetProperty(QObject* control, const QString& section, const QString& type) {
    properties::Apply(*this, control, section, type);
}

void TSkStract::RunAction(const RHelpAction& action) {
    dispatch::Run(*this, action);
}

void TSkStract::OnControlClick(QObject* component) {
    dispatch::Click(*this, component);
}

void TSkStract::OnControlKey(QObject* component, int key) {
    dispatch::Key(*this, component, key);
}

void TSkStract::OnTreeExSelect(QObject* tree, bool selected) {
    if (selected)
        OnControlClick(tree);
}

void TSkStract::BuildPopMenu(TSkPopMenu* menu, const QString& section) {
    menus::BuildPopMenu(*this, menu, section);
}

void TSkStract::BuildHotKeys(const QString& section) {
    menus::BuildHotKeys(*this, section);
}

bool TSkStract::ListBoxHint(TSkListBox* box, const QPoint& viewportPos, THint& hint) {
    return ListBoxHints::ItemHint(box, viewportPos, hint);
}
