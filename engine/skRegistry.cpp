#include "engine/skRegistry.h"

#include "util/uValues.h"

#include <QWidget>

#include <algorithm>

namespace {

bool sameText(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

TSkRegistry::~TSkRegistry() {
    DeleteAll();
}

void TSkRegistry::Reserve(qsizetype more) {
    All.reserve(All.size() + size_t(more));
    NameIndex.reserve(NameIndex.size() + more);
    MadeIndex.reserve(MadeIndex.size() + more);
}

void TSkRegistry::Add(QObject* obj, TKind kind) {
    if (HasKindList(kind))
        Lists[int(kind)].push_back(obj);
    const int at = int(All.size());
    All.push_back({obj, kind});
    NameIndex[obj->objectName().toCaseFolded()].push_back(at);
    if (const auto it = MadeIndex.constFind(obj);
        it == MadeIndex.cend() || All[size_t(it.value())].Obj != obj)
        MadeIndex.insert(obj, at); // the first place of a live object stays
    // A renamed control is found by its new name too, in its place in creation order.
    connect(obj, &QObject::objectNameChanged, this, [this, at](const QString& name) {
        std::vector<int>& list = NameIndex[name.toCaseFolded()];
        const auto it = std::lower_bound(list.begin(), list.end(), at);
        if (it == list.end() || *it != at)
            list.insert(it, at);
    });
}

void TSkRegistry::DeleteAll() {
    for (auto it = All.rbegin(); it != All.rend(); ++it)
        delete it->Obj.data();
    All.clear();
    NameIndex.clear();
    MadeIndex.clear();
    for (auto& l : Lists)
        l.clear();
}

const std::vector<int>* TSkRegistry::NamedAs(const QString& name) const {
    const auto it = NameIndex.constFind(name.toCaseFolded());
    return it == NameIndex.cend() ? nullptr : &it.value();
}

QWidget* TSkRegistry::FindWidget(const QString& name) const {
    if (const std::vector<int>* named = NamedAs(name))
        for (int at : *named)
            if (const TMade& m = All[size_t(at)];
                m.Obj && sameText(m.Obj->objectName(), name) && m.Obj->isWidgetType())
                return static_cast<QWidget*>(m.Obj.data());
    return nullptr;
}

QObject* TSkRegistry::FindControl(const QString& name) {
    if (const std::vector<int>* named = NamedAs(name))
        for (int at : *named)
            if (const TMade& m = All[size_t(at)]; m.Obj && sameText(m.Obj->objectName(), name))
                return m.Obj;
    if (OnMiss)
        OnMiss(QStringLiteral("GetControl. Не найден контрол: ") + name);
    return nullptr;
}

QObject* TSkRegistry::FindOfKind(const QString& name, TKind kind) {
    if (HasKindList(kind))
        if (const std::vector<int>* named = NamedAs(name))
            for (int at : *named)
                if (const TMade& m = All[size_t(at)];
                    m.Kind == kind && m.Obj && sameText(m.Obj->objectName(), name))
                    return m.Obj;
    if (OnMiss)
        OnMiss(QStringLiteral("GetComponent. Не найден контрол: ") + name);
    return nullptr;
}

bool TSkRegistry::ActionRuns(const QString& action, const QString& command,
                             const QString& argText) {
    QString rest = action;
    const QString name = CutToken(rest, QStringLiteral("*"));
    return sameText(name, command) && (argText.isEmpty() || rest == argText);
}

std::vector<QObject*> TSkRegistry::Controls() const {
    std::vector<QObject*> out;
    for (const TMade& m : All)
        if (m.Obj)
            out.push_back(m.Obj);
    return out;
}

std::vector<QObject*> TSkRegistry::KindList(TKind kind) const {
    std::vector<QObject*> out;
    if (HasKindList(kind))
        for (const QPointer<QObject>& o : Lists[int(kind)])
            if (o)
                out.push_back(o);
    return out;
}

TKind TSkRegistry::KindOf(const QObject* control) const {
    // The address of a deleted control may be taken by a new object: the entry must still
    // point at it.
    const auto it = MadeIndex.constFind(control);
    if (control && it != MadeIndex.cend())
        if (const TMade& m = All[size_t(it.value())]; m.Obj == control)
            return m.Kind;
    return TKind::Unknown;
}
