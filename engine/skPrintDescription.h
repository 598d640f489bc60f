#pragma once
// The engine's builder of the print preview's description file (see
// print/uPrintDescription.h). The player's services install it (shell/uPlayerServices.h).

#include "print/uPrintDescription.h"

// Installs the builder; returns the one it replaces.
TPrintDescriptionMaker InstallPrintDescription();
