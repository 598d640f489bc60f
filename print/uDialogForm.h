#pragma once
// Small helpers for the print dialogs, which are laid out in code, not by description files.

class TSkForm;

// Sizes the window so that its client area (below the caption bar) is w × h.
void SetDialogClientSize(TSkForm* form, int w, int h);
// Centres the window on the screen of its owner (else the primary screen).
void CenterDialog(TSkForm* form);
// Gives the window its owner's skin, so a dialog looks like the window it serves.
void AdoptOwnerSkin(TSkForm* form);
