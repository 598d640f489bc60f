#pragma once
// The application's hint handler: one event filter on the application that hands hint
// requests over skinned list boxes to the engine that built last (or, once it is gone, to
// the one that built before it).

class TSkStract;

namespace ListBoxHints {
// `engine` becomes the one that answers hint requests (installs the filter once).
void Bind(TSkStract* engine);
// Forgets `engine`.
void Release(TSkStract* engine);
} // namespace ListBoxHints
