// Pop-up menus from pop_menu sections, hot keys from hot_key sections and menu items,
// and the hint of list-box items too wide for their box.
#include "archive/uPakIniFile.h"
#include "controls/skForm.h"
#include "controls/skListBox.h"
#include "controls/skPopMenu.h"
#include "engine/skHints.h"
#include "engine/skUseStract.h"
#include "util/uDialogs.h"
#include "util/uErrors.h"
#include "util/uValues.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPointer>
#include <QToolTip>
#include <vector>

void TSkStract::BuildPopMenu(TSkPopMenu* menu, const QString& section) {
    const QStringList keys = Ini->ReadSection(section);
    if (keys.isEmpty())
        return;
    auto has = [&](const char* key) { return Ini->ValueExists(section, QString::fromLatin1(key)); };
    if (!has("glob_action") && (!has("caption") || !has("action"))) {
        dialogs::ShowMessage(
            QStringLiteral("Для меню ") + section + QStringLiteral(" надо указать все параметры:") +
            QStringLiteral("\r\n") + QStringLiteral("Caption, Action и можно Key"));
        return;
    }
    for (const QString& k : keys) {
        const QString key = k.toLower();
        const QString value = Ini->ReadString(section, k, QString());
        try {
            if (key == QLatin1String("glob_action")) {
                menu->GlobalAction = value;
            } else if (key == QLatin1String("check")) {
                menu->CheckedIndex = StrToInt(value);
            } else if (key == QLatin1String("length")) {
                menu->CaptionLength = StrToInt(value);
            } else if (key == QLatin1String("menu_system")) {
                FWindow->SkinFrame->SetSystemMenu(ParseBool(value, false) ? menu
                                                                          : FWindow->DefaultMenu);
            } else if (key == QLatin1String("favorite")) {
                if (ParseBool(value, false))
                    FavoriteMenus +=
                        (FavoriteMenus.isEmpty() ? QString() : QStringLiteral(";")) + section;
            } else if (key == QLatin1String("history_back")) {
                menu->HistoryTarget = value;
                menu->HistoryBack = true;
            } else if (key == QLatin1String("history_prev")) {
                menu->HistoryTarget = value;
                menu->HistoryForward = true;
            } else if (key == QLatin1String("history_full")) {
                menu->HistoryTarget = value;
                menu->HistoryFull = true;
            }
        } catch (const EConvertError& e) {
            dialogs::ShowError(e.text());
        }
    }
    // Every item's click, favourites and history items included, runs its command.
    if (!menu->property("skEngineBound").toBool()) {
        menu->setProperty("skEngineBound", true);
        connect(menu, &TSkPopMenu::ItemClicked, this,
                [this](TSkItem* item) { OnControlClick(item); });
    }
    AddMenuGroup(menu, section, QString(), menu->MainCount);
    AddMenuGroup(menu, section, QStringLiteral("last_"), menu->LastCount);
    if (menu->CheckedIndex != -1) {
        if (TSkItem* item = menu->ItemAt(menu->CheckedIndex)) {
            item->setCheckable(true);
            item->setChecked(true);
        }
    }
}

void TSkStract::AddMenuGroup(TSkPopMenu* menu, const QString& section, const QString& prefix,
                             int& count) {
    QString captions = Ini->ReadString(section, prefix + QStringLiteral("caption"), QString());
    QString actions = Ini->ReadString(section, prefix + QStringLiteral("action"), QString());
    QString shortcuts = Ini->ReadString(section, prefix + QStringLiteral("key"), QString());
    while (!captions.isEmpty()) {
        const QString caption = CutToken(captions, QStringLiteral(";"));
        QString action = CutToken(actions, QStringLiteral(";"));
        const QString shortcut = CutToken(shortcuts, QStringLiteral(";"));
        if (action.isEmpty())
            action = menu->GlobalAction;
        menu->AddItem(caption, action, shortcut);
        if (!shortcut.isEmpty())
            FWindow->AddHotKey(shortcut + QStringLiteral("*") + action);
        ++count;
    }
}

void TSkStract::BuildHotKeys(const QString& section) {
    for (const QString& k : Ini->ReadSection(section)) {
        if (k.toLower() == QLatin1String("type"))
            continue;
        FWindow->AddHotKey(Ini->ReadString(section, k, QString()));
    }
}

bool TSkStract::ListBoxHint(TSkListBox* box, const QPoint& viewportPos, THint& hint) {
    QListWidgetItem* item = box->itemAt(viewportPos);
    if (!item)
        return false;
    const QString text = item->text();
    const int width = QFontMetrics(QApplication::font()).horizontalAdvance(text);
    if (width <= box->width() - 25)
        return false;
    const int row = box->row(item);
    QListWidgetItem* top = box->itemAt(QPoint(1, 1)); // the first visible item
    const int first = top ? box->row(top) : row;
    const int itemHeight = box->visualItemRect(item).height();
    QRect r = box->viewport()->rect();
    r.setTop(r.top() + (row - first) * itemHeight);
    r.setHeight(itemHeight);
    hint.Text = text;
    hint.Rect = r;
    hint.ScreenPos = box->viewport()->mapToGlobal(r.topLeft()) + QPoint(-2, -1);
    return true;
}

namespace {

class THintFilter : public QObject {
public:
    using QObject::QObject;
    // The engines that built, oldest first: a dialog's engine going away leaves the hints
    // to the one that built before it.
    std::vector<QPointer<TSkStract>> Engines;
    void Forget(TSkStract* engine) {
        std::erase_if(Engines,
                      [engine](const QPointer<TSkStract>& p) { return !p || p == engine; });
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::ToolTip)
            return false;
        Forget(nullptr);
        if (Engines.empty())
            return false;
        auto* viewport = qobject_cast<QWidget*>(o);
        auto* box = viewport ? qobject_cast<TSkListBox*>(viewport->parentWidget()) : nullptr;
        if (!box || box->viewport() != viewport)
            return false;
        TSkStract::THint hint;
        if (!TSkStract::ListBoxHint(box, static_cast<QHelpEvent*>(e)->pos(), hint))
            return false;
        QToolTip::showText(hint.ScreenPos, hint.Text, viewport, hint.Rect);
        return true;
    }
};

THintFilter* filter() {
    static QPointer<THintFilter> f;
    if (!f && qApp) {
        f = new THintFilter(qApp);
        qApp->installEventFilter(f);
    }
    return f;
}

} // namespace

namespace ListBoxHints {
void Bind(TSkStract* engine) {
    if (THintFilter* f = filter()) {
        f->Forget(engine);
        f->Engines.emplace_back(engine);
    }
}
void Release(TSkStract* engine) {
    if (THintFilter* f = filter())
        f->Forget(engine);
}
} // namespace ListBoxHints
