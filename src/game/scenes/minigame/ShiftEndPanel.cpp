// The end panel: base pay, tips, a stack of bills and the total.
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Collider.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Tween.h"
#include "game/minigame/EndMinigamePanel.h"
#include "game/minigame/GameManager.h"
#include "game/scenes/minigame/ShiftKit.h"
#include "game/scenes/minigame/ShiftTemplates.h"
#include "game/ui/palette/GameColors.h"

namespace weekwise::scenes::shift {

namespace {

using engine::GameObject;
using weekwise::ui::GameColors;

// Base depth of the whole panel; the offsets added to it decide what covers what, from the
// backdrop at P up to the bill stack at P + 20.
constexpr int P = Depth::Panels;
// Centres, not left edges: a word 320 wide at -330 starts at -490, level with the left end of the
// rule below the rows (-190 - 300).
constexpr float WordX = -330;
constexpr float ValueX = -20;
const engine::Color Money = ui::Constants::StringToColor("#2e8b3a");

// A word that slides in from off the card, and its counter beside it (transparent at first).
eui::TweenPosition& Row(GameObject& card, const std::string& name, const std::string& word, float y,
                        eui::Label*& value, const std::string& initial) {
    // Made at its resting place, then moved off by the SetPosition below once the tween exists.
    auto& label =
        Text(name + "Word", card, word, 44, {320, 70}, {WordX, y}, P + 3, Ink, eui::HAlign::Left);
    auto& slide =
        label.gameObject().AddComponent<eui::TweenPosition>(Vec2{-1500, y}, Vec2{WordX, y}, 0.3f);
    slide.Curve = eui::Ease::EaseOut;
    // The tween is rewound and the label is also put at the start by hand, so the word is already
    // off the card before the slide is played. At -1500 its right edge is at -1340, well past the
    // card's left edge at -620.
    slide.ResetToBeginning();
    label.SetPosition(-1500, y);
    // Handed back through the reference parameter, because the return value is already taken by
    // the tween.
    value = &Text(name + "Value", card, initial, 52, {240, 70}, {ValueX, y}, P + 3, Money,
                  eui::HAlign::Right);
    value->SetBold(true);
    value->SetAlpha(0);
    return slide;
}

} // namespace

void BuildEndPanel(GameObject& canvas, minigame::GameManager& manager) {
    auto& root = Node("EndPanel", canvas, eui::CanvasSize, {}, P).gameObject();
    auto& panel = root.AddComponent<minigame::EndMinigamePanel>();
    // The dark overlay of every screen: black at half strength.
    auto& backdrop = Plate("Backdrop", root, eui::CanvasSize, {}, engine::Color{0, 0, 0, 1}, 0, P);
    // The colour is opaque black, and the half strength comes from the widget's alpha.
    backdrop.SetAlpha(0.5f);
    // The collider gives the full-canvas backdrop an area that takes pointer input, so touches
    // beside the card don't reach what lies below.
    backdrop.gameObject().AddComponent<eui::Collider>();
    panel.mainPanel = &backdrop;
    auto& card = Plate("Card", root, {1240, 800}, {}, Paper, 36, P + 1).gameObject();
    Text("Title", card, "Shift over!", 64, {900, 90}, {0, 320}, P + 2).SetBold(true);

    // The tween and the counter label of a row are stored together; the panel needs the first to
    // slide the word in and the second to show the amount.
    panel.baseTipsTween = &Row(card, "Base", "Base pay", 170, panel.BaseTipsValue, "$0");
    panel.gameTipsTween = &Row(card, "Tips", "Tips", 70, panel.GameTipsValue, "$0");
    Plate("Rule", card, {600, 6}, {-190, 10}, ui::Constants::StringToColor("#d9d2c3"), 3, P + 2);

    // The word and value are children of this node, so moving or scaling it carries both along.
    auto& total = Node("Total", card, {640, 110}, {-190, -70}, P + 3);
    Text("Word", total.gameObject(), "You earned", 44, {330, 90}, {-140, 0}, P + 3, Ink,
         eui::HAlign::Left)
        .SetBold(true);
    panel.totalTipsValue = &Text("Value", total.gameObject(), "$20", 72, {280, 100}, {170, 0},
                                 P + 3, Money, eui::HAlign::Right);
    panel.totalTipsValue->SetBold(true);
    // The end point repeats the node's own position of -190, -70; change both together, or the
    // total comes to rest away from its layout place.
    auto& bring = total.gameObject().AddComponent<eui::TweenPosition>(Vec2{-190, -900},
                                                                      Vec2{-190, -70}, 0.4f);
    bring.Curve = eui::Ease::Back;
    bring.ResetToBeginning();
    // Starts below the card, whose bottom edge is at -400.
    total.SetPosition(-190, -900);
    panel.TotalTipsTween = &bring;
    auto& punch = Node("Punch", card, {10, 10}, {}, P + 3)
                      .gameObject()
                      .AddComponent<eui::TweenScale>(Vec2{1.25f, 1.25f}, Vec2{1, 1}, 0.25f);
    // The tween lives on a small node of its own but acts on the total, shrinking it from 1.25 to
    // normal size.
    punch.SetTarget(&total);
    panel.punchOutTween = &punch;

    // The bills pile up on the right, one per dollar.
    auto& stack = Node("Stack", card, {300, 600}, {360, 0}, P + 20);
    // Lies at P + 2, above the card at P + 1 but under the stack's own depth of P + 20.
    Plate("Shadow", stack.gameObject(), {240, 26}, {0, -286}, {0, 0, 0, 0.12f}, 13, P + 2);
    panel.stack = &stack;
    panel.startStackPosition = {0, -292};
    panel._height = 11;

    auto& collect = MakeButton("Collect", card, "COLLECT", GameColors::CONFIRM_GREEN, {400, 110},
                               {-190, -300}, P + 3);
    collect.OnClick([&manager] { manager.OnClick_EndPanel(); });
    manager.endPanel = &panel;
}

} // namespace weekwise::scenes::shift
