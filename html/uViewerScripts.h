#pragma once
// The viewer's helper script, run in the isolated application world of every page.
#include <QString>

namespace viewerscripts {
// The web channel client followed by the helper (window.__course).
QString HelperSource();
// Run after the helper at a document's creation while text selection is off.
QString NoSelectAtCreationSource();
} // namespace viewerscripts
