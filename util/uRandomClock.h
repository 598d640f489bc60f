#pragma once
// Injectable sources of randomness and of "today", so that generated tests and journal
// rows are reproducible in tests.

#include <QDateTime>
#include <cstdint>

class IRandomSource {
public:
    virtual ~IRandomSource() = default;
    // A number in [0, range); 0 when range <= 0.
    virtual int Random(int range) = 0;
};

class IClock {
public:
    virtual ~IClock() = default;
    virtual QDateTime Now() = 0;
};

namespace sources {
IRandomSource& random(); // the installed source (default: seeded from the clock)
IRandomSource* installRandom(IRandomSource* r); // not owned; nullptr restores the default
IClock& clock();
IClock* installClock(IClock* c);
} // namespace sources
