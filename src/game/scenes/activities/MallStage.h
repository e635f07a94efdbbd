#pragma once

#include "engine/core/GameObject.h"

#include <string>
#include <vector>

// The mall's carousel stage, built from a list of items so a scene (or a test) can name its own.
namespace weekwise::scenes::activities {

struct ShopItem {
    std::string name;    // the item's object; its bought flag is name + "Perm"
    std::string picture; // under assets/pictures
    std::string label;   // the first line of its caption; the price follows
    std::string action;  // the content path of its buy action
};

const std::vector<ShopItem>& ShopItems();
engine::GameObject& BuildMallStage(const std::vector<ShopItem>& items);

} // namespace weekwise::scenes::activities
