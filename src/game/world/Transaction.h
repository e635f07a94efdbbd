#pragma once

#include <cstdint>
#include <string>

namespace weekwise::world {

// An amount of money in dollars; negative for a payment. Dollars and cents are read from the
// amount's decimal text of at most 7 significant digits with a point as separator, whatever the
// process locale: 12345.678 reads "12345.68", so 68 cents.
class Transaction {
public:
    Transaction() = default;
    explicit Transaction(float value) : _value(value) {}

    float TotalTransaction() const { return _value; }
    void SetTotalTransaction(float value) { _value = value; }
    explicit operator float() const { return _value; }

    // Whole-dollar part of the absolute amount.
    std::int32_t Dollars() const;
    // First two digits after the point, a single digit counting as tens; 0 without a point.
    std::int32_t Cents() const;

    // "$0", "$12": no sign and no cents.
    std::string ShortMoneyWords() const;
    // "1 Dollar and 50 Cents", "3 Dollars", "25 Cents", "".
    std::string MoneyWords() const;
    std::string ToString() const { return ShortMoneyWords(); }

    // The decimal text both readings come from, of the absolute amount ("12345.68", "0.4").
    std::string DecimalText() const;

private:
    float _value = 0;
};

} // namespace weekwise::world
