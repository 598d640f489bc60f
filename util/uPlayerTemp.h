#pragma once
// The player's own temporary folder: one per running player, named after its process
// ("courseplayer-<pid>-XXXXXX" in the system's temporary folder), removed when the player
// ends. A killed player cannot remove its own: the next player removes every one whose
// process is gone.

#include <QString>

// The folder (native path), made on first use; "" when none can be made.
QString PlayerTempFolder();
// Removes this player's folder (the program's end does it; later uses make a new one).
void RemovePlayerTempFolder();
// Removes the folders of players that are no longer running, and those of older players
// that did not name their process, once they have not changed for a day.
void RemoveStalePlayerTempFolders();
// Tests put the folders elsewhere; "" restores the system's temporary folder.
void SetPlayerTempBaseOverride(const QString& nativeFolder);

// Whether a process of this computer with that id is running.
bool ProcessRunning(qint64 pid);
