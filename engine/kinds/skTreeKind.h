#pragma once
// The tree kinds' lookups and links shared with the html and speed-button kinds
// (skTreeKind.cpp).

#include <QString>

class QAbstractButton;
class QObject;
class TSkHtml;
class TSkWindowContext;
class TSkTree;
class TSkTreeEx;

// The tree (extended tree) of that name, reported when missing.
TSkTree* FindTree(TSkWindowContext& e, const QString& name);
TSkTreeEx* FindTreeEx(TSkWindowContext& e, const QString& name);
// The button becomes the tree's next (previous) button.
void SetTreeButton(TSkTree* tree, QAbstractButton* button, bool next);
// The view follows its pages in the tree (`extended`: its extended tree); the link goes
// when the tree does.
void LinkTreeToHtml(TSkHtml* html, QObject* tree, bool extended);
