// SPDX-License-Identifier: GPL-3.0-or-later
// A simulated clock for timers: the tests' one way of running a program's
// timers without waiting. Each timer has an interval and a tick; a started
// timer is due one interval later, and after each tick one interval after
// that. runUntil() delivers the ticks in time order.
#pragma once

#include <functional>
#include <vector>

namespace mimecraft::testing {

class SimulatedClock {
public:
    using TimerId = int;

    // A new timer, off.
    TimerId addTimer(int intervalMs, std::function<void()> tick);

    // Starts the timer (due one interval from now); no effect when it is on.
    void start(TimerId timer);
    void stop(TimerId timer);
    bool isActive(TimerId timer) const;

    // The time in milliseconds, and moving it on for an event that happens
    // at `ms` (time never runs back).
    int now() const { return now_; }
    void setNow(int ms);

    // Delivers the ticks due until `limitMs`, one at a time in the order
    // they fall due (the timer added first goes first when two are due
    // together), until every timer is off or the next tick lies beyond it.
    void runUntil(int limitMs);

private:
    struct Timer {
        int interval = 0;
        std::function<void()> tick;
        bool active = false;
        int due = 0;
    };
    std::vector<Timer> timers_;
    int now_ = 0;
};

} // namespace mimecraft::testing
