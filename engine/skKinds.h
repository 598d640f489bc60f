#pragma once
// The control kinds the engine can make. Each kind is one record (TKindModule) in a file
// under engine/kinds/, its own or its family's (the panels, the buttons, the check buttons,
// the pictures share one file and the hooks they have in common): how a section of that kind
// is made, its keys, what a click on it runs and its own commands; the format table
// (engine/skFormat.h) says which keys reach it.
// The build lists every record once (engine/skKinds.cpp); the builder, the property pass and
// the dispatcher take their tables from that list.

#include "controls/skAction.h"
#include "engine/skGlobal.h"
#include "engine/skWindowContext.h"

#include <QString>
#include <span>

class QObject;
class QWidget;
class TSkWindowContext;
struct RCommand;

struct TCommandRow {
    const char* Name; // lower case
    void (*Run)(TCommandCall& call);
};

// Every hook but Make may be left out (null).
struct TKindModule {
    TKind Kind = TKind::Unknown;
    // Makes the control of `section` under `parent`, binds its events to the engine and does
    // what comes before its keys. The engine names it, shows it and applies its keys next.
    QWidget* (*Make)(TSkWindowContext& engine, QWidget* parent, const QString& section) = nullptr;
    // What comes after its keys.
    void (*Prepare)(TSkWindowContext& engine, QWidget* control) = nullptr;
    // One of the section's keys (lower case), in file order, after the common keys.
    void (*ApplyKey)(TSkWindowContext& engine, QWidget* control, const QString& key,
                     const QString& value) = nullptr;
    // Its own reading of a common key (lower case); true when it took the key.
    bool (*CommonKey)(QWidget* control, const QString& key, const QString& value) = nullptr;
    // Fills `action` with what a click (or a change) runs; false: nothing runs. Without the
    // hook a click runs no command.
    bool (*Click)(TSkWindowContext& engine, QObject* control, RHelpAction& action) = nullptr;
    // Fills `action` with what a key press runs (13 Enter, 32 space, 27 Esc).
    void (*KeyPress)(QObject* control, int key, RHelpAction& action) = nullptr;
    // The window's client area took a new size; the window's frame was resized.
    void (*WindowSized)(QObject* control) = nullptr;
    void (*FrameResized)(QObject* control) = nullptr;
    // Its built-in commands.
    std::span<const TCommandRow> Commands = {};
};

// Every kind that can be made, in the order of the list (the window hooks run in it).
std::span<const TKindModule* const> KindModules();
// The record of `kind`; nullptr for kinds that cannot be made yet and for sections that
// make no control.
const TKindModule* KindModule(TKind kind);
