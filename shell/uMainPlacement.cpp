/*
 * Keeps a window's bounds and maximized state in the settings store, under a value name made from
 * the course's archive and folder. Saving turns both into one text and restoring parses it back,
 * so text that does not parse leaves the window where it was built. A separate test tells the
 * caller whether the course has already claimed the placement for itself.
 */
#include "shell/uMainPlacement.h"

#include "archive/uPakIniFile.h"
#include "controls/skForm.h"
#include "engine/skFavorites.h"
#include "engine/skUseStract.h"
#include "util/uAppDir.h"
#include "util/uSettings.h"

#include <QCryptographicHash>
#include <QGuiApplication>
#include <QScreen>

namespace {

const QString kKey = QStringLiteral("Software\\CoursePlayer\\Placement");

// One value per course: the course's archive and folder, hashed so that no path of the
// machine is spelt out in the store.
QString ValueName() {
    const QByteArray id = (CourseArchivePath() + u'|' + AppDir()).toLower().toUtf8();
    return QStringLiteral("main_") +
           QString::fromLatin1(
               QCryptographicHash::hash(id, QCryptographicHash::Sha1).toHex().left(16));
}

} // namespace

// An empty form name, a missing reader or a course that saves its own position all mean no.
bool PlayerKeepsPlacement(const TSkStract& engine) {
    // The description the engine built from, not a second reading of it.
    const TPakIniFile* ini = engine.Reader();
    if (engine.FormName.isEmpty() || engine.SavePosition || !ini)
        return false;
    return !ini->ValueExists(engine.FormName, QStringLiteral("save_pos"));
}

void RestoreMainPlacement(TSkStract& engine) {
    TSkForm* w = engine.Window();
    if (!w)
        return;
    favorites::TSavedPosition p;
    const TSettings settings;
    if (!favorites::ParsePosition(settings.ReadString(kKey, ValueName()), p))
        return;
    QScreen* screen = QGuiApplication::screenAt(p.Bounds.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The bounds go first: they are the unmaximized ones, and the maximized state is stored apart.
    w->setGeometry(favorites::FitIntoArea(p.Bounds, screen->availableGeometry()));
    if (p.Maximized && w->SkinFrame)
        w->SkinFrame->Maximize();
}

void SaveMainPlacement(TSkStract& engine) {
    TSkForm* w = engine.Window();
    if (!w)
        return;
    favorites::TSavedPosition p;
    p.Bounds = w->NormalBounds();
    p.Maximized = w->SkinFrame && w->SkinFrame->WindowState() == TWindowState::wsMaximized;
    TSettings settings;
    settings.WriteString(kKey, ValueName(), favorites::PositionText(p));
}
