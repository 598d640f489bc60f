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

using TPrintActionHandler = std::function<void(const RHelpAction&)>;
// Builds `file` on `window`; commands the engine does not know go to `onAction`.
using TPrintDescriptionMaker = std::function<std::unique_ptr<IPrintDescription>(
    TSkForm& window, const QString& file, TPrintActionHandler onAction)>;

// Installs `maker` and returns the previous one.
TPrintDescriptionMaker SetPrintDescriptionMaker(TPrintDescriptionMaker maker);
// nullptr when no maker is installed.
std::unique_ptr<IPrintDescription> MakePrintDescription(TSkForm& window, const QString& file,
                                                        TPrintActionHandler onAction);
