/*
 * Compares the world's cash with the copy last shown and, on a difference, copies the wallet and
 * writes its text; without a wallet the label stays as it was.
 */
#include "game/ui/hud/WalletUI.h"

#include "engine/ui/Label.h"
#include "game/world/TheWorld.h"

namespace weekwise::ui {

void WalletUI::Update() {
    const auto money = world::TheWorld::Money();
    if (!money || money->Cash() == _lastMoney->Cash())
        return;
    _lastMoney = std::make_shared<world::Wallet>(*money);
    if (MoneyLabel)
        MoneyLabel->SetText(_lastMoney->GetCashAmount());
}

} // namespace weekwise::ui
