#include "controls/skAccessible.h"

#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTextEdit>
#include <QVariant>

namespace {

// The name this code gave a widget last, so a name set elsewhere is never overwritten.
constexpr char kGivenName[] = "skAccessibleName";
constexpr char kCommandName[] = "skCommandName";

const QHash<QString, QString>& CommandNames() {
    static const QHash<QString, QString> names = [] {
        QHash<QString, QString> n;
        auto add = [&n](std::initializer_list<const char*> commands, const char* name) {
            for (const char* c : commands)
                n.insert(QLatin1String(c), QString::fromUtf8(name));
        };
        add({"form_close"}, "Закрыть");
        add({"form_mini"}, "Свернуть");
        add({"form_maxi"}, "Развернуть");
        add({"menu_show"}, "Меню");
        add({"print", "html_print", "img_print", "grid_print"}, "Печать");
        add({"html_preview"}, "Предварительный просмотр");
        add({"html_save_pdf"}, "Сохранить в PDF");
        add({"html_back", "tree_back"}, "Назад");
        add({"html_forward", "tree_forward"}, "Вперёд");
        add({"html_go_top"}, "В начало страницы");
        add({"html_copy"}, "Копировать");
        add({"html_sel_all"}, "Выделить всё");
        add({"html_go_history", "tree_go_history"}, "Недавние страницы");
        add({"html_load", "tree_go", "treeex_go"}, "Открыть страницу");
        add({"tree_next", "treeex_next"}, "Следующий раздел");
        add({"tree_prev", "treeex_prev"}, "Предыдущий раздел");
        add({"tree_expand"}, "Раскрыть разделы");
        add({"tree_collapse"}, "Свернуть разделы");
        add({"tree_add_favorite", "treeex_add_favorite"}, "Добавить в избранное");
        add({"tree_del_favorite", "menu_del_favore"}, "Удалить из избранного");
        add({"treeex_check_all"}, "Отметить все разделы");
        add({"treeex_un_check_all"}, "Снять все отметки");
        add({"panel_show_or_hide", "parpanel_show_or_hide", "split_show_or_hide",
             "tree_show_or_hide", "treeex_show_or_hide", "spbutton_show_or_hide",
             "button_show_or_hide"},
            "Показать или скрыть панель");
        add({"form_show"}, "Открыть окно");
        add({"media_play", "media_load"}, "Воспроизвести");
        add({"media_pause"}, "Пауза");
        add({"media_stop", "flash_stop"}, "Остановить");
        add({"swf"}, "Показать ролик");
        add({"play"}, "Прослушать");
        add({"read"}, "Читать");
        add({"help", "help_id"}, "Справка");
        add({"img_wallpaper"}, "Сделать обоями рабочего стола");
        add({"run"}, "Запустить");
        add({"show_main"}, "Вернуться");
        add({"go_examen", "test_rep"}, "Начать тестирование");
        add({"test_examen"}, "Проверить");
        add({"act_instruction", "test_go", "show_test"}, "Инструкция к тесту");
        add({"go_diary"}, "Журнал");
        add({"clear_diary"}, "Очистить журнал");
        add({"more_time"}, "Добавить время");
        return n;
    }();
    return names;
}

// Widgets whose text is what the learner typed or chose, not what they are.
bool IsField(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSlider*>(w) ||
           qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QProgressBar*>(w);
}

// The text of the label just above `w` or just left of it, among its siblings.
QString LabelBeside(const QWidget* w) {
    const QWidget* parent = w->parentWidget();
    if (!parent)
        return {};
    const QRect r = w->geometry();
    const QLabel* best = nullptr;
    int bestDistance = 0;
    for (const QObject* o : parent->children()) {
        const auto* label = qobject_cast<const QLabel*>(o);
        if (!label || !label->isVisibleTo(parent) || !HasLetter(label->text()))
            continue;
        const QRect l = label->geometry();
        int distance = -1;
        if (l.bottom() <= r.top() + 2 && l.right() > r.left() && l.left() < r.right())
            distance = r.top() - l.bottom();
        else if (l.right() <= r.left() + 2 && l.bottom() > r.top() && l.top() < r.bottom())
            distance = r.left() - l.right();
        if (distance < 0 || distance > 32)
            continue;
        if (!best || distance < bestDistance) {
            best = label;
            bestDistance = distance;
        }
    }
    return best ? best->text() : QString();
}

// The window class, handed in by whoever installs the factory: this unit stands below it.
const QMetaObject* WindowClass = nullptr;

// Every object a reader asks about comes here, the web engine's own among them: only Qt's
// cast looks at it before it is known to be a skinned window (a member call on a class whose
// type the program cannot see is what the sanitizers flag).
QAccessibleInterface* SkinnedWindowFactory(const QString&, QObject* object) {
    if (!WindowClass || !object || !WindowClass->cast(object))
        return nullptr;
    auto* form = static_cast<QWidget*>(object);
    if (!form->isWindow())
        return nullptr;
    return new QAccessibleWidget(form, QAccessible::Window);
}

} // namespace

bool HasLetter(const QString& s) {
    for (const QChar c : s)
        if (c.isLetter())
            return true;
    return false;
}

QString CommandSpokenName(const QString& action) {
    for (const QString& command : action.split(QStringLiteral("//"), Qt::SkipEmptyParts)) {
        const QString name = command.section(QLatin1Char('*'), 0, 0).trimmed().toLower();
        const auto it = CommandNames().constFind(name);
        if (it != CommandNames().cend())
            return *it;
    }
    return {};
}

void KeepSpokenCommand(QWidget* w, const QString& action) {
    if (w)
        w->setProperty(kCommandName, CommandSpokenName(action));
}

void NameForReaders(QWidget* w, const QString* caption, const QString& hint) {
    if (!w)
        return;
    const QString given = w->property(kGivenName).toString();
    if (!w->accessibleName().isEmpty() && w->accessibleName() != given)
        return; // named by its maker
    const bool field = IsField(w);
    QString name;
    if (field || !caption || !HasLetter(*caption)) {
        // A field is what its label says; the command says what choosing in it does.
        if (HasLetter(hint))
            name = hint;
        else if (field && HasLetter(LabelBeside(w)))
            name = LabelBeside(w);
        else
            name = w->property(kCommandName).toString();
    }
    // An empty name lets the widget's own text be read, as it changes.
    w->setProperty(kGivenName, name);
    if (w->accessibleName() != name)
        w->setAccessibleName(name);
    const QString description = hint != name ? hint : QString();
    if (w->accessibleDescription() != description)
        w->setAccessibleDescription(description);
}

namespace {
bool FactoryInstalled = false;
} // namespace

bool InstallSkinnedAccessibility(const QMetaObject* windowClass) {
    if (FactoryInstalled)
        return false;
    FactoryInstalled = true;
    WindowClass = windowClass;
    QAccessible::installFactory(SkinnedWindowFactory);
    return true;
}

void RemoveSkinnedAccessibility() {
    if (!FactoryInstalled)
        return;
    FactoryInstalled = false;
    QAccessible::removeFactory(SkinnedWindowFactory);
}
