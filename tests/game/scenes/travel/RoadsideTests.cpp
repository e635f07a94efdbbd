// The endless roadside: whatever the road does (runs either way, stops, starts again), the row
// keeps its pieces edge to edge across the screen with at most PaddingNumber beyond each edge,
// and reuses the pieces it puts away.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/TestDriver.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widget.h"
#include "game/activities/Roadside.h"
#include "game/context/GameContext.h"
#include "game/frontend/HorizontalMover.h"
#include "game/scenes/TemplateKit.h"
#include "game/scenes/Templates.h"
#include "game/scenes/travel/TravelParts.h"

#include <gtest/gtest.h>

namespace weekwise::scenes::testing {
namespace {

using activities::XLine;
using activities::XMove;
using activities::XPoint;

class Roadside : public ::testing::Test {
protected:
    Roadside() : driver(context->Engine()) {
        driver.Ui().SetDrawEveryFrame(false);
        InstallTemplates(context->Engine());
    }
    ScopedGameContext context;
    engine::ui::TestDriver driver;
};

TEST_F(Roadside, KeepsAtMostItsPaddingOffScreenOnEachSideOverTenThousandFrames) {
    auto& world = kit::Node("Road", nullptr, engine::ui::CanvasSize);
    auto& backdrop = kit::Node("Scenery", &world.gameObject(), {5760, 1080})
                         .gameObject()
                         .AddComponent<frontend::HorizontalMover>();
    backdrop.Speed = 6;
    travel::BuildRoadside(world, backdrop);
    driver.RunFrames(1);
    auto* line = driver.FindComponent<XLine>("Road/Roadside/Line");
    auto* road = driver.FindComponent<XMove>("Road/Roadside");
    ASSERT_TRUE(line && road);
    EXPECT_EQ(road->Speed, -6);
    int most = 0, pieces = 0;
    for (int frame = 0; frame < 10000; ++frame) {
        if (frame == 3000)
            road->Speed = 6; // the trip home runs the other way
        if (frame == 6000)
            road->Speed = 0; // stopped by the police
        if (frame == 6500)
            road->Speed = -15; // and off again, faster than any mode
        driver.RunFrames(1);
        ASSERT_LE(line->OffScreenLeft(), line->PaddingNumber) << "frame " << frame;
        ASSERT_LE(line->OffScreenRight(), line->PaddingNumber) << "frame " << frame;
        // No gap: the row reaches past both edges and its pieces stand edge to edge.
        const XPoint* l = line->LeftEnd();
        const XPoint* r = line->RightEnd();
        ASSERT_LT(l->Transform()->WorldRect().xMin, -960) << "frame " << frame;
        ASSERT_GT(r->Transform()->WorldRect().xMax, 960) << "frame " << frame;
        for (const XPoint* p = l; p->Right(); p = p->Right())
            ASSERT_NEAR(p->Transform()->WorldRect().xMax, p->Right()->Transform()->WorldRect().xMin,
                        0.05f);
        most = std::max({most, line->OffScreenLeft(), line->OffScreenRight()});
        pieces = std::max(pieces,
                          static_cast<int>(driver.Find("Road/Roadside/Line")->Children().size()));
    }
    EXPECT_EQ(most, line->PaddingNumber); // it does keep a full padding, not fewer
    // Put-away pieces come back: made at most once per slot of the row and stack.
    EXPECT_LT(pieces, 2 * line->PaddingNumber + 8 + 5 * 3);
    // Side by side, two pieces never come from the same template.
    for (const XPoint* p = line->LeftEnd(); p->Right(); p = p->Right())
        EXPECT_NE(p->TemplateIndex, p->Right()->TemplateIndex);
}

TEST_F(Roadside, ARowWithAMissingTemplateRemovesItselfAndAPieceWithoutItsPointIsAnError) {
    auto& world = kit::Node("Road", nullptr, engine::ui::CanvasSize);
    auto& bad = kit::Node("Bad", &world.gameObject(), engine::ui::CanvasSize);
    auto& missing = bad.gameObject().AddComponent<XLine>();
    missing.ScreenCamera = &world;
    missing.Templates = {"Roadside/Tree", "Roadside/NoSuchPiece"};

    context->Engine().resources().RegisterTemplate(
        "Roadside/Plain", [](engine::GameObject* parent) -> engine::GameObject& {
            return kit::Node("Plain", parent, {100, 100}).gameObject();
        });
    auto& plain = kit::Node("Plain", &world.gameObject(), engine::ui::CanvasSize);
    auto& pointless = plain.gameObject().AddComponent<XLine>();
    pointless.ScreenCamera = &world;
    pointless.Templates = {"Roadside/Plain"};
    engine::LogCapture log;
    driver.RunFrames(2);
    EXPECT_EQ(driver.Find("Road/Bad"), nullptr);
    EXPECT_TRUE(log.Contains("Roadside/Plain has no XPoint"));
    EXPECT_EQ(driver.Find("Road/Plain/Plain"), nullptr);
}

} // namespace
} // namespace weekwise::scenes::testing
