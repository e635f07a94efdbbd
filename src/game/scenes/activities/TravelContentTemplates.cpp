// The dialog contents of the road: "Content/Police" (the film of the stop), and the still
// pictures of "Content/SpeedToInterview", "Content/SpillCoffee" and "Content/GoIntoInterview"
// with the pieces that do their work.
#include "game/activities/SceneBits.h"
#include "game/activities/TravelPieces.h"
#include "game/scenes/Templates.h"
#include "game/scenes/activities/ActivityKit.h"

#include <algorithm>

namespace weekwise::scenes::activities {
namespace {

namespace act = ::weekwise::activities;

// A framed picture filling the content.
eui::Widget& Still(eui::Widget& root, const std::string& picture) {
    auto& frame = kit::Panel("Frame", root, ContentSize, {}, kit::Track, 24);
    frame.Stretch(&root);
    auto& art = kit::Picture("Picture", frame, picture, ContentSize - Vec2{16, 16}, {});
    art.SetDepth(frame.Depth() + 1);
    art.Stretch(&frame, 8);
    return art;
}

engine::GameObject& BuildPolice(engine::GameObject* parent) {
    auto& root = kit::Node("Police", parent, ContentSize);
    root.gameObject().AddComponent<act::PoliceRender>();
    auto* police = act::PoliceCar::_lastPolice();
    if (police && police->RenderCamera)
        Film(root, police->RenderCamera);
    else // stopped somewhere with no road to film
        Still(root, "Travel/Police");
    return root.gameObject();
}

// A wisp shows only above the puddle it rises from and thins out towards the top, so a wisp
// on its way round never crosses the table's front.
class SteamWisp : public engine::Component {
public:
    float Puddle = -50, Top = 170, Strength = 0.7f;

protected:
    void Update() override {
        auto* w = gameObject().GetComponent<eui::Widget>();
        if (!w)
            return;
        const float y = w->Position().y;
        const float rise = std::clamp((y - Puddle) / 60, 0.f, 1.f);
        const float fade = std::clamp((Top - y) / 120, 0.f, 1.f);
        w->SetAlpha(Strength * rise * fade);
    }
};

// The café table of the scene, filmed: the picture and steam that keeps rising off it.
eui::View& SpillStage() {
    if (auto* made = engine::Engine::Current().FindPath("SpillStage"))
        return *made->GetComponent<eui::View>();
    auto& stage = Stage("SpillStage", kit::Paper);
    stage.gameObject().Find("Wall")->GetComponent<eui::Sprite>()->SetPicture(
        "Activities/Coffee_Spill");
    const Vec2 wisps[] = {{-70, -40}, {-30, -290}, {-100, -540}};
    for (int i = 0; i < 3; ++i) {
        auto& wisp = kit::Picture("Steam" + std::to_string(i), stage, "Activities/Steam", {40, 100},
                                  wisps[i]);
        wisp.AddDepthToTree(2);
        wisp.SetAlpha(0);
        wisp.gameObject().AddComponent<act::ScrollForever>();
        wisp.gameObject().AddComponent<SteamWisp>();
    }
    return *stage.gameObject().GetComponent<eui::View>();
}

engine::GameObject& BuildSpillCoffee(engine::GameObject* parent) {
    auto& root = kit::Node("SpillCoffee", parent, ContentSize);
    root.gameObject().AddComponent<act::SpillCoffee>();
    Film(root, &SpillStage());
    return root.gameObject();
}

engine::GameObject& BuildSpeedToInterview(engine::GameObject* parent) {
    auto& root = kit::Node("SpeedToInterview", parent, ContentSize);
    root.gameObject().AddComponent<act::ChooseToSpeedToInterview>();
    Still(root, "Activities/Speed_Dash");
    return root.gameObject();
}

engine::GameObject& BuildGoIntoInterview(engine::GameObject* parent) {
    auto& root = kit::Node("GoIntoInterview", parent, ContentSize);
    root.gameObject().AddComponent<act::GoIntoInterview>();
    Still(root, "Activities/Interview_Door");
    return root.gameObject();
}

const RegisterTemplate police("Content/Police", &BuildPolice);
const RegisterTemplate spill("Content/SpillCoffee", &BuildSpillCoffee);
const RegisterTemplate speed("Content/SpeedToInterview", &BuildSpeedToInterview);
const RegisterTemplate door("Content/GoIntoInterview", &BuildGoIntoInterview);

} // namespace
} // namespace weekwise::scenes::activities
