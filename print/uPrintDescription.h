#pragma once
// The preview window's controls come from a description file, and only the engine (a
// layer above this one) builds description files. The engine installs a maker here
// (engine/skPrintDescription.h); the preview asks it for the built window's controls.

#include "controls/skAction.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QScrollArea;
class TSkComboBox;
class TSkForm;
class TSkLabel;
class TSkSpeedButton;

// One built description: owns its controls, which go when it goes.
class IPrintDescription {
public:
    virtual ~IPrintDescription() = default;
    // The lookups the preview needs; each answers nullptr on a miss, with no report.
    virtual QScrollArea* ScrollBox(const QString& name) = 0;
    virtual TSkSpeedButton* SpeedButtonByCommand(const QString& command) = 0;
    virtual TSkComboBox* ComboBoxByCommand(const QString& command) = 0;
    virtual TSkLabel* Label(const QString& name) = 0;
    virtual std::vector<TSkSpeedButton*> SpeedButtons() = 0;
};

// The preview's own commands, each a row by the name the format table gives it; a command
// that is none of them reaches Other with the rest of its string. Only the first command of
// an action that is the preview's runs.
struct TPrintCommand {
    const char* Name; // lower case
    std::function<void()> Run;
};
struct TPrintCommands {
    std::vector<TPrintCommand> Rows;
    std::function<void(const QString& text)> Other;
};
// Builds `file` on `window` and registers the preview's commands with the window.
using TPrintDescriptionMaker = std::function<std::unique_ptr<IPrintDescription>(
    TSkForm& window, const QString& file, const TPrintCommands& commands)>;

// Installs `maker` and returns the previous one.
TPrintDescriptionMaker SetPrintDescriptionMaker(TPrintDescriptionMaker maker);
// nullptr when no maker is installed.
std::unique_ptr<IPrintDescription> MakePrintDescription(TSkForm& window, const QString& file,
                                                        const TPrintCommands& commands);
