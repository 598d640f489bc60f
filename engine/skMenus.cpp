/*
 * Fills pop-up menus and the window's hot keys from sections of the description. A menu's keys are
 * applied before its items are made, because an item without an action of its own takes the one
 * glob_action has set. The main items come next, then the "last_" ones, and the check mark goes on
 * at the end, when the item it points at exists.
 */
#include "engine/skMenus.h"

#include "archive/uPakIniFile.h"
#include "controls/skForm.h"
#include "controls/skPopMenu.h"
#include "engine/skWindowContext.h"
#include "util/uDialogs.h"
#include "util/uErrors.h"
#include "util/uValues.h"

namespace menus {

namespace {

// One group of items: the ";"-separated captions, actions and keys under `prefix`.
void addMenuGroup(TSkWindowContext& e, TSkPopMenu* menu, const QString& section,
                  const QString& prefix, int& count) {
    TPakIniFile* ini = e.Reader();
    QString captions = ini->ReadString(section, prefix + QStringLiteral("caption"), QString());
    QString actions = ini->ReadString(section, prefix + QStringLiteral("action"), QString());
    QString shortcuts = ini->ReadString(section, prefix + QStringLiteral("key"), QString());
    // The captions decide how many items there are: captions "A;B;C" with actions "x;y" give three
    // items, the third falling back on GlobalAction, and actions beyond the last caption are
    // ignored.
    while (!captions.isEmpty()) {
        const QString caption = CutToken(captions, QStringLiteral(";"));
        QString action = CutToken(actions, QStringLiteral(";"));
        const QString shortcut = CutToken(shortcuts, QStringLiteral(";"));
        if (action.isEmpty())
            action = menu->GlobalAction;
        menu->AddItem(caption, action, shortcut);
        // Registered after the fallback above, so the key runs the same command as a click on the
        // item.
        if (!shortcut.isEmpty())
            e.Window()->AddHotKey(shortcut + QStringLiteral("*") + action);
        // The caller's MainCount or LastCount; navigation finds the place of the favourites
        // between the two groups by them.
        ++count;
    }
}

} // namespace

TSkPopMenu* MakePopMenu(TSkWindowContext& e, const QString& section) {
    auto* menu = new TSkPopMenu(e.Window());
    menu->setObjectName(section);
    // An empty or rejected section still yields the menu, named after the section but not filled.
    BuildPopMenu(e, menu, section);
    return menu;
}

void BuildPopMenu(TSkWindowContext& e, TSkPopMenu* menu, const QString& section) {
    TPakIniFile* ini = e.Reader();
    const QStringList keys = ini->ReadSection(section);
    if (keys.isEmpty())
        return;
    auto has = [&](const char* key) { return ini->ValueExists(section, QString::fromLatin1(key)); };
    // Checked before the menu is touched, so a rejected section changes nothing in it.
    if (!has("glob_action") && (!has("caption") || !has("action"))) {
        dialogs::ShowMessage(
            QStringLiteral("Для меню ") + section + QStringLiteral(" надо указать все параметры:") +
            QStringLiteral("\r\n") + QStringLiteral("Caption, Action и можно Key"));
        return;
    }
    for (const QString& k : keys) {
        const QString key = k.toLower();
        const QString value = ini->ReadString(section, k, QString());
        // The try sits inside the loop: a bad number is reported, its field keeps the earlier
        // value and the remaining keys still apply.
        try {
            if (key == QLatin1String("glob_action")) {
                menu->GlobalAction = value;
            } else if (key == QLatin1String("check")) {
                menu->CheckedIndex = StrToInt(value);
            } else if (key == QLatin1String("length")) {
                menu->CaptionLength = StrToInt(value);
            } else if (key == QLatin1String("menu_system")) {
                e.Window()->SkinFrame->SetSystemMenu(
                    ParseBool(value, false) ? menu : e.Window()->DefaultMenu);
            } else if (key == QLatin1String("favorite")) {
                if (ParseBool(value, false))
                    e.FavoriteMenus +=
                        (e.FavoriteMenus.isEmpty() ? QString() : QStringLiteral(";")) + section;
            } else if (key == QLatin1String("history_back")) {
                // The three history keys share one target while their flags add up, so with
                // several of them the last one in the section names the view or tree for the whole
                // menu.
                menu->HistoryTarget = value;
                menu->HistoryBack = true;
            } else if (key == QLatin1String("history_prev")) {
                menu->HistoryTarget = value;
                menu->HistoryForward = true;
            } else if (key == QLatin1String("history_full")) {
                menu->HistoryTarget = value;
                menu->HistoryFull = true;
            }
        } catch (const EConvertError& err) {
            dialogs::ShowError(err.text());
        }
    }
    // Every item's click, favourites and history items included, runs its command.
    if (!menu->property("skEngineBound").toBool()) {
        // Filling the same menu again must not connect it twice, or one click would run its
        // command twice.
        menu->setProperty("skEngineBound", true);
        QObject::connect(menu, &TSkPopMenu::ItemClicked, &e,
                         [&e](TSkItem* item) { e.OnControlClick(item); });
    }
    addMenuGroup(e, menu, section, QString(), menu->MainCount);
    addMenuGroup(e, menu, section, QStringLiteral("last_"), menu->LastCount);
    // -1 means no check mark. Both groups are in the menu by now, so the index can reach a last
    // item too.
    if (menu->CheckedIndex != -1) {
        if (TSkItem* item = menu->ItemAt(menu->CheckedIndex)) {
            item->setCheckable(true);
            item->setChecked(true);
        }
    }
}

void BuildHotKeys(TSkWindowContext& e, const QString& section) {
    TPakIniFile* ini = e.Reader();
    for (const QString& k : ini->ReadSection(section)) {
        if (k.toLower() == QLatin1String("type"))
            continue;
        // The value goes in as written, whereas addMenuGroup joins an item's shortcut and action
        // with "*" first.
        e.Window()->AddHotKey(ini->ReadString(section, k, QString()));
    }
}

} // namespace menus
