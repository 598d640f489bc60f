#pragma once
// The five course cursors (zoom, zoom in, zoom out, open and closed hand), drawn by the
// program and registered as the screen's cursors 140 to 144.

// Registers them once per process; later calls do nothing.
void RegisterCourseCursors();
