#pragma once
// The form controls of a page as the view reads and fills them (test pages).

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

struct RFormControl {
    QString Kind; // "radio", "checkbox", "text", "password", "hidden", ..., "select", "textarea"
    QString Id;
    QString Name;
    QString Value;        // the value attribute as written
    bool Checked = false; // radio buttons and check boxes
    QList<int> Selected;  // selected option indexes of a select
    QStringList Options;  // option texts of a select
    QStringList OptionValues;
    QString Text; // what a text field or text area holds
    // Attributes the test pages use, "" when absent.
    QString Need;
    QString Separ;
    QString TestType;
    QMap<QString, QString> Attributes; // every attribute, names in lower case
};
using TFormControls = QList<RFormControl>;
