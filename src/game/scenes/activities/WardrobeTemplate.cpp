// "Stages/Bedroom/Wardrobe": the bedroom's wardrobe, made with the scene; "Content/Wardrobe":
// the dialog content that films it with a caption and the next-outfit arrow.
#include "engine/ui/Tween.h"
#include "game/activities/Wardrobe.h"
#include "game/scenes/Templates.h"
#include "game/scenes/activities/ActivityKit.h"

namespace weekwise::scenes::activities {
namespace {

using ::weekwise::activities::ClothingNext;
using ::weekwise::activities::ClothingRender;
using ::weekwise::activities::ClothingSystem;

// One row supplies one entry to each of the three parallel lists of ClothingSystem, filled in
// BuildWardrobeStage.
struct Outfit {
    const char* picture;
    const char* caption;
    const char* owned; // the flag of having bought it; "" for clothes the player has
};
// The position of a row is its outfit index, and the dressing contents further down pass 0, 1 and
// 2 by hand. Reordering rows therefore changes what those contents put on. A row added at the end
// reaches the wardrobe through the loop over std::size, but needs its own template to be worn by
// an action.
constexpr Outfit Outfits[] = {
    {"Activities/Outfit_Work", "Work clothes", ""},
    {"Activities/Outfit_Comfy", "The comfy hoodie", ""},
    {"Activities/Outfit_Swag", "Hype swag", "HypeSwagPerm"},
};

// One animator moves both doors. Open and Close hold the same two slide tweens, and Close runs
// them at speed -1, so a change to a slide changes both directions.
eui::Animator& CabinetDoors(eui::Widget& stage) {
    auto& cabinet = kit::Node("Cabinet", &stage.gameObject(), ContentSize);
    cabinet.AddDepthToTree(1);
    auto& animator = cabinet.gameObject().AddComponent<eui::Animator>();
    // Holds no tween; the doors are created in the shut position.
    auto& idle = animator.AddState("Shut");
    (void)idle;
    auto& open = animator.AddState("Open");
    auto& close = animator.AddState("Close");
    close.Speed = -1;
    // The side mirrors the numbers: doors 136 wide centred at -68 and 68 meet at x = 0. Slid out
    // to -200 and 200, their inner edges stand at -132 and 132, a gap of 264 that clears the 200
    // wide outfit.
    for (int side : {-1, 1}) {
        auto& door = kit::Picture(side < 0 ? "DoorLeft" : "DoorRight", cabinet,
                                  side < 0 ? "Activities/Wardrobe_DoorLeft"
                                           : "Activities/Wardrobe_DoorRight",
                                  {136, 296}, {side * 68.f, -8});
        // More than the 10 the outfits get, so that shut doors cover the clothes behind them.
        door.AddDepthToTree(20);
        auto& slide = door.gameObject().AddComponent<eui::TweenPosition>(
            Vec2{side * 68.f, -8}, Vec2{side * 200.f, -8}, 0.5f);
        slide.Curve = eui::Ease::EaseInOut;
        open.Add(slide);
        close.Add(slide);
    }
    return animator;
}

// Show and Hide share the fade and the drop, with Hide running them backwards. Wear only scales
// the picture and leaves its alpha alone, so it shows something only on an outfit that is already
// visible.
eui::Animator& OutfitOn(eui::Widget& stage, const Outfit& outfit, int index) {
    auto& picture =
        kit::Picture("Outfit" + std::to_string(index), stage, outfit.picture, {200, 240}, {0, -16});
    picture.AddDepthToTree(10);
    picture.SetAlpha(0);
    auto& fade = picture.gameObject().AddComponent<eui::TweenAlpha>(0.f, 1.f, 0.25f);
    // Falls 30 units, from 14 to the resting -16 where the picture was created, in the same 0.25
    // seconds as the fade.
    auto& drop =
        picture.gameObject().AddComponent<eui::TweenPosition>(Vec2{0, 14}, Vec2{0, -16}, 0.25f);
    drop.Curve = eui::Ease::EaseOut;
    // Starts at 1.16 times the size, 232 wide for the 200 wide picture, and settles at 1.
    auto& bounce =
        picture.gameObject().AddComponent<eui::TweenScale>(Vec2{1.16f, 1.16f}, Vec2{1, 1}, 0.45f);
    bounce.Curve = eui::Ease::Back;
    auto& animator = picture.gameObject().AddComponent<eui::Animator>();
    animator.AddState("Idle");
    animator.AddState("Show").Add(fade).Add(drop);
    auto& hide = animator.AddState("Hide").Add(fade).Add(drop);
    hide.Speed = -1;
    animator.AddState("Wear").Add(bounce);
    return animator;
}

// The parent is ignored, as the stage is made by Stage, which takes none.
engine::GameObject& BuildWardrobeStage(engine::GameObject*) {
    auto& stage = Stage("WardrobeStage", kit::Paper);
    auto* wall = stage.gameObject().Find("Wall")->GetComponent<eui::Sprite>();
    wall->SetPicture("Activities/Wardrobe_Room");
    auto& system = stage.gameObject().AddComponent<ClothingSystem>();
    // All three lists grow in the same pass, so index i means the same outfit in each of them.
    for (int i = 0; i < static_cast<int>(std::size(Outfits)); ++i) {
        system.ClothingOptions.push_back(&OutfitOn(stage, Outfits[i], i));
        system.ClothingNames.emplace_back(Outfits[i].caption);
        system.ClothingOwned.emplace_back(Outfits[i].owned);
    }
    system.Cabinet = &CabinetDoors(stage);
    return stage.gameObject();
}

// `wear`: the outfit the content shows being put on (a dressing action's), or -1 for the
// wardrobe to leaf through.
engine::GameObject& BuildWardrobe(engine::GameObject* parent, int wear) {
    // Null when no wardrobe stage has been made; the content is then still built, with a null view
    // to film.
    auto* system = ClothingSystem::GetLast();
    auto& root = kit::Node("Wardrobe", parent, ContentSize);
    auto& render = root.gameObject().AddComponent<ClothingRender>();
    render.WearOption = wear;
    render.Film = Film(root, system ? system->Render() : nullptr);
    render.ClothingLabel = &CaptionBand(root);

    auto& next = ArrowButton("Next", root, {ContentSize.x / 2 - 64, 0});
    next.gameObject().GetComponent<eui::Widget>()->AddDepthToTree(6);
    auto& clicker = next.gameObject().AddComponent<ClothingNext>();
    clicker.Render = &render;
    render.NextArrow = next.gameObject().GetComponent<eui::Widget>();
    next.OnClick([&clicker] { clicker.OnClick_Button(); });

    // Points at the dialog's buttons until an outfit is picked.
    auto& hint = kit::Picture("SelectArrow", root, "Activities/Hint_Down", {56, 56},
                              {-ContentSize.x / 2 + 56, -ContentSize.y / 2 + 44});
    hint.AddDepthToTree(6);
    // The tween starts from where the hint was just placed, so it follows ContentSize. No animator
    // drives it, hence the PlayForward below.
    auto& bob = hint.gameObject().AddComponent<eui::TweenPosition>(
        hint.Position(), hint.Position() + Vec2{0, -12}, 0.6f);
    bob.Mode = eui::Tween::Style::PingPong;
    bob.Curve = eui::Ease::EaseInOut;
    bob.PlayForward();
    render.SelectArrow = &hint;
    return root.gameObject();
}

const RegisterTemplate wardrobe("Content/Wardrobe",
                               [](engine::GameObject* p) -> engine::GameObject& {
                                   return BuildWardrobe(p, -1);
                               });
// The dressing actions' contents, one per outfit in the order of `Outfits`.
const RegisterTemplate wearWork("Content/WardrobeWork",
                                [](engine::GameObject* p) -> engine::GameObject& {
                                    return BuildWardrobe(p, 0);
                                });
const RegisterTemplate wearComfy("Content/WardrobeComfy",
                                 [](engine::GameObject* p) -> engine::GameObject& {
                                     return BuildWardrobe(p, 1);
                                 });
const RegisterTemplate wearSwag("Content/WardrobeSwag",
                                [](engine::GameObject* p) -> engine::GameObject& {
                                    return BuildWardrobe(p, 2);
                                });
// The stage that the four contents above film through ClothingSystem::GetLast.
const RegisterTemplate wardrobeStage(StagePath("Bedroom", "Wardrobe"), &BuildWardrobeStage);

} // namespace
} // namespace weekwise::scenes::activities
