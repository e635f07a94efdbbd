/*
 * Checks that adding a ColorUse component colours the Sprite and the Label on the same object,
 * whichever of them exist.
 */
#include "engine/core/Engine.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/context/GameContext.h"
#include "game/ui/dialogs/ColorUse.h"
#include "game/ui/palette/Constants.h"

#include <gtest/gtest.h>

using namespace weekwise;
using ui::GameColors;

namespace {

TEST(ColorUse, ColoursTheSpriteAndTheLabelThatExist) {
    ScopedGameContext context;
    auto& both = engine::GameObject::Create("Both");
    auto& sprite = both.AddComponent<engine::ui::Sprite>();
    auto& label = both.AddComponent<engine::ui::Label>();
    // Sprite and label are added first, and no frame runs before the checks: the colour must be in
    // place when AddComponent returns.
    both.AddComponent<ui::ColorUse>(GameColors::Uses::CooldownGrey);
    EXPECT_EQ(sprite.GetColor(), ui::Constants::ChoiceFrozenGrey);
    EXPECT_EQ(label.GetColor(), ui::Constants::ChoiceFrozenGrey);

    // With neither part present, the component must cope with having nothing to colour.
    auto& bare = engine::GameObject::Create("Bare");
    bare.AddComponent<ui::ColorUse>(GameColors::Uses::Professionalism);
    auto& lone = engine::GameObject::Create("Lone");
    auto& onlyLabel = lone.AddComponent<engine::ui::Label>();
    lone.AddComponent<ui::ColorUse>(GameColors::Uses::WellBeing);
    EXPECT_EQ(onlyLabel.GetColor(), ui::Constants::PurpleColor);
}

} // namespace
