// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/simulated_clock.h"

#include <algorithm>

namespace mimecraft::testing {

SimulatedClock::TimerId SimulatedClock::addTimer(int intervalMs, std::function<void()> tick)
{
    timers_.push_back({intervalMs, std::move(tick), false, 0});
    // An id is the timer's index in timers_. Timers are never removed, so an id stays valid, and
    // at() throws on one never handed out.
    return TimerId(timers_.size() - 1);
}

void SimulatedClock::start(TimerId timer)
{
    Timer &t = timers_.at(std::size_t(timer));
    // Starting a running timer keeps its due time rather than pushing it back.
    if (t.active)
        return;
    t.active = true;
    t.due = now_ + t.interval;
}

void SimulatedClock::stop(TimerId timer)
{
    timers_.at(std::size_t(timer)).active = false;
}

bool SimulatedClock::isActive(TimerId timer) const
{
    return timers_.at(std::size_t(timer)).active;
}

void SimulatedClock::setNow(int ms)
{
    // With now_ at 10, setNow(5) leaves it at 10.
    now_ = std::max(now_, ms);
}

void SimulatedClock::runUntil(int limitMs)
{
    for (;;) {
        Timer *next = nullptr;
        for (Timer &t : timers_)
            if (t.active && (!next || t.due < next->due))
                next = &t;
        if (!next || next->due > limitMs)
            return;
        now_ = next->due;
        // The due time moves on before the tick, so a tick that stops and starts its own timer
        // sets the new due time from now_.
        next->due += next->interval;
        next->tick();
    }
}

} // namespace mimecraft::testing
