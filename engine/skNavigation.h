#pragma once
// What a window's engine adds to the histories its html views and trees keep: history
// menus that list them, the favourites shown in every favourite menu and kept in the
// user's settings, and the window's saved position. Window-free parts are
// engine/skFavorites and engine/skHistoryMenu.
//
// The settings live under the form's reg_dat key (TSettings, util/uSettings.h), so two
// courses with different reg_dat never see each other's favourites. Build loads the
// favourites and, with save_pos, puts the window back where it was; the engine's
// destructor saves both.

#include "engine/skFavorites.h"
#include "engine/skWindowContext.h"

#include <QSet>
#include <QString>

class TSkPopMenu;
class TSkWindowContext;

namespace navigation {

// With no reg_dat: "WriteReg. Укажите путь в реестре (reg_dat для form)", nothing else.
void WriteRegValue(TSkWindowContext& e, const QString& name, const QString& text);
QString ReadRegValue(TSkWindowContext& e, const QString& name);

void SavePosition(TSkWindowContext& e);
// Applies a stored position, kept inside the work area of the screen it falls on.
void RestorePosition(TSkWindowContext& e);

void LoadFavorites(TSkWindowContext& e);
void SaveFavorites(TSkWindowContext& e, bool release);
void AddFavorite(TSkWindowContext& e, const QString& entry);
void DeleteFavorite(TSkWindowContext& e, const QString& text);
// Refills a history menu from its html view or tree; false when it is no history menu.
bool FillHistoryMenu(TSkWindowContext& e, TSkPopMenu* menu);

// The end of Build and the start of the engine's destructor.
void Built(TSkWindowContext& e);
void Closing(TSkWindowContext& e);

} // namespace navigation
