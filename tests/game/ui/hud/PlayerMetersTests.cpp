/*
 * Two meters are tied to player statistics and the engine is stepped frame by frame to see when
 * they move. A statistic set before ThePlayer::Initialize stays hidden until then and shows as a
 * share of 1000, so 250 gives 0.25.
 */
#include "engine/core/Engine.h"
#include "engine/ui/Widget.h"
#include "game/context/GameContext.h"
#include "game/ui/hud/HorizontalMeter.h"
#include "game/ui/hud/PlayerMeters.h"
#include "game/world/ThePlayer.h"

#include <gtest/gtest.h>

using namespace weekwise;
using world::StatType;
using world::ThePlayer;

namespace {

ui::HorizontalMeter& MakeMeter(const char* name) {
    auto& object = engine::GameObject::Create(name);
    object.AddComponent<engine::ui::Widget>();
    return object.AddComponent<ui::HorizontalMeter>();
}

TEST(PlayerMeters, FollowTheStatisticsOnceThePlayerIsInitialised) {
    ScopedGameContext context;
    auto& engine = context->Engine();
    auto& health = MakeMeter("Health");
    auto& social = MakeMeter("Social");
    auto& meters = engine::GameObject::Create("Meters").AddComponent<ui::PlayerMeters>();
    // The null meter for Comfort makes sure that an entry without a meter is passed over, not
    // followed, while its neighbours still update.
    meters.meters = {
        {StatType::Health, &health}, {StatType::Social, &social}, {StatType::Comfort, nullptr}};
    ThePlayer::SetStat(StatType::Health, 250);

    engine.RunFrames(1);
    EXPECT_FLOAT_EQ(health.Value(), 0.0f) << "nothing moves before the player starts";

    ThePlayer::Initialize();
    engine.RunFrames(1);
    EXPECT_FLOAT_EQ(health.Value(), 0.25f);
    EXPECT_FLOAT_EQ(social.Value(), 0.0f);

    ThePlayer::SetStat(StatType::Social, 1000);
    engine.RunFrames(2);
    EXPECT_FLOAT_EQ(social.Value(), 1.0f);
}

} // namespace
