/*
 * Makes check boxes focusable and appends the lower-cased names of a semicolon list to the enable
 * list, so repeated calls add up.
 */
#include "controls/skCheckBox.h"

#include "controls/skControl.h"
#include "util/uValues.h"

TSkCheckBox::TSkCheckBox(QWidget* parent) : QCheckBox(parent) {
    TSkControl::Of(this)->SetShowHint(true);
    setFocusPolicy(Qt::StrongFocus);
}

void TSkCheckBox::SetEnableList(const QString& text) {
    if (text.isEmpty()) {
        EnableList.append(QString());
        return;
    }
    QString rest = text;
    while (!rest.isEmpty())
        EnableList.append(CutToken(rest, QStringLiteral(";")).toLower());
}
