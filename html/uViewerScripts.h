#pragma once
// The viewer's helper script, run in the isolated application world of every page.
#include <QString>

namespace viewerscripts {
// The web channel client followed by the helper (window.__course).
QString HelperSource();
// Run after the helper at a document's creation while text selection is off.
QString NoSelectAtCreationSource();
// Keeps the engine's scroll bars of the top document `vertical` CSS pixels wide and
// `horizontal` high, and invisible; frames' and inner boxes' bars take no room. Run at a
// document's creation and again, in the shown document, when the sizes change.
QString BarsSource(double vertical, double horizontal);
} // namespace viewerscripts
