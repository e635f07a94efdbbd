/*
 * Turns the shift's tips and remaining time into label text. Each update call formats its value
 * through a static text function and sets the matching label, or does nothing when that label is
 * null. Money and the seconds style share one digit splitter, while the normal clock style works
 * on whole seconds.
 */
#include "game/minigame/InfoPanelScript.h"

#include "engine/ui/Label.h"

#include <charconv>
#include <cmath>

namespace weekwise::minigame {

namespace {

// The shortest decimal text that reads back as the value ("1.5", "2", "1.2345"), split at
// the point. The fraction is padded or cut to two digits.
struct Decimal {
    std::string whole;
    std::string cents;
};

Decimal Split(float value) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    std::string text = ec == std::errc{} ? std::string(buf, end) : std::string("0");
    Decimal d;
    const auto dot = text.find('.');
    d.whole = text.substr(0, dot);
    std::string fraction = dot == std::string::npos ? "" : text.substr(dot + 1);
    // One resize covers both cases: "5" grows to "50" and "2345" is cut to "23".
    fraction.resize(2, '0');
    d.cents = fraction;
    return d;
}

} // namespace

std::string InfoPanelScript::MoneyText(float value) {
    const Decimal d = Split(value);
    return "$" + d.whole + "." + d.cents;
}

std::string InfoPanelScript::TimerText(float seconds, bool asSeconds) {
    if (asSeconds) {
        const Decimal d = Split(seconds);
        return d.whole + ":" + d.cents;
    }
    // The cast drops the fraction, so 65.9 becomes 65, which gives 1 minute and a rest of 5, shown
    // as "1:05".
    const int s = static_cast<int>(seconds);
    const int rest = s % 60;
    return std::to_string(s / 60) + ":" + (rest < 10 ? "0" : "") + std::to_string(rest);
}

void InfoPanelScript::UpdateTipValue(float newValue) {
    if (tipValue)
        tipValue->SetText(MoneyText(newValue));
}

void InfoPanelScript::UpdateTimerValue(float newValue) {
    if (timerValue)
        timerValue->SetText(TimerText(newValue, showAsSeconds));
}

} // namespace weekwise::minigame
