#pragma once
// The player's process-wide hooks, installed in one place and in order: the dialogs, the
// watchers every window relies on (key preview, the skinned windows' accessibility, focus
// ring, window origin, find keys, the list boxes' hints), the engine's preview builder and
// the shell's own windows that lower folders open through a seam. The course scheme is
// registered apart (RegisterCourseScheme), before the application exists, as the web engine
// requires.

#include <functional>
#include <memory>

enum class TServiceSet {
    Player, // everything the program runs with
    Tests,  // what windows need to behave as in the program; dialogs and the shell's
            // modal windows stay the tests' own
};

// Installs on construction and puts back what was there on destruction, in reverse order.
// Needs the application.
class TScopedPlayerServices {
public:
    explicit TScopedPlayerServices(TServiceSet set);
    ~TScopedPlayerServices();
    TScopedPlayerServices(const TScopedPlayerServices&) = delete;
    TScopedPlayerServices& operator=(const TScopedPlayerServices&) = delete;

private:
    struct TState;
    std::unique_ptr<TState> State;
};

// The program's services, for as long as the result lives.
[[nodiscard]] std::unique_ptr<TScopedPlayerServices> InstallPlayerServices();
