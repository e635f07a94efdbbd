/*
 * Turns a float amount into dollars, cents and wording by way of one decimal string. DecimalText
 * does the rounding, and Dollars and Cents each cut their part out of its result, so the two
 * halves agree. The wording methods build on those two numbers. The sign is gone from the start,
 * as the text is made from the absolute value.
 */
#include "game/world/Transaction.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace weekwise::world {

namespace {

// Digits of a whole, non-negative number (to_chars never uses the locale).
std::string Digits(std::int64_t value) {
    char buffer[24];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end);
}

} // namespace

std::string Transaction::DecimalText() const {
    const float amount = std::fabs(_value);
    if (!std::isfinite(amount))
        return "0";
    char buffer[64];
    auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, amount, std::chars_format::general, 7);
    std::string text(buffer, end);
    // Seven significant digits switch to exponent form outside 0.0001..9999999: keep reading
    // whole dollars for large sums, and nothing for amounts below a hundredth of a cent.
    if (text.find("e+") != std::string::npos) {
        // 12345678 prints as "1.234568e+07", which would read as 1 dollar and 23 cents. The cap
        // comes before the cast because casting an out-of-range double is undefined.
        const double whole = std::floor(static_cast<double>(amount));
        return Digits(static_cast<std::int64_t>(
            std::min(whole, static_cast<double>(std::numeric_limits<std::int32_t>::max()))));
    }
    // 0.00005 prints as "5e-05", whose leading 5 would otherwise be read as five dollars.
    if (text.find('e') != std::string::npos)
        return "0";
    return text;
}

std::int32_t Transaction::Dollars() const {
    const std::string text = DecimalText();
    const auto point = text.find('.');
    const std::string whole = text.substr(0, point);
    std::int64_t value = 0;
    std::from_chars(whole.data(), whole.data() + whole.size(), value);
    return static_cast<std::int32_t>(
        std::min<std::int64_t>(value, std::numeric_limits<std::int32_t>::max()));
}

std::int32_t Transaction::Cents() const {
    const std::string text = DecimalText();
    const auto point = text.find('.');
    if (point == std::string::npos || point + 1 >= text.size())
        return 0;
    // "12.5" gives 50, "12.05" gives 5 and "0.999" gives 99: digits after the second are dropped,
    // not rounded.
    std::int32_t cents = (text[point + 1] - '0') * 10;
    if (point + 2 < text.size())
        cents += text[point + 2] - '0';
    return cents;
}

std::string Transaction::ShortMoneyWords() const {
    const std::int32_t dollars = Dollars();
    return dollars == 0 ? "$0" : "$" + Digits(dollars);
}

std::string Transaction::MoneyWords() const {
    const std::int32_t dollars = Dollars();
    const std::int32_t cents = Cents();
    std::string dollarPart;
    if (dollars >= 1)
        dollarPart = Digits(dollars) + (dollars == 1 ? " Dollar" : " Dollars");
    std::string centPart;
    if (cents >= 1)
        centPart = Digits(cents) + (cents == 1 ? " Cent" : " Cents");
    if (!dollarPart.empty() && !centPart.empty())
        return dollarPart + " and " + centPart;
    // At least one part is empty here, so no joining word is needed.
    return dollarPart + centPart;
}

} // namespace weekwise::world
