/*
 * Checks that the shared random source and clock can be replaced by fixed ones and put back.
 * Installing returns the source installed before, null while the defaults serve, and installing
 * null brings the defaults back.
 */
#include "util/uRandomClock.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {
struct FixedRandom : IRandomSource {
    // Gives the top of the range, so a range of 10 always yields 9.
    int Random(int range) override { return range - 1; }
};
struct FixedClock : IClock {
    QDateTime Now() override { return QDateTime(QDate(2024, 5, 1), QTime(9, 30)); }
};
} // namespace

TEST(RandomClock, InstalledSourcesReplaceTheDefaultsUntilRemoved) {
    for (int i = 0; i < 100; ++i) {
        const int r = sources::random().Random(5);
        EXPECT_GE(r, 0);
        EXPECT_LT(r, 5);
    }
    // A range of zero or less has no valid result and gives 0.
    EXPECT_EQ(sources::random().Random(0), 0);
    EXPECT_EQ(sources::random().Random(-3), 0);

    FixedRandom fr;
    FixedClock fc;
    EXPECT_EQ(sources::installRandom(&fr), nullptr);
    EXPECT_EQ(sources::installClock(&fc), nullptr);
    EXPECT_EQ(sources::random().Random(10), 9);
    EXPECT_EQ(sources::clock().Now().date(), QDate(2024, 5, 1));
    // Both fakes are locals, so they must be taken out before the test returns.
    EXPECT_EQ(sources::installRandom(nullptr), &fr);
    EXPECT_EQ(sources::installClock(nullptr), &fc);
    EXPECT_NE(&sources::random(), static_cast<IRandomSource*>(&fr));
    EXPECT_LE(qAbs(sources::clock().Now().secsTo(QDateTime::currentDateTime())), 5);
}
