// The picture (type image): a course picture, scaled to its parent when asked, with a
// click action and a pop-up menu. The commands img_load, img_save_as, img_wallpaper,
// img_visible and img_print (the picture's page in the print preview).
#include "controls/skAccessible.h"
#include "controls/skControl.h"
#include "controls/skForm.h"
#include "controls/skImage.h"
#include "controls/skPopMenu.h"
#include "controls/skWindowValues.h"
#include "engine/skKinds.h"
#include "engine/skProperties.h"
#include "engine/skWindowContext.h"
#include "html/skHTML.h"
#include "html/uHtmlViewer.h"
#include "print/uPrintViewer.h"
#include "util/uAppDir.h"
#include "util/uDialogs.h"
#include "util/uErrors.h"
#include "util/uValues.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

using properties::IsKey;

namespace {

TSkImage* findImage(TSkWindowContext& e, const QString& name) {
    return e.Registry().Find<TSkImage>(name);
}

QWidget* make(TSkWindowContext& e, QWidget* parent, const QString&) {
    auto* i = new TSkImage(parent);
    QObject::connect(i, &TSkImage::Clicked, &e, [&e, i] { e.OnControlClick(i); });
    return i;
}

// A per-cent value as a factor.
double percent(const QString& value) {
    return StrToInt(value) / 100.0;
}

void applyKey(TSkWindowContext& e, QWidget* w, const QString& key, const QString& value) {
    auto* i = static_cast<TSkImage*>(w);
    if (IsKey(key, "action")) {
        i->Action = value;
        SetCommandAction(w, value);
    } else if (IsKey(key, "anchor")) {
        ApplyAnchorText(w, value);
    } else if (IsKey(key, "load")) {
        i->LoadPicture(value);
    } else if (IsKey(key, "scale")) {
        i->SetScale(ParseBool(value, false));
    } else if (IsKey(key, "max_scale")) {
        i->MaxScale = percent(value);
    } else if (IsKey(key, "min_scale")) {
        i->MinScale = percent(value);
    } else if (IsKey(key, "menu")) {
        if (TSkPopMenu* menu = e.Registry().Find<TSkPopMenu>(value)) {
            QPointer<TSkPopMenu> m = menu;
            i->setContextMenuPolicy(Qt::CustomContextMenu);
            QObject::connect(i, &QWidget::customContextMenuRequested, i, [i, m](const QPoint& p) {
                if (m)
                    m->popup(i->mapToGlobal(p));
            });
        }
    } else if (IsKey(key, "center")) {
        i->SetCenter(ParseBool(value, false));
    } else if (IsKey(key, "move")) {
        if (ParseBool(value, false))
            e.Window()->BindDrag(w);
    }
}

bool click(TSkWindowContext&, QObject* control, RHelpAction& a) {
    a.Command = static_cast<TSkImage*>(control)->Action;
    return true;
}

// A picture that cannot be read raises its conversion error, which ends the action.
void imgLoad(TCommandCall& c) {
    if (TSkImage* i = findImage(c.Engine, c.A0))
        i->LoadPicture(c.A1);
}

void imgSaveAs(TCommandCall& c) {
    if (TSkImage* i = findImage(c.Engine, c.A0))
        i->SavePictureAs();
}

void imgWallpaper(TCommandCall& c) {
    if (TSkImage* i = findImage(c.Engine, c.A0))
        i->SetAsWallpaper();
}

void imgVisible(TCommandCall& c) {
    if (TSkImage* i = findImage(c.Engine, c.A0))
        SkCtl(i)->SetVisible(ParseBool(c.A1, true));
}

// The picture alone on a page of a hidden html view on the image's parent, in the print
// preview owned by that parent.
void imgPrint(TCommandCall& c) {
    TSkImage* i = findImage(c.Engine, c.A0);
    if (!i || i->PictureFile.isEmpty() || !i->parentWidget())
        return;
    QWidget* owner = i->parentWidget();
    TSkHtml view(owner);
    view.hide();
    view.resize(owner->size());
    // The base is the program's own file: relative pictures come from the program folder.
    view.ShowPicturePage(AppDir() + QFileInfo(QCoreApplication::applicationFilePath()).fileName(),
                         i->PictureFile);
    // The preview lays out what the view shows, so the page must be there first.
    if (view.Viewer()->IsLoading()) {
        QEventLoop wait;
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &wait, &QEventLoop::quit);
        view.Viewer()->WhenLoaded([&wait] { wait.quit(); });
        limit.start(15000);
        wait.exec();
    }
    PreviewViewer(owner, view.Viewer());
}

const TCommandRow Commands[] = {
    {"img_load", imgLoad},       {"img_save_as", imgSaveAs}, {"img_wallpaper", imgWallpaper},
    {"img_visible", imgVisible}, {"img_print", imgPrint},
};

} // namespace

extern const TKindModule ImageKind = {
    .Kind = TKind::Image,
    .Make = make,
    .ApplyKey = applyKey,
    .Click = click,
    .Commands = Commands,
};
