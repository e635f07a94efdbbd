/*
 * Checks how amounts of money are read as text and how wallets calculate and compare. A
 * Transaction derives dollars, cents and both wordings from a decimal text of seven significant
 * digits, so one table of cases covers them together. The table is run twice, the second time with
 * a decimal comma in force, because the wording must not depend on the locale. Wallet operators
 * return new values, while ChangeCash alters the wallet it is called on.
 */
#include "game/world/Transaction.h"
#include "game/world/Wallet.h"

#include <clocale>
#include <gtest/gtest.h>
#include <locale>
#include <memory>
#include <string>

using namespace weekwise::world;

namespace {

struct MoneyCase {
    float value;
    int dollars;
    int cents;
    const char* shortWords;
    const char* words;
};

// The sign is dropped, and cents are the first two decimals of the rounded text, cut rather than
// rounded: 12.999 gives 99, but 12345.678 is already 12345.68 at seven digits and gives 68. A
// single decimal counts as tens, so 0.4 is 40 cents. Very large and very small amounts must not be
// read from an exponent form. Zero has short words but no long ones.
const MoneyCase moneyCases[] = {
    {12.75f, 12, 75, "$12", "12 Dollars and 75 Cents"},
    {-3.0f, 3, 0, "$3", "3 Dollars"},
    {0.4f, 0, 40, "$0", "40 Cents"},
    {1.5f, 1, 50, "$1", "1 Dollar and 50 Cents"},
    {12.5f, 12, 50, "$12", "12 Dollars and 50 Cents"},
    {12.05f, 12, 5, "$12", "12 Dollars and 5 Cents"},
    {12.999f, 12, 99, "$12", "12 Dollars and 99 Cents"},
    {12345.678f, 12345, 68, "$12345", "12345 Dollars and 68 Cents"},
    {1.01f, 1, 1, "$1", "1 Dollar and 1 Cent"},
    {0.25f, 0, 25, "$0", "25 Cents"},
    {0.0f, 0, 0, "$0", ""},
    {100.0f, 100, 0, "$100", "100 Dollars"},
    {-20.5f, 20, 50, "$20", "20 Dollars and 50 Cents"},
    // Seven significant digits round the cents away before they are read.
    {12.999999f, 13, 0, "$13", "13 Dollars"},
    {99999.99f, 99999, 99, "$99999", "99999 Dollars and 99 Cents"},
    {9999999.0f, 9999999, 0, "$9999999", "9999999 Dollars"},
    {25000000.0f, 25000000, 0, "$25000000", "25000000 Dollars"},
    {0.00001f, 0, 0, "$0", ""},
};

void ExpectMoneyCases() {
    for (const auto& c : moneyCases) {
        SCOPED_TRACE(testing::Message() << c.value);
        const Transaction t(c.value);
        EXPECT_EQ(t.Dollars(), c.dollars);
        EXPECT_EQ(t.Cents(), c.cents);
        EXPECT_EQ(t.ShortMoneyWords(), c.shortWords);
        EXPECT_EQ(t.ToString(), c.shortWords);
        EXPECT_EQ(t.MoneyWords(), c.words);
    }
}

TEST(TransactionText, DollarsAndCentsComeFromSevenSignificantDigits) {
    ExpectMoneyCases();
    EXPECT_EQ(Transaction(12345.678f).DecimalText(), "12345.68");
}

// A decimal comma, as a German locale has, built in code so the test needs no installed locale.
struct CommaPunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

class GermanLocale : public ::testing::Test {
protected:
    void SetUp() override {
        // The locale object takes ownership of the facet, so nothing here deletes it. A locale
        // built this way has no name, and installing it leaves the C locale alone; that is why the
        // C side is set separately below.
        previousGlobal_ = std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
        const char* current = std::setlocale(LC_ALL, nullptr);
        // Copied at once, since a later setlocale call may overwrite the text the pointer refers
        // to.
        previousC_ = current ? current : "C";
        // The first installed name wins. If none is, setlocale changes nothing and only the C++
        // side has the comma.
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"})
            if (std::setlocale(LC_ALL, name))
                break;
    }
    // Both locales are process-wide, so they are put back for the tests that follow.
    void TearDown() override {
        std::setlocale(LC_ALL, previousC_.c_str());
        std::locale::global(previousGlobal_);
    }

private:
    std::locale previousGlobal_;
    std::string previousC_;
};

TEST_F(GermanLocale, MoneyReadsTheSameUnderADecimalComma) {
    ASSERT_EQ(std::use_facet<std::numpunct<char>>(std::locale()).decimal_point(), ',');
    ExpectMoneyCases();
    // Formatting with the global locale would group the digits and give 1.234 here.
    EXPECT_EQ(Wallet(1234.5f).GetCashAmount(), "1234");
}

TEST(WalletValue, ArithmeticMakesNewWallets) {
    const auto first = std::make_shared<Wallet>(100.0f);
    const Wallet second = *first - 3;
    EXPECT_FLOAT_EQ(second.Cash(), 97.0f);
    EXPECT_FLOAT_EQ(first->Cash(), 100.0f);
    EXPECT_FLOAT_EQ((*first + 2.5f).Cash(), 102.5f);
    EXPECT_FLOAT_EQ(first->Cash(), 100.0f);
    first->ChangeCash(-10);
    EXPECT_FLOAT_EQ(first->Cash(), 90.0f);
}

TEST(WalletValue, ComparesAndShowsWholeDollars) {
    const Wallet w(12.99f);
    EXPECT_EQ(w.GetCashAmount(), "12");
    EXPECT_EQ(Wallet(100).GetCashAmount(), "100");
    EXPECT_TRUE(w >= 12.99f);
    EXPECT_FALSE(w >= 13.0f);
    EXPECT_TRUE(w <= 13.0f);
    EXPECT_TRUE(Wallet(5) == Wallet(5));
    EXPECT_TRUE(Wallet(5) != Wallet(6));
    const Wallet a(5), b(5), c(6);
    // Equality goes by the cash held, not by address: a and b are separate objects. A null on one
    // side is unequal.
    EXPECT_TRUE(Wallet::Equals(&a, &b));
    EXPECT_FALSE(Wallet::Equals(&a, &c));
    EXPECT_FALSE(Wallet::Equals(&a, nullptr));
    EXPECT_TRUE(Wallet::Equals(&a, &a));
}

} // namespace
