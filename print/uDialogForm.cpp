/*
 * Sizes, centres and skins dialogs that are laid out in code; centring uses the current size, so
 * it comes after sizing.
 */
#include "print/uDialogForm.h"

#include "controls/skForm.h"

#include <QGuiApplication>
#include <QScreen>

void SetDialogClientSize(TSkForm* form, int w, int h) {
    form->SyncGeometry();
    // What the frame and caption add: a window 300 wide with a client area of 290 gives 10, so w =
    // 231 makes 241.
    const int dw = form->width() - form->ClientWidth();
    const int dh = form->height() - form->ClientHeight();
    form->resize(w + dw, h + dh);
    form->SyncGeometry();
}

void CenterDialog(TSkForm* form) {
    QScreen* screen = nullptr;
    if (QWidget* owner = form->parentWidget())
        screen = owner->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    form->move(area.center() - QPoint(form->width() / 2, form->height() / 2));
}

void AdoptOwnerSkin(TSkForm* form) {
    QWidget* owner = form->parentWidget();
    // An owner outside a skinned window leaves the form as it is.
    auto* skinned = owner ? qobject_cast<TSkForm*>(owner->window()) : nullptr;
    if (skinned && !skinned->WindowSkinSheet().isEmpty())
        form->SetWindowSkinSheet(skinned->WindowSkinSheet());
}
