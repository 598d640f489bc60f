#pragma once
// The controls one window's engine made: their names, kinds and creation order, with the
// indexes that find one by name or tell an object's kind without a scan. Lookups go by
// name without regard to case and take the first match in creation order; a control
// renamed since is found by its new name in its old place.

#include "engine/skGlobal.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

class QWidget;
class TParentPanel;
class TSkButton;
class TSkComboBox;
class TSkEditBox;
class TSkFlash;
class TSkHtml;
class TSkImage;
class TSkLabel;
class TSkMedia;
class TSkPanel;
class TSkPopMenu;
class TSkProgressBar;
class TSkSpeedButton;
class TSkSplitter;
class TSkTrackBar;
class TTeScrollBox;

// The kind a typed lookup looks in; a class without one cannot be looked up by type.
template <class T> inline constexpr TKind KindOfClass = TKind::Unknown;
template <> inline constexpr TKind KindOfClass<TSkButton> = TKind::Button;
template <> inline constexpr TKind KindOfClass<TSkSpeedButton> = TKind::SpButton;
template <> inline constexpr TKind KindOfClass<TSkPanel> = TKind::Panel;
template <> inline constexpr TKind KindOfClass<TParentPanel> = TKind::ParentPanel;
template <> inline constexpr TKind KindOfClass<TSkLabel> = TKind::Label;
template <> inline constexpr TKind KindOfClass<TSkEditBox> = TKind::EditBox;
template <> inline constexpr TKind KindOfClass<TSkComboBox> = TKind::ComboBox;
template <> inline constexpr TKind KindOfClass<TSkSplitter> = TKind::Split;
template <> inline constexpr TKind KindOfClass<TSkTrackBar> = TKind::TrackBar;
template <> inline constexpr TKind KindOfClass<TSkProgressBar> = TKind::ProgressBar;
template <> inline constexpr TKind KindOfClass<TSkFlash> = TKind::Flash;
template <> inline constexpr TKind KindOfClass<TSkHtml> = TKind::Html;
template <> inline constexpr TKind KindOfClass<TSkMedia> = TKind::Media;
template <> inline constexpr TKind KindOfClass<TSkImage> = TKind::Image;
template <> inline constexpr TKind KindOfClass<TSkPopMenu> = TKind::PopMenu;
template <> inline constexpr TKind KindOfClass<TTeScrollBox> = TKind::ScrollBox;

class TSkRegistry : public QObject {
public:
    TSkRegistry() = default;
    ~TSkRegistry() override;
    TSkRegistry(const TSkRegistry&) = delete;
    TSkRegistry& operator=(const TSkRegistry&) = delete;

    // Takes `obj` in as the newest control of `kind`; the registry owns it from here.
    void Add(QObject* obj, TKind kind);
    // Deletes every control still alive, newest first, so a container never deletes what
    // the list still points at.
    void DeleteAll();
    // Room for `more` controls, before a build makes them.
    void Reserve(qsizetype more);

    // A miss goes to OnMiss with its message ("GetControl. Не найден контрол: name").
    QObject* FindControl(const QString& name);
    QObject* FindOfKind(const QString& name, TKind kind);
    template <class T> T* Find(const QString& name) {
        static_assert(KindOfClass<T> != TKind::Unknown, "no kind list holds this class");
        return qobject_cast<T*>(FindOfKind(name, KindOfClass<T>));
    }
    // The first control of T's kind whose action's first command is `command` (and, with
    // `argText` not empty, whose text after the first "*" equals it). No report on a miss.
    template <class T> T* FindByCommand(const QString& command, const QString& argText = {}) {
        for (QObject* o : KindList(KindOfClass<T>))
            if (auto* c = qobject_cast<T*>(o); c && ActionRuns(c->Action, command, argText))
                return c;
        return nullptr;
    }
    // The first widget named `name`; no report on a miss.
    QWidget* FindWidget(const QString& name) const;
    static bool ActionRuns(const QString& action, const QString& command,
                           const QString& argText = {});

    // Every control alive, in creation order; those of one kind.
    std::vector<QObject*> Controls() const;
    std::vector<QObject*> KindList(TKind kind) const;
    TKind KindOf(const QObject* control) const;

    std::function<void(const QString&)> OnMiss;

private:
    struct TMade {
        QPointer<QObject> Obj;
        TKind Kind;
    };
    // Positions in All of the objects made under `name` (any case) or renamed to it since.
    const std::vector<int>* NamedAs(const QString& name) const;

    std::vector<TMade> All;
    std::vector<QPointer<QObject>> Lists[KindListCount];
    // A window of thousands would otherwise scan every control for each command naming one.
    QHash<QString, std::vector<int>> NameIndex; // case-folded name -> positions in All
    QHash<const QObject*, int> MadeIndex;       // object -> its first position in All
};
