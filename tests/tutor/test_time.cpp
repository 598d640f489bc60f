// The countdown of a timed test: the time said in words, the warning before the end, the
// announcements and the time a learner may ask for.
#include "tutor/uKeepData.h"
#include "tutor/uTutor.h"
#include "tutor/uTutorText.h"

#include "TutorFixture.h"
#include "support/DialogRecorder.h"

#include <gtest/gtest.h>

namespace {

TTutor TimedTutor(const QStringList& options) {
    TKeepData data;
    data.SetLines(options);
    TArrayInt plan;
    TTutor t;
    t.SetOptions(ReadTutorOptions(data, plan));
    return t;
}

// Ticks until `seconds` are left, collecting the announcements and warnings on the way.
void RunDownTo(TTutor& t, int seconds, QStringList* said = nullptr, QList<int>* warned = nullptr) {
    while (t.SecondsLeft > seconds) {
        ASSERT_FALSE(t.Tick());
        if (said && !t.Announcement().isEmpty())
            *said << t.Announcement();
        if (warned && t.WarningDue())
            *warned << t.SecondsLeft;
    }
}

} // namespace

TEST(TimeLeftPhrase, RussianNumbersAgree) {
    const std::pair<int, const char*> cases[] = {
        {300, "Осталось 5 минут"},  {60, "Осталась 1 минута"},
        {120, "Осталось 2 минуты"}, {1260, "Осталась 21 минута"},
        {660, "Осталось 11 минут"}, {1320, "Осталось 22 минуты"},
        {20, "Осталось 20 секунд"}, {1, "Осталась 1 секунда"},
        {3, "Осталось 3 секунды"},  {90, "Осталась 1 минута 30 секунд"},
        {0, "Осталось 0 секунд"},   {-4, "Осталось 0 секунд"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(TimeLeftPhrase(seconds), QString::fromUtf8(text)) << seconds;
}

TEST(Countdown, OptionsKeepTodaysBehaviourByDefault) {
    TTempCourse course;
    DialogRecorder rec;
    const TTutor plain = TimedTutor({"timer=20"});
    EXPECT_EQ(plain.Options().MoreTimeCount, 0);
    EXPECT_EQ(plain.Options().MoreTimeMinutes, 5);
    const TTutor more = TimedTutor({"timer=20", "more_time_count=2", "more_time=3"});
    EXPECT_EQ(more.Options().MoreTimeCount, 2);
    EXPECT_EQ(more.Options().MoreTimeMinutes, 3);
    EXPECT_EQ(TimedTutor({"more_time_count=-1", "more_time=x"}).Options().MoreTimeCount, 0);
}

TEST(Countdown, WarnsAMinuteBeforeTheEndOrAtTwentySecondsInAShortTest) {
    TTempCourse course;
    DialogRecorder rec;
    struct Case {
        int minutes;
        int warnAt;
        QStringList said;
    } cases[] = {
        {12, 60, {"Осталось 10 минут", "Осталось 5 минут", "Осталась 1 минута"}},
        {2, 60, {"Осталась 1 минута"}},
        {1, 20, {"Осталось 20 секунд"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minutes);
        TTutor t = TimedTutor({"timer=" + QString::number(c.minutes)});
        t.GenerateTest();
        EXPECT_EQ(t.WarningSeconds(), c.warnAt);
        EXPECT_FALSE(t.WarningDue()); // not at the start, even when the test is that short
        QStringList said;
        QList<int> warned;
        RunDownTo(t, 1, &said, &warned);
        EXPECT_EQ(said, c.said);
        EXPECT_EQ(warned, QList<int>{c.warnAt});
        EXPECT_TRUE(t.Tick()); // the time is up once
    }
    // Without a time limit nothing is announced or warned of.
    TTutor untimed = TimedTutor({"timer=0"});
    untimed.GenerateTest();
    for (int i = 0; i < 100; ++i) {
        EXPECT_FALSE(untimed.Tick());
        EXPECT_TRUE(untimed.Announcement().isEmpty());
        EXPECT_FALSE(untimed.WarningDue());
    }
    EXPECT_FALSE(untimed.AddTime());
}

TEST(Countdown, MoreTimeAsOftenAsTheCourseAllowsAndCountedInTheTimeUsed) {
    TTempCourse course;
    DialogRecorder rec;
    TTutor t = TimedTutor({"timer=2", "more_time_count=2", "more_time=1"});
    EXPECT_FALSE(t.AddTime()); // no test running
    t.GenerateTest();
    EXPECT_EQ(t.MoreTimeLeft(), 2);
    RunDownTo(t, 60);
    EXPECT_TRUE(t.WarningDue());
    EXPECT_TRUE(t.AddTime());
    EXPECT_EQ(t.SecondsLeft, 120);
    EXPECT_EQ(t.MoreTimeLeft(), 1);
    QList<int> warned;
    RunDownTo(t, 10, nullptr, &warned);
    EXPECT_EQ(warned, QList<int>{60}); // warned again on the way down
    EXPECT_TRUE(t.AddTime());
    EXPECT_FALSE(t.AddTime()); // asked as often as allowed
    EXPECT_EQ(t.SecondsLeft, 70);
    RunDownTo(t, 1);
    EXPECT_TRUE(t.Tick());
    EXPECT_FALSE(t.AddTime());       // the time is up
    EXPECT_EQ(t.SecondsUsed(), 240); // two minutes and the two given
    EXPECT_EQ(t.TimerText(), "00:00:00");
    // A new test starts with the full allowance again.
    t.GenerateTest();
    EXPECT_EQ(t.MoreTimeLeft(), 2);
    EXPECT_EQ(t.SecondsUsed(), 0);
    // Checked, the test takes no more time.
    t.InTest = false;
    EXPECT_FALSE(t.AddTime());
    // A course that gives no minutes offers none.
    TTutor none = TimedTutor({"timer=2", "more_time_count=3", "more_time=0"});
    none.GenerateTest();
    EXPECT_EQ(none.MoreTimeLeft(), 0);
    EXPECT_FALSE(none.AddTime());
}
