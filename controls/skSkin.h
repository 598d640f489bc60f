#pragma once
// Skins: style sheets read through the virtual file access.
//
// A skin file is a Qt style sheet (Windows-1251 or UTF-8 with BOM, like every course text
// file). A skin object is a selector on the widget property `skin`, e.g.
// `QFrame[skin="Panel1"] { ... }`. `url(...)` inside a skin names a virtual path relative
// to the skin file's folder; loading copies each such file out of the archive into a
// process-wide temporary folder and rewrites the url to it (Qt's style sheet engine reads
// image files only from the disk or resources). docs/skins.md describes the format.
//
// The built-in default skin (DefaultSkinSheet) is applied to every skinned window; a
// window's skin file and control skin links are applied on top of it, so they only need
// to give what they change.

#include <QObject>
#include <QPointer>
#include <QString>
#include <vector>

class QWidget;

// A theme link: one skin file, loaded on first use. A file that does not exist or cannot
// be read leaves the link empty (the default skin shows).
class TTeThemeLink : public QObject {
    Q_OBJECT
public:
    explicit TTeThemeLink(QObject* owner = nullptr);
    QString ThemeFile() const { return FThemeFile; }
    void SetThemeFile(const QString& path);
    // The style sheet of the file, urls resolved; "" when it could not be loaded.
    QString StyleSheet();
    bool Loaded();

private:
    QString FThemeFile;
    QString Sheet;
    bool Tried = false;
    bool Ok = false;
};

// Reads a skin file through the virtual file access and resolves its urls; false (and ""
// in `sheet`) when the file is missing or is not a style sheet Qt accepts.
bool LoadSkinSheet(const QString& path, QString& sheet);
// `sheet` with every length beyond `limit` (px, pt or no unit; em and ex beyond limit / 16)
// clamped to it, sign kept: a skin of a window a million pixels wide would ask for more
// memory than any machine has. Comments, strings, urls, colours and numbers inside names
// are left alone. The loader takes the desktop's larger side (SkinLengthLimit).
QString ClampSheetLengths(const QString& sheet, int limit);
int SkinLengthLimit();
// Rewrites every url(...) of `sheet` to a disk copy of the virtual file it names, relative
// to `baseFolder` (Windows form, with trailing "\"); urls of missing files are left alone.
QString ResolveSkinUrls(const QString& sheet, const QString& baseFolder);
// The built-in default skin.
QString DefaultSkinSheet();
// The process-wide folder that holds files skins name (copies out of the archive and the
// default skin's own pictures); "" when no temporary folder could be made.
QString SkinCacheFolder();

// The window-wide theme: the skin every control of the window shows unless a link of its
// own says otherwise.
class TTeThemeEngine : public QObject {
    Q_OBJECT
public:
    explicit TTeThemeEngine(QWidget* window);
    QString ThemeFile() const { return FThemeFile; }
    // Loads the file as the window's skin; a file that cannot be loaded keeps the skin.
    void SetThemeFile(const QString& path);
    void ApplyTo(QWidget* window); // default skin plus the theme file

private:
    QWidget* Window;
    QString FThemeFile;
    QString Sheet;
};

class TSkForm;

// The skin loader of one window: skin files by file name, each bound to one theme link.
class TSkSkin {
public:
    struct AExEngine {
        QString Name;                // file-name part of the registered path
        QPointer<TTeThemeLink> Link; // owned by the loader (parented to the window)
    };

    explicit TSkSkin(QWidget* window);
    ~TSkSkin();
    TSkSkin(const TSkSkin&) = delete;
    TSkSkin& operator=(const TSkSkin&) = delete;

    // False for an empty path or a file name already registered (case ignored).
    bool AddSkin(const QString& path);
    // The link of the record whose name is the argument's file-name part; nullptr if none.
    TTeThemeLink* FindThemeLink(const QString& path) const;
    int Count() const { return int(Skins.size()); }

private:
    QWidget* Window;
    std::vector<AExEngine> Skins;
};

// The file-name part of a Windows-form or native path.
QString SkinFileName(const QString& path);
