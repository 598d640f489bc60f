/*
 * Lets the print preview use a window built from a description file: the engine makes the
 * controls, and the preview reaches them by name or by command through IPrintDescription. The
 * adapter owns the engine, so the two live equally long. Its constructor builds first, as the
 * form's name and the page to activate come from the build, and hands over the preview's commands
 * last.
 */
#include "engine/skPrintDescription.h"

#include "controls/skComboBox.h"
#include "controls/skForm.h"
#include "controls/skLabel.h"
#include "controls/skSpeedButton.h"
#include "engine/skScrollBox.h"
#include "engine/skUseStract.h"
#include "print/uPrintDescription.h"

#include <QScrollArea>

namespace {

class TEngineDescription final : public IPrintDescription {
public:
    TEngineDescription(TSkForm& window, const QString& file, const TPrintCommands& commands)
        : Engine(std::make_unique<TSkStract>(&window, file)) {
        Engine->Build();
        if (!Engine->FormName.isEmpty())
            window.setObjectName(Engine->FormName); // the name the dialog seam knows it by
        Engine->ActivatePage();
        std::vector<TOwnerCommand> rows;
        // Each function is copied into its lambda: `commands` is a reference given for the
        // constructor, while the rows stay with the engine for later clicks.
        for (const TPrintCommand& c : commands.Rows)
            rows.push_back({c.Name, [run = c.Run](TCommandCall&) { run(); }});
        Engine->SetOwnerCommands(format::TOwner::PrintPreview, std::move(rows),
                                 [other = commands.Other](TCommandCall& c) {
                                     // A command with no row of its own goes to the preview as
                                     // text, and is dropped when the preview gave no handler.
                                     if (other)
                                         other(c.Action.Command);
                                 });
    }
    QScrollArea* ScrollBox(const QString& name) override {
        // A description may leave the control out; the caller then gets null and no error is
        // shown.
        Quiet q(*Engine);
        return Engine->Registry().Find<TTeScrollBox>(name);
    }
    TSkSpeedButton* SpeedButtonByCommand(const QString& command) override {
        return Engine->Registry().FindByCommand<TSkSpeedButton>(command);
    }
    TSkComboBox* ComboBoxByCommand(const QString& command) override {
        return Engine->Registry().FindByCommand<TSkComboBox>(command);
    }
    TSkLabel* Label(const QString& name) override {
        Quiet q(*Engine);
        return Engine->Registry().Find<TSkLabel>(name);
    }
    std::vector<TSkSpeedButton*> SpeedButtons() override {
        std::vector<TSkSpeedButton*> out;
        for (QObject* o : Engine->Registry().KindList(TKind::SpButton))
            if (auto* b = qobject_cast<TSkSpeedButton*>(o))
                out.push_back(b);
        return out;
    }

private:
    // Switches the engine's error reports off for one lookup and puts back the former setting, not
    // simply true, so nested use works.
    struct Quiet {
        explicit Quiet(TSkStract& e) : E(e), Was(e.ShowErrors) { E.ShowErrors = false; }
        ~Quiet() { E.ShowErrors = Was; }
        TSkStract& E;
        bool Was;
    };
    std::unique_ptr<TSkStract> Engine;
};

} // namespace

TPrintDescriptionMaker InstallPrintDescription() {
    return SetPrintDescriptionMaker(
        [](TSkForm& window, const QString& file, const TPrintCommands& commands) {
            return std::unique_ptr<IPrintDescription>(
                std::make_unique<TEngineDescription>(window, file, commands));
        });
}
