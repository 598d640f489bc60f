#pragma once
// Pop-up menus from pop_menu sections and hot keys from hot_key sections and menu items.

#include <QString>

class QObject;
class TSkPopMenu;
class TSkWindowContext;

namespace menus {

// Makes the pop-up menu of `section` on the engine's window and fills it.
TSkPopMenu* MakePopMenu(TSkWindowContext& engine, const QString& section);
// Fills `menu` from `section`: its keys, then its items and the last items. Without
// glob_action the section needs both caption and action, else it is reported and left out.
void BuildPopMenu(TSkWindowContext& engine, TSkPopMenu* menu, const QString& section);
// Every key of a hot_key section but type is a hot key entry of the window.
void BuildHotKeys(TSkWindowContext& engine, const QString& section);

} // namespace menus
