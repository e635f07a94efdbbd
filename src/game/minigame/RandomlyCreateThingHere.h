#pragma once

#include "engine/core/Component.h"
#include "game/minigame/Refs.h"

#include <string>

namespace weekwise::minigame {

// A spot that may show a decoration (a plant, a lamp) when it is made; at most one of them
// exists at a time across all such spots of the game context.
class RandomlyCreateThingHere final : public engine::Component {
public:
    RandomlyCreateThingHere(std::string templatePath, float chance)
        : ChanceOfCreate(chance), Template(std::move(templatePath)) {}

    float ChanceOfCreate = 0.5f;
    std::string Template; // a template path; empty: nothing

    static engine::GameObject* LastInstance();

protected:
    void Awake() override;
};

} // namespace weekwise::minigame
