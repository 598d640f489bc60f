/*
 * Stacks plain styled widgets as pages and remembers one background colour, which reaches present
 * pages at once and later ones as they are added.
 */
#include "controls/skNotebook.h"

#include "controls/skControl.h"

TTeNotebook::TTeNotebook(QWidget* parent) : QStackedWidget(parent) {}

QWidget* TTeNotebook::AddPage(const QString& name) {
    auto* page = new QWidget;
    // count() is read before addWidget, so a nameless first page becomes "page0".
    page->setObjectName(name.isEmpty() ? QStringLiteral("page%1").arg(count()) : name);
    page->setProperty("skin", QStringLiteral("page"));
    page->setAttribute(Qt::WA_StyledBackground, true);
    addWidget(page);
    if (FColor.isValid())
        TSkControl::Of(page)->SetColor(FColor);
    return page;
}

void TTeNotebook::SetPageIndex(int i) {
    if (i >= 0 && i < count())
        setCurrentIndex(i);
}

void TTeNotebook::SetPageColor(const QColor& c) {
    FColor = c;
    for (int i = 0; i < count(); ++i)
        TSkControl::Of(widget(i))->SetColor(c);
}
