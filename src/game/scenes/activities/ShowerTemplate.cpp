// "Stages/Bathroom/Shower": the shower and the mirror beside it, made with the bathroom;
// "Content/Shower": the dialog content that films them.
#include "game/activities/Shower.h"
#include "game/scenes/Templates.h"
#include "game/scenes/activities/ActivityKit.h"

namespace weekwise::scenes::activities {
namespace {

using ::weekwise::activities::ShowerAnimation;
using ::weekwise::activities::ShowerRender;
using ::weekwise::activities::WaterParticles;

// Ignores the parent, as the stage is a root object. The ShowerAnimation component is added first,
// then handed each piece as it is made.
engine::GameObject& BuildShowerStage(engine::GameObject*) {
    auto& stage = Stage("ShowerStage", kit::Paper);
    stage.gameObject().Find("Wall")->GetComponent<eui::Sprite>()->SetPicture(
        "Activities/Shower_Room");
    auto& shower = stage.gameObject().AddComponent<ShowerAnimation>();

    auto& water = kit::Node("Water", &stage.gameObject(), {88, 178}, {-47, -2});
    // Puts the water between the wall, 1 above the stage, and the curtains and mirrors, which end
    // up 9 above it.
    water.AddDepthToTree(4);
    shower.ParticleEffect = &water.gameObject().AddComponent<WaterParticles>();

    // Both curtains hang from the same left edge: -225 - 32 and -179 - 78 are each -257. Keep that
    // when resizing one, or the curtain shifts as it changes. The closed one ends at -101, just
    // left of the water at -91.
    shower.NormalCurtain = &kit::Picture("NormalCurtain", stage, "Activities/Shower_CurtainOpen",
                                         {64, 256}, {-225, -7});
    shower.ShowerCurtain = &kit::Picture("ShowerCurtain", stage, "Activities/Shower_CurtainClosed",
                                         {156, 256}, {-179, -7});
    // The two mirrors share one size and place, so one can stand in for the other without a shift.
    shower.NormalMirror =
        &kit::Picture("NormalMirror", stage, "Activities/Shower_Mirror", {128, 168}, {176, 31});
    shower.ShowerMirror = &kit::Picture("ShowerMirror", stage, "Activities/Shower_MirrorSteamed",
                                        {128, 168}, {176, 31});
    for (auto* w :
         {shower.NormalCurtain, shower.ShowerCurtain, shower.NormalMirror, shower.ShowerMirror})
        w->AddDepthToTree(8);
    return stage.gameObject();
}

engine::GameObject& BuildShower(engine::GameObject* parent) {
    auto* shower = ShowerAnimation::GetLast();
    auto& root = kit::Node("Shower", parent, ContentSize);
    auto& render = root.gameObject().AddComponent<ShowerRender>();
    render.Film = Film(root, shower ? shower->Camera() : nullptr);
    return root.gameObject();
}

const RegisterTemplate showerContent("Content/Shower", &BuildShower);
const RegisterTemplate showerStage(StagePath("Bathroom", "Shower"), &BuildShowerStage);

} // namespace
} // namespace weekwise::scenes::activities
