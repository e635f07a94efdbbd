#pragma once

#include "engine/core/Component.h"
#include "game/world/Wallet.h"

#include <memory>

namespace weekwise::engine::ui {
class Label;
}

namespace weekwise::ui {

// The cash on the top bar, in whole dollars; the label is written only when the cash changes.
class WalletUI : public engine::Component {
public:
    engine::ui::Label* MoneyLabel = nullptr;

protected:
    void Update() override;

private:
    // A copy of the wallet last shown: the world's wallet may change in place, and a shared
    // reference would then never differ from it.
    std::shared_ptr<world::Wallet> _lastMoney = std::make_shared<world::Wallet>(-1.0f);
};

} // namespace weekwise::ui
