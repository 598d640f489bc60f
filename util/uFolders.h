#pragma once
// Folders and drives in Windows form (see util/uHostFs.h): the shell's special folders,
// the Windows folder, trailing backslashes and the kind of a drive.

#include <QChar>
#include <QString>

// Shell folder identifiers understood by SpecialFolder (or'ing CSIDL_FLAG_CREATE makes
// the folder when it is missing).
constexpr int CSIDL_DESKTOP = 0x0000;
constexpr int CSIDL_PERSONAL = 0x0005;
constexpr int CSIDL_MYMUSIC = 0x000D;
constexpr int CSIDL_MYVIDEO = 0x000E;
constexpr int CSIDL_DESKTOPDIRECTORY = 0x0010;
constexpr int CSIDL_FONTS = 0x0014;
constexpr int CSIDL_APPDATA = 0x001A;
constexpr int CSIDL_LOCAL_APPDATA = 0x001C;
constexpr int CSIDL_INTERNET_CACHE = 0x0020;
constexpr int CSIDL_WINDOWS = 0x0024;
constexpr int CSIDL_MYPICTURES = 0x0027;
constexpr int CSIDL_PROFILE = 0x0028;
constexpr int CSIDL_FLAG_CREATE = 0x8000;

// The folder, Windows form, no trailing "\"; "" when there is none.
QString SpecialFolder(int csidl);
// The Windows folder with a trailing "\". Elsewhere the program's per-user data folder
// (made when missing) stands in for it: wallpapers saved there stay out of course folders.
QString WindowsDir();
QString WithTrailingBackslash(const QString& path);
QString WithoutTrailingBackslash(const QString& path);

enum TDriveKind {
    dkUnknown = -1, // no such drive or a type outside the five below; never a CD-ROM
    dkFixed = 0,
    dkCdRom = 1,
    dkRemovable = 2,
    dkNetwork = 3,
    dkRamDisk = 4,
};
// The kind of the drive whose root is "<letter>:\" (on POSIX every letter is "/").
int DriveKind(QChar letter);
// The kind of the drive the program runs from (on POSIX: the file system holding it).
int ProgramDriveKind();
