/*
 * Hands out one random source and one clock for the whole process, each replaceable through a
 * plain pointer. While that pointer is null, a default object is built on first use and kept until
 * exit. Installing returns the previous pointer, so passing it back later restores the earlier
 * state, null included.
 */
#include "util/uRandomClock.h"

#include <random>

namespace {

class ClockRandom final : public IRandomSource {
public:
    ClockRandom()
        : engine(static_cast<std::mt19937::result_type>(
              QDateTime::currentDateTime().toMSecsSinceEpoch())) {}
    int Random(int range) override {
        if (range <= 0)
            return 0;
        // The distribution includes both ends and needs low <= high, hence range - 1 and the check
        // above: range 6 gives 0 to 5.
        return std::uniform_int_distribution<int>(0, range - 1)(engine);
    }

private:
    std::mt19937 engine;
};

class SystemClock final : public IClock {
public:
    QDateTime Now() override { return QDateTime::currentDateTime(); }
};

IRandomSource& defaultRandom() {
    static ClockRandom r;
    return r;
}

IClock& defaultClock() {
    static SystemClock c;
    return c;
}

IRandomSource* installedRandom = nullptr;
IClock* installedClock = nullptr;

} // namespace

namespace sources {

IRandomSource& random() {
    return installedRandom ? *installedRandom : defaultRandom();
}

IRandomSource* installRandom(IRandomSource* r) {
    IRandomSource* previous = installedRandom;
    installedRandom = r;
    return previous;
}

IClock& clock() {
    return installedClock ? *installedClock : defaultClock();
}

IClock* installClock(IClock* c) {
    IClock* previous = installedClock;
    installedClock = c;
    return previous;
}

} // namespace sources
