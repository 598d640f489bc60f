#pragma once
// One form control of a shown page, as the html view reads it from the page's DOM (in
// document order) and as the tutor checks it; the view puts fill states back.

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

struct TFormControl {
    enum class Kind { Radio, CheckBox, Select, Text, Other };
    Kind kind = Kind::Other;
    QString Type;         // as the page has it: the input's type, "select" or "textarea"
    QString Id;           // the id attribute
    QString Name;         // the name attribute
    bool Checked = false; // radio buttons and check boxes
    // select: value of the selected option; text field: same as Text; others: the value
    // attribute as written
    QString Value;
    // select: text of the selected option; others: what the field holds
    QString Text;
    QStringList Options; // select: the option texts
    QList<int> Selected; // select: the selected option indexes
    // Attributes by name, "" when absent.
    QString Need;
    QString Separ;
    QString TestType;

    static Kind KindOf(const QString& type) {
        if (type == u"radio")
            return Kind::Radio;
        if (type == u"checkbox")
            return Kind::CheckBox;
        if (type == u"select")
            return Kind::Select;
        if (type == u"text" || type == u"textarea" || type == u"password" || type == u"search")
            return Kind::Text;
        return Kind::Other;
    }
};
using TFormControls = std::vector<TFormControl>;

// A state to put into one control, addressed by its position in the list that was read
// (and its id, for checking).
struct TControlFill {
    int Index = -1;
    QString Id;
    TFormControl::Kind kind = TFormControl::Kind::Other;
    bool Checked = false; // radio buttons
    QString Text;         // text fields: the text; selects: the option text to select
};
