#pragma once

#include <memory>
#include <string>

namespace weekwise::world {

// The player's cash in dollars. A wallet is a shared object (held as std::shared_ptr<Wallet>;
// the world, saves and displays may point to the same one); its arithmetic never changes a
// wallet but makes a new one.
class Wallet {
public:
    Wallet() = default;
    explicit Wallet(float startCash) : _cash(startCash) {}

    float Cash() const { return _cash; }
    // Whole dollars as digits without "$": "100", "12" for 12.99.
    std::string GetCashAmount() const;
    // In place: the one operation that changes a wallet.
    void ChangeCash(float change) { _cash += change; }

    friend Wallet operator-(const Wallet& w, float amount) { return Wallet(w._cash - amount); }
    friend Wallet operator+(const Wallet& w, float amount) { return Wallet(w._cash + amount); }
    friend bool operator>=(const Wallet& w, float amount) { return w._cash >= amount; }
    friend bool operator<=(const Wallet& w, float amount) { return w._cash <= amount; }
    friend bool operator==(const Wallet& a, const Wallet& b) { return a._cash == b._cash; }

    // Same cash, or the very same wallet.
    static bool Equals(const Wallet* a, const Wallet* b);

private:
    float _cash = 0;
};

using WalletPtr = std::shared_ptr<Wallet>;

} // namespace weekwise::world
