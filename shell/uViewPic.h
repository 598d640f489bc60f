#pragma once
// The enlarged-picture window: a picture from a page's link shown alone, at its natural
// size, in a skinned window built from "struct_viewpic.txt" (its html view "html").
//
// The window opens just large enough for the picture; a picture larger than the screen's
// work area opens maximised, borderless and on top, and is dragged to scroll. Its commands:
// save_as (the picture file's bytes to a file the user chooses), wallpaper (the picture as
// the desktop wallpaper); any other command shows its name. Without the description file
// the window stays empty.

#include "controls/skForm.h"
#include "html/uPictureWindow.h"

#include <memory>

class TSkHtml;
class TSkStract;

class TfrmViewPic : public TSkForm {
    Q_OBJECT
public:
    explicit TfrmViewPic(QWidget* owner = nullptr);
    ~TfrmViewPic() override;

    // Shows `link` resolved against the folder of `pagePath` (the program folder when it is
    // empty). The window takes its size when the picture has loaded (`PictureShown`).
    void ShowPicture(const QString& pagePath, const QString& link);
    void SavePictureAs();
    void SetAsWallpaper();

    TSkHtml* Html() const { return FHtml; }
    QString PictureLink() const { return FLink; }
    // The picture file shown (the link resolved against the page's folder).
    QString PicturePath() const { return FPath; }
    TSkStract* Engine() const { return FEngine.get(); }

signals:
    void PictureShown();

private:
    void FormCreate();
    void FormDestroy();
    void FitToPicture(int docWidth, int docHeight);

    std::unique_ptr<TSkStract> FEngine;
    TSkHtml* FHtml = nullptr;
    QString FLink;
    QString FPath;
    bool FFitted = false; // placed for a picture once
};

// Makes picture links open this window (modal, freed when it closes); returns the opener
// that was installed before.
TPictureWindowOpener InstallPictureWindow();
