#pragma once
// What the tutor needs to know about one form control of a shown test page. The html view
// reads these from the page's DOM, in document order, and puts fill states back.

#include <QString>

struct TFormControl {
    enum class Kind { Radio, CheckBox, Select, Text, Other };
    Kind kind = Kind::Other;
    QString Id;           // the id attribute
    QString Name;         // the name attribute
    bool Checked = false; // radio buttons and check boxes
    QString Value;        // select: value of the selected option; text field: same as Text
    QString Text;         // select: text of the selected option; text field: its text
    // Attributes by name, "" when absent.
    QString Need;
    QString Separ;
    QString TestType;
};

// A state to put into one control, addressed by its position in the list that was read
// (and its id, for checking).
struct TControlFill {
    int Index = -1;
    QString Id;
    TFormControl::Kind kind = TFormControl::Kind::Other;
    bool Checked = false; // radio buttons
    QString Text;         // text fields: the text; selects: the option text to select
};
