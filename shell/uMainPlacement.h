#pragma once
// The main window's size and place between starts, per course, for courses whose window
// section does not decide it itself with save_pos (a course that says save_pos keeps its
// own registry value, and one that says save_pos=0 opens where it is built).

class TSkStract;

// True when the player keeps the placement: the course's window section has no save_pos.
bool PlayerKeepsPlacement(const TSkStract& engine);
// Puts the engine's window where it was when this course last closed, inside the area of
// the screen it was on (nearest screen when that one is gone); nothing when never saved.
void RestoreMainPlacement(TSkStract& engine);
void SaveMainPlacement(TSkStract& engine);
