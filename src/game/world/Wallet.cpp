/*
 * Shows cash through Transaction's whole dollars and compares wallets by pointer first, so two
 * nulls are equal.
 */
#include "game/world/Wallet.h"

#include "game/world/Transaction.h"

namespace weekwise::world {

std::string Wallet::GetCashAmount() const {
    return std::to_string(Transaction(_cash).Dollars());
}

bool Wallet::Equals(const Wallet* a, const Wallet* b) {
    if (a == b)
        return true;
    return a && b && a->_cash == b->_cash;
}

} // namespace weekwise::world
