// "Stages/Mall/Carousel": the clothing store's carousel of things to buy, made with the mall;
// "Content/Shopping": the dialog content that films it, with its caption and two arrows.
#include "game/activities/MallItems.h"
#include "game/content/ContentStore.h"
#include "game/scenes/Templates.h"
#include "game/scenes/activities/ActivityKit.h"
#include "game/scenes/activities/MallStage.h"

namespace weekwise::scenes::activities {

using ::weekwise::activities::CarouselSlide;
using ::weekwise::activities::MallItemNext;
using ::weekwise::activities::MallItemRender;
using ::weekwise::activities::MallItemSystem;

// Built on the first call and kept until the program ends, so the reference stays valid. The order
// here is the order of the stage's item lists.
const std::vector<ShopItem>& ShopItems() {
    static const std::vector<ShopItem> items = {
        {"HypeSwag", "Activities/Item_HypeSwag", "Hype swag", "Actions/Mall/HypeSwag"},
        {"DressShirt", "Activities/Item_DressShirt", "Dress shirt", "Actions/Mall/DressShirt"},
        {"Sunglasses", "Activities/Item_Sunglasses", "Sunglasses", "Actions/Mall/Sunglasses"},
        {"WorkShoes", "Activities/Item_WorkShoes", "Work shoes", "Actions/Mall/WorkShoes"},
    };
    return items;
}

namespace {

// Makes one item waiting outside the stage: at x 420 and 200 wide it starts at 320, while the
// stage ends at 281. Out mirrors that on the left.
eui::Animator& Item(eui::Widget& stage, const ShopItem& item, float total, float half) {
    auto& picture = kit::Picture(item.name, stage, item.picture, {200, 200}, {420, 32});
    picture.AddDepthToTree(10);
    auto& slide = picture.gameObject().AddComponent<CarouselSlide>();
    slide.In = {420, 32};
    slide.Middle = {0, 32};
    slide.Out = {-420, 32};
    // A fraction of the whole slide, not seconds: a total of 2 with a half of 1 would give 0.5.
    // The total must not be zero.
    slide.half = half / total;
    slide.Duration = total;
    auto& animator = picture.gameObject().AddComponent<eui::Animator>();
    auto& anim = animator.AddState("Anim").Add(slide);
    anim.SpeedParameter = "Direction";
    return animator;
}

} // namespace

// Fills three lists in step: index i in MallItemOptions, MallItemActions and MallItemStrings is
// the same item, so each pass must push exactly once to each.
engine::GameObject& BuildMallStage(const std::vector<ShopItem>& items) {
    auto& stage = Stage("MallStage", kit::Paper);
    // Finds the panel by the name Stage gives it; renaming it there breaks this line.
    stage.gameObject().Find("Wall")->GetComponent<eui::Sprite>()->SetPicture(
        "Activities/Mall_Store");
    auto& system = stage.gameObject().AddComponent<MallItemSystem>();
    for (const auto& item : items) {
        auto action = content::Store().Get<content::ActionData>(item.action);
        system.MallItemOptions.push_back(
            &Item(stage, item, system.totalAnimationTime, system.halfAnimationTime));
        // Pushed even when null, to keep the three lists aligned.
        system.MallItemActions.push_back(action);
        // A caption without its action reads "Missing".
        system.MallItemStrings.push_back(action ? item.label + "|" + action->CostParsed().ToString()
                                                : "");
    }
    return stage.gameObject();
}

namespace {

// The stage has to exist before this content is built. Without one, GetLast gives null here, the
// frame stays empty and render.Film is null, but the caption and arrows are still made.
engine::GameObject& BuildShopping(engine::GameObject* parent) {
    auto* system = MallItemSystem::GetLast();
    auto& root = kit::Node("Shopping", parent, ContentSize);
    auto& render = root.gameObject().AddComponent<MallItemRender>();
    render.Film = Film(root, system ? system->Render() : nullptr);
    render.MallItemLabel = &CaptionBand(root, 300, 2);

    // Slot 0 is Next and slot 1 is Prev. They sit at x 217 and -217, from 562 / 2 - 64.
    MallItemNext* arrows[2] = {};
    for (int i = 0; i < 2; ++i) {
        const bool forward = i == 0;
        auto& button = ArrowButton(forward ? "Next" : "Prev", root,
                                   {(forward ? 1 : -1) * (ContentSize.x / 2 - 64), 16}, !forward);
        button.gameObject().GetComponent<eui::Widget>()->AddDepthToTree(6);
        auto& clicker = button.gameObject().AddComponent<MallItemNext>();
        clicker.Render = &render;
        clicker.next = forward;
        // The closure refers to the component itself, not to the loop's local name, and the
        // component lives on the button's own object.
        button.OnClick([&clicker] { clicker.OnClick_Button(); });
        arrows[i] = &clicker;
        (forward ? render.ForwardArrow : render.PrevArrow) =
            button.gameObject().GetComponent<eui::Widget>();
    }
    // Linked only after the loop, as each arrow needs the other to exist.
    arrows[0]->otherButton = arrows[1];
    arrows[1]->otherButton = arrows[0];
    return root.gameObject();
}

const RegisterTemplate shopping("Content/Shopping", &BuildShopping);
// The stage is a root object of the scene, so the parent passed in is ignored.
const RegisterTemplate carousel(StagePath("Mall", "Carousel"),
                                [](engine::GameObject*) -> engine::GameObject& {
                                    return BuildMallStage(ShopItems());
                                });

} // namespace
} // namespace weekwise::scenes::activities
