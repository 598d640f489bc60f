// Alignment names and cursor numbers of description files.
#include "controls/skWindowValues.h"

#include "util/uErrors.h"

#include <QWidget>
#include <gtest/gtest.h>

// Case does not matter in either parser. An unknown name is not an error: it falls back to alNone
// for alignment and to taCenter for text alignment.
TEST(WindowValues, AlignAndTextAlignNames) {
    EXPECT_EQ(ParseAlign(QStringLiteral("Client")), TAlign::alClient);
    EXPECT_EQ(ParseAlign(QStringLiteral("CUSTOM")), TAlign::alCustom);
    EXPECT_EQ(ParseAlign(QStringLiteral("bottom")), TAlign::alBottom);
    EXPECT_EQ(ParseAlign(QStringLiteral("middle")), TAlign::alNone);
    EXPECT_EQ(ParseTextAlign(QStringLiteral("justify")), TTextAlign::taCenter);
    EXPECT_EQ(ParseTextAlign(QStringLiteral("Left")), TTextAlign::taLeftJustify);
    EXPECT_EQ(ParseTextAlign(QStringLiteral("RIGHT")), TTextAlign::taRightJustify);
}

// A cursor is given by name or by number, and here an unknown name throws instead of falling back.
TEST(WindowValues, Cursors) {
    EXPECT_EQ(ParseCursor(QStringLiteral("crHandPoint")), -21);
    EXPECT_EQ(ParseCursor(QStringLiteral("CRDEFAULT")), 0);
    EXPECT_EQ(ParseCursor(QStringLiteral("141")), 141);
    EXPECT_THROW(ParseCursor(QStringLiteral("crBogus")), EConvertError);
    EXPECT_EQ(CursorFromNumber(-21).shape(), Qt::PointingHandCursor);
    // A number with no cursor registered shows the arrow. This has to be checked before the
    // registration below, which changes what 140 gives.
    EXPECT_EQ(CursorFromNumber(140).shape(), Qt::ArrowCursor);
    RegisterScreenCursor(140, QCursor(Qt::CrossCursor));
    EXPECT_EQ(CursorFromNumber(140).shape(), Qt::CrossCursor);
    QWidget w;
    SetControlCursor(&w, -4);
    EXPECT_EQ(w.cursor().shape(), Qt::IBeamCursor);
    // The number is kept beside the Qt cursor, so it can be read back as it was set.
    EXPECT_EQ(TSkControl::Of(&w)->CursorNumber(), -4);
}
