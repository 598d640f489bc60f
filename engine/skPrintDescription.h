#pragma once
// The engine's builder of the print preview's description file (see
// print/uPrintDescription.h). The html kind installs it when the program starts, so every
// program with the engine can preview.

// Installs the builder; later calls change nothing.
void InstallPrintDescription();
