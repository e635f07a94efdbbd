/*
 * Stores a length as non-negative minutes and words it in three styles, all built from the same
 * split into hours and minutes. Hours are not wrapped at a day, so 1500 minutes read "25:00".
 */
#include "game/world/ClockSpan.h"

#include <limits>

namespace weekwise::world {

namespace {

// Pads on the left only: 5 becomes "05", while 123 stays as it is.
std::string TwoDigits(std::int32_t value) {
    std::string text = std::to_string(value);
    return text.size() < 2 ? std::string(2 - text.size(), '0') + text : text;
}

} // namespace

// Drops the sign, so -90 is stored as 90.
void ClockSpan::SetTotalMinutes(std::int32_t value) {
    // The one value whose absolute value does not fit keeps the largest span instead.
    if (value == std::numeric_limits<std::int32_t>::min())
        value = std::numeric_limits<std::int32_t>::max();
    _totalMinutes = value < 0 ? -value : value;
}

std::string ClockSpan::ShortestTimeWords() const {
    if (_totalMinutes == 0)
        return "0:00";
    if (_totalMinutes < 60)
        return "0:" + TwoDigits(Minutes());
    return std::to_string(Hours()) + ":" + TwoDigits(Minutes());
}

std::string ClockSpan::ShortTimeWords() const {
    if (_totalMinutes < 60)
        return std::to_string(Minutes()) + " Min";
    return std::to_string(Hours()) + " Hr " + TwoDigits(Minutes()) + " Min";
}

// The space is added to the hours only when minutes follow: 120 gives "2 Hours", 61 gives "1 Hour
// 1 Minute".
std::string ClockSpan::TimeWords() const {
    std::string minutes;
    if (Minutes() != 0)
        minutes = std::to_string(Minutes()) + " Minute" + (Minutes() == 1 ? "" : "s");
    std::string hours;
    if (_totalMinutes >= 120)
        hours = std::to_string(Hours()) + " Hours" + (minutes.empty() ? "" : " ");
    else if (_totalMinutes >= 60)
        hours = std::to_string(Hours()) + " Hour" + (minutes.empty() ? "" : " ");
    if (hours.empty() && minutes.empty())
        return "No Time";
    return hours + minutes;
}

} // namespace weekwise::world
