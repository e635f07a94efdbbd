#pragma once

#include <cstdint>
#include <string>

namespace weekwise::world {

// A length of game time in whole minutes; never negative (every setter stores the absolute value).
class ClockSpan {
public:
    ClockSpan() = default;
    explicit ClockSpan(std::int32_t totalMinutes) { SetTotalMinutes(totalMinutes); }

    std::int32_t TotalMinutes() const { return _totalMinutes; }
    void SetTotalMinutes(std::int32_t value);

    std::int32_t Minutes() const { return _totalMinutes % 60; }
    std::int32_t Hours() const { return _totalMinutes / 60; }

    explicit operator std::int32_t() const { return _totalMinutes; }

    // "0:00", "0:05", "1:05", "10:30".
    std::string ShortestTimeWords() const;
    // "5 Min", "1 Hr 05 Min", "2 Hr 00 Min".
    std::string ShortTimeWords() const;
    // "1 Minute", "45 Minutes", "1 Hour", "1 Hour 30 Minutes", "2 Hours", "No Time".
    std::string TimeWords() const;
    std::string ToString() const { return ShortestTimeWords(); }

    friend bool operator==(const ClockSpan&, const ClockSpan&) = default;

private:
    std::int32_t _totalMinutes = 0;
};

} // namespace weekwise::world
