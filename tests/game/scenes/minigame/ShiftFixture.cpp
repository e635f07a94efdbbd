/*
 * Builds a work shift on a context of its own and gives tests the means to play it by taps, drags
 * and frames. The constructor leaves the shift laid out but not started, so a test calls
 * StartShift before it plays. Tables are reached through the shared manager pointer, widgets by
 * path under the canvas, and a point read from either holds for the moment it was read.
 */
#include "game/scenes/minigame/ShiftFixture.h"

#include "engine/core/Engine.h"
#include "engine/ui/UiSystem.h"
#include "game/scenes/minigame/WorkShift.h"
#include "game/sound/AudioSetup.h"

#include <cstdlib>

namespace weekwise::scenes::testing {

Shift::Shift(std::uint64_t seed) : context(seed), driver(context->Engine()) {
    sound::ConfigureAudio(true);
    // Screenshots draw the frames they keep; the rest only lay out.
    driver.Ui().SetDrawEveryFrame(false);
    RegisterMinigameTemplates(context->Engine().resources());
    manager = StartWorkShift(nullptr);
    driver.RunFrames(2);
}

void Shift::StartShift() {
    ASSERT_TRUE(driver.Tap(std::string(Canvas) + "/ReadyPanel/Card/Start")) << driver.LastError();
    driver.RunSeconds(0.3);
}

minigame::BaseTable& Shift::TableById(int id) {
    auto* t = manager->GetTableFromID(id);
    EXPECT_NE(t, nullptr) << "table " << id;
    return *t;
}

// The flags and type are in place before GetTableState and BeginState run, and a frame passes
// before the caller aims at the new state object.
void Shift::SetState(minigame::BaseTable& table, minigame::TableType type, bool served,
                     bool orderTaken) {
    if (auto* obj = table.StateObject())
        obj->Destroy();
    table.type = type;
    table.served = served;
    table.orderTaken = orderTaken;
    table.GetTableState();
    table.BeginState(false);
    driver.RunFrames(1);
}

void Shift::DragFromTo(eui::Vec2 from, eui::Vec2 to, int steps) {
    driver.DragPoints(from, to, steps);
    driver.RunFrames(2);
}

eui::Vec2 Shift::StateCenter(minigame::BaseTable& table) {
    auto* obj = table.StateObject();
    EXPECT_NE(obj, nullptr);
    auto* w = obj ? obj->GetComponent<eui::Widget>() : nullptr;
    return w ? w->WorldCenter() : eui::Vec2{};
}

eui::Vec2 Shift::CenterOf(const std::string& path) {
    auto* w = driver.FindWidget(std::string(Canvas) + "/" + path);
    EXPECT_NE(w, nullptr) << path;
    return w ? w->WorldCenter() : eui::Vec2{};
}

void Shift::Snap(const std::string& name) {
    if (const char* dir = std::getenv("WEEKWISE_SHOTS")) {
        // Drawing is off for ordinary frames, so the picture is drawn here before it is saved.
        driver.Ui().Draw();
        driver.Screenshot(std::filesystem::path(dir) / (name + ".png"));
    }
}

} // namespace weekwise::scenes::testing
