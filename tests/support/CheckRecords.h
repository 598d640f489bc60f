#pragma once
// A check's record as tests and benchmarks of the results make it: a learner, a course,
// `questions` questions of which all but the first were answered right.

#include "tutor/uStatements.h"

inline TCheckRecord MakeCheckRecord(int questions = 3, const QString& learner = "Сидоров Пётр") {
    TCheckRecord r;
    r.Learner = learner;
    r.Login = "petr";
    r.HomePage = DefaultHomePage("class-pc-3");
    r.CourseId = "urn:courseplayer:course:rivers";
    r.CourseTitle = "Реки и озёра России";
    r.TestTitle = "Тест";
    r.PlanKey = "0123456789ab";
    r.Registration = NewUuid();
    r.Finished = QDateTime::currentDateTime();
    r.Questions = questions;
    r.Right = qMax(questions - 1, 0);
    r.Mark = 4;
    r.Seconds = 125;
    for (int i = 0; i < questions; ++i)
        r.Items.push_back({QStringLiteral("q%1").arg(i), QStringLiteral("Вопрос %1").arg(i), i > 0,
                           QStringLiteral("ответ %1").arg(i)});
    return r;
}
