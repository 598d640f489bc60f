/*
 * Ties a window to what is stored under its reg_dat path: favourites and the saved position, and
 * refills history menus from their html view or tree. Built hooks up the history menus, loads the
 * favourites through AddFavorite and may restore the position; Closing writes both back. The
 * favourites live in e.Navigation, which AddFavorite creates when first needed and SaveFavorites
 * can release. In a menu they lie between the first MainCount and the last LastCount items, and
 * inserting, replacing and trimming all rely on that layout.
 */
#include "engine/skNavigation.h"

#include "controls/skForm.h"
#include "controls/skPopMenu.h"
#include "controls/skTree.h"
#include "engine/skHistoryMenu.h"
#include "engine/skWindowContext.h"
#include "html/skHTML.h"
#include "util/uSettings.h"
#include "util/uValues.h"

#include <QGuiApplication>
#include <QScreen>

namespace navigation {

namespace {

const QString NoRegistryPath = QStringLiteral("Укажите путь в реестре (reg_dat для form)");

// Part of the settings name of the position, so saving and restoring must see the same name, or
// the stored position is not found.
QString windowName(TSkWindowContext& e) {
    TSkForm* w = e.Window();
    return w && !w->objectName().isEmpty() ? w->objectName() : e.FormName;
}

QStringList favoriteMenuNames(const TSkWindowContext& e) {
    QStringList names;
    // A copy, since CutToken takes the names off the string it is given.
    QString rest = e.FavoriteMenus;
    while (!rest.isEmpty()) {
        const QString n = CutToken(rest, QStringLiteral(";"));
        if (!n.isEmpty())
            names << n;
    }
    return names;
}

// Restores the engine's ShowErrors on the way out.
struct TQuiet {
    TSkWindowContext& E;
    bool Was;
    explicit TQuiet(TSkWindowContext& e) : E(e), Was(e.ShowErrors) { e.ShowErrors = false; }
    ~TQuiet() { E.ShowErrors = Was; }
};

// Puts one favourite into one menu; false: no further menu is handled.
bool addToMenu(TSkWindowContext& e, TSkPopMenu* menu, const QString& name, const QString& entry) {
    if (menu->GlobalAction.isEmpty()) {
        // Reported once per menu while Navigation lives; otherwise loading ten favourites would
        // give ten identical errors.
        if (!e.Navigation->ReportedMenus.contains(name)) {
            e.Navigation->ReportedMenus.insert(name);
            e.ReportError(name +
                          QStringLiteral(".AddFavorite. Пропишите в меню glob_action для работы "
                                         "избранного"));
        }
        return false;
    }
    const QString caption = favorites::EntryCaption(entry);
    const QString value = favorites::EntryValue(entry);
    QString command;
    // With "nil" as glob_action the favourite's value is itself the command; otherwise the value
    // is put into glob_action.
    if (menu->GlobalAction.compare(QLatin1String("nil"), Qt::CaseInsensitive) != 0) {
        command = InsertArg(menu->GlobalAction, value, true);
        // Only a favourite gives way: the menu's own items stay.
        for (int i = menu->MainCount; i < menu->ItemCount() - menu->LastCount; ++i) {
            // With 3 main items, 2 last items and 9 in all, i runs from 3 to 6. The loop ends at
            // the first hit, as deleting shifts the indexes behind it.
            TSkItem* item = menu->ItemAt(i);
            if (!item->FavoriteKey.isEmpty() &&
                item->Action.compare(command, Qt::CaseInsensitive) == 0) {
                menu->DeleteItem(i);
                break;
            }
        }
    } else {
        if (menu->FindItemByAction(value))
            return false;
        command = value;
    }
    // New favourites go in right behind the main items, so the oldest one stands just before the
    // last items.
    TSkItem* item = menu->InsertItem(menu->MainCount, caption, QString(), command);
    // DeleteFavorite works out its key by the same rule, the value or else the whole entry; the
    // two must stay alike or the item would not be found.
    item->FavoriteKey = value.isEmpty() ? entry : value;
    // One call adds one item, so removing one is enough to keep the limit. With 12 items, 2 of
    // them last items, index 9 goes: the favourite that has been there longest.
    if (menu->ItemCount() > menu->MainCount + menu->LastCount + favorites::MaxCount)
        menu->DeleteItem(menu->ItemCount() - menu->LastCount - 1);
    return true;
}

} // namespace

void WriteRegValue(TSkWindowContext& e, const QString& name, const QString& text) {
    if (e.RegistryPath.isEmpty()) {
        e.ReportError(QStringLiteral("WriteReg. ") + NoRegistryPath);
        return;
    }
    TSettings settings;
    settings.WriteString(e.RegistryPath, name, text);
}

QString ReadRegValue(TSkWindowContext& e, const QString& name) {
    if (e.RegistryPath.isEmpty()) {
        e.ReportError(QStringLiteral("WriteReg. ") + NoRegistryPath);
        return {};
    }
    TSettings settings;
    return settings.ReadString(e.RegistryPath, name);
}

void SavePosition(TSkWindowContext& e) {
    TSkForm* w = e.Window();
    if (!w)
        return;
    favorites::TSavedPosition p;
    // The bounds are stored apart from the maximized flag, so that a window restored as maximized
    // also gets a normal size to return to.
    p.Bounds = w->NormalBounds();
    p.Maximized = w->SkinFrame && w->SkinFrame->WindowState() == TWindowState::wsMaximized;
    WriteRegValue(e, QStringLiteral("pos_") + windowName(e), favorites::PositionText(p));
}

void RestorePosition(TSkWindowContext& e) {
    TSkForm* w = e.Window();
    if (!w)
        return;
    favorites::TSavedPosition p;
    // Without a stored position that can be parsed the window stays where the description put it.
    if (!favorites::ParsePosition(ReadRegValue(e, QStringLiteral("pos_") + windowName(e)), p))
        return;
    // The screen the window was on, else the one nearest its centre, else the primary one.
    QScreen* screen = QGuiApplication::screenAt(p.Bounds.center());
    // screenAt gives null when the centre lies on no screen, for instance after a monitor was
    // unplugged; the window then goes to the primary one.
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    w->setGeometry(favorites::FitIntoArea(p.Bounds, area));
    w->FitToScreen(); // also where its minimum size is larger than the area
    // Comes after the geometry is set, so the saved bounds are in place before the window is
    // maximized.
    if (p.Maximized && w->SkinFrame)
        w->SkinFrame->Maximize();
}

void LoadFavorites(TSkWindowContext& e) {
    if (e.FavoriteMenus.isEmpty())
        return;
    if (e.RegistryPath.isEmpty()) {
        e.ReportError(QStringLiteral("ReadFavorite. ") + NoRegistryPath);
        return;
    }
    const TSettings settings;
    // Each entry is inserted ahead of the favourites already there, so the last one read ends up
    // first in the menus.
    for (const QString& entry : favorites::ReadStored(settings, e.RegistryPath))
        AddFavorite(e, entry);
}

void SaveFavorites(TSkWindowContext& e, bool release) {
    // No state means that no favourite was taken up, and the stored list is left untouched. A list
    // that was emptied still has its state and is written, so deletions last.
    if (!e.Navigation)
        return;
    if (e.RegistryPath.isEmpty()) {
        // One report for the whole list, not one per entry.
        if (e.Navigation->Favorites.Count() > 0)
            e.ReportError(QStringLiteral("WriteReg. ") + NoRegistryPath);
    } else {
        TSettings settings;
        favorites::WriteStored(settings, e.RegistryPath, e.Navigation->Favorites.Entries());
    }
    if (release)
        e.Navigation.reset();
}

void AddFavorite(TSkWindowContext& e, const QString& entry) {
    if (e.FavoriteMenus.isEmpty()) {
        e.ReportError(
            QStringLiteral("AddFavorite. Укажите меню которое хранит избранное (favorite)"));
        return;
    }
    if (!e.Navigation)
        e.Navigation = std::make_unique<TNavigationState>();
    // What the list does not take is kept out of the menus as well, so they do not show an entry
    // that would not be saved.
    if (!e.Navigation->Favorites.Add(entry))
        return;
    for (const QString& name : favoriteMenuNames(e)) {
        TSkPopMenu* menu = e.Registry().Find<TSkPopMenu>(name);
        if (menu && !addToMenu(e, menu, name, entry))
            break;
    }
}

void DeleteFavorite(TSkWindowContext& e, const QString& text) {
    if (!e.Navigation)
        return;
    QString removed;
    if (e.Navigation->Favorites.Remove(text, &removed) < 0)
        return;
    // Derived from the stored entry that Remove hands back, not from `text`, because the items'
    // FavoriteKey was made from the full entry.
    const QString value = favorites::EntryValue(removed);
    const QString key = value.isEmpty() ? removed : value;
    // A name in FavoriteMenus may have no menu behind it; such a name is passed over without an
    // error.
    const TQuiet quiet(e);
    for (const QString& name : favoriteMenuNames(e))
        if (TSkPopMenu* menu = e.Registry().Find<TSkPopMenu>(name))
            menu->DeleteItemByKey(key);
}

bool FillHistoryMenu(TSkWindowContext& e, TSkPopMenu* menu) {
    if (!menu->HistoryBack && !menu->HistoryForward && !menu->HistoryFull)
        return false;
    // Done even when the target is not found below: the menu is then empty and the result still
    // true, since it only says that this is a history menu.
    menu->ClearItems();
    historymenu::TLists lists;
    lists.Back = menu->HistoryBack;
    lists.Prev = menu->HistoryForward;
    lists.Full = menu->HistoryFull;
    TSkHtml* html = nullptr;
    TSkTree* tree = nullptr;
    {
        // The target's kind is not known beforehand, so a tree's name has to miss once as an html
        // view; ShowErrors is off for that.
        const TQuiet quiet(e);
        html = qobject_cast<TSkHtml*>(e.Registry().FindOfKind(menu->HistoryTarget, TKind::Html));
        if (!html)
            tree =
                qobject_cast<TSkTree*>(e.Registry().FindOfKind(menu->HistoryTarget, TKind::Tree));
    }
    std::vector<historymenu::TLine> lines;
    if (html) {
        const THtmlHistory& h = html->Viewer()->History();
        std::vector<historymenu::TEntry> entries;
        for (int i = 0; i < h.Count(); ++i) {
            const RHistoryEntry& item = h.Item(i);
            historymenu::TEntry entry;
            // A page without a title shows its file name rather than an empty line.
            entry.Caption = item.Title.isEmpty() ? item.Name.section(u'\\', -1) : item.Title;
            entry.Page = item.Name;
            entries.push_back(entry);
        }
        lines = historymenu::HtmlLines(lists, html->objectName(), h.Index(), entries,
                                       menu->GlobalAction);
    } else if (tree) {
        std::vector<historymenu::TEntry> entries;
        for (int i = 0; i < tree->History.Count(); ++i) {
            historymenu::TEntry entry;
            entry.Caption = tree->History.Caption(i);
            QTreeWidgetItem* node = tree->HistoryNode(i);
            // An entry whose node is gone is still added, so that indexes in `entries` stay equal
            // to the tree's positions; TreeLines does the skipping.
            entry.Alive = node != nullptr;
            entry.Selected = node && node == tree->Selected();
            entries.push_back(entry);
        }
        lines = historymenu::TreeLines(lists, tree->objectName(), tree->History.Pos, entries);
    }
    for (const historymenu::TLine& line : lines) {
        TSkItem* item = menu->AddItem(line.Caption, line.Command);
        if (line.Checked) {
            item->setCheckable(true);
            item->setChecked(true);
        }
    }
    return true;
}

void Built(TSkWindowContext& e) {
    // A history menu opened another way (a button's drop-down, a view's context menu) is
    // refilled as menu_show refills it.
    for (QObject* o : e.Registry().KindList(TKind::PopMenu)) {
        auto* menu = qobject_cast<TSkPopMenu*>(o);
        // The engine is the connection's context object, so the connection ends with it and the
        // lambda cannot run on a destroyed engine.
        if (menu && (menu->HistoryBack || menu->HistoryForward || menu->HistoryFull))
            QObject::connect(menu, &QMenu::aboutToShow, &e,
                             [&e, menu] { FillHistoryMenu(e, menu); });
    }
    LoadFavorites(e);
    if (e.SavePosition)
        RestorePosition(e);
}

void Closing(TSkWindowContext& e) {
    if (e.SavePosition)
        SavePosition(e);
    // Also releases the favourites, so a later save finds no state and writes nothing.
    SaveFavorites(e, true);
}

} // namespace navigation
