/*
 * Keeps nodes and captions in two vectors changed together, so one index serves both.
 */
#include "controls/skTreeHistory.h"

bool TTreeHistory::Record(int node, const QString& caption) {
    if (!Recording)
        return false;
    Pos = 0;
    if (node < 0)
        return false;
    Nodes.push_back(node);
    Captions.push_back(caption);
    if (Count() > MaxCount) {
        Nodes.erase(Nodes.begin());
        Captions.erase(Captions.begin());
    }
    return true;
}

int TTreeHistory::Node(int i) const {
    // With three entries, i = 0 reads index 2, the newest, and i = 2 reads index 0.
    return IsValid(i) ? Nodes[size_t(Count() - 1 - i)] : -1;
}

QString TTreeHistory::Caption(int i) const {
    return IsValid(i) ? Captions[size_t(Count() - 1 - i)] : QString();
}

void TTreeHistory::Clear() {
    Nodes.clear();
    Captions.clear();
    Pos = 0;
}
