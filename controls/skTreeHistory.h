#pragma once
// The selection history of a content tree: up to MaxCount chosen nodes, oldest first, with
// their captions, and the position the tree stands on (0 = newest). Nodes are the tree's
// own numbers; the tree clears the history when its nodes are replaced.
//
// Every recorded selection becomes the newest entry and puts the position back to 0, also
// while the tree stands back in the history: entries newer than the position stay.

#include <QString>
#include <vector>

class TTreeHistory {
public:
    static constexpr int MaxCount = 20;

    int Pos = 0;           // HistoryPos
    bool Recording = true; // selection changes are recorded

    // A selection change: when recording, Pos becomes 0 and a chosen node (>= 0) is
    // appended; the oldest entry goes when there are more than MaxCount. False when
    // nothing was recorded.
    bool Record(int node, const QString& caption);
    int Count() const { return int(Nodes.size()); }
    // Position i counted from the newest (0); -1 / "" outside 0..Count()-1.
    int Node(int i) const;
    QString Caption(int i) const;
    bool IsValid(int i) const { return i >= 0 && i < Count(); }
    void Clear();

private:
    std::vector<int> Nodes;        // oldest first
    std::vector<QString> Captions; // oldest first, parallel to Nodes
};
