// "PhoneCallUI/YourTextMessage" and "PhoneCallUI/TheirTextMessage": one speech bubble, a row
// across the conversation with the bubble at its left (theirs) or right (yours) edge, standing
// on the row's origin (its slot).
#include "engine/core/GameObject.h"
#include "engine/ui/Tween.h"
#include "game/scenes/Templates.h"
#include "game/scenes/phone/PhoneKit.h"
#include "game/ui/phone/PhoneAction.h"
#include "game/ui/phone/TextMessageScript.h"

namespace weekwise::scenes::phone {

namespace {

constexpr float RowWidth = 500;
constexpr float GrowSeconds = 0.2f;  // the scale tween: grow in, shrink away
constexpr float MoveSeconds = 0.25f; // the position tween: one slot up
constexpr float TailSize = 30;

engine::GameObject& BuildBubble(engine::GameObject* parent, bool yours) {
    auto& object =
        engine::GameObject::Create(yours ? "YourTextMessage" : "TheirTextMessage", parent);
    auto& root = object.AddComponent<eui::Widget>(Vec2{RowWidth, 100});
    if (auto* p = parent ? parent->GetComponent<eui::Widget>() : nullptr)
        root.SetDepth(p->Depth());
    const Color fill = yours ? ui::Constants::LightBlueColor : Color::White();
    const Color ink = yours ? Color::White() : Ink;

    auto& shadow = Panel("Shadow", root, {100, 100}, {0, -4}, Shadow, 24, 0);
    auto& body = Panel("Bubble", root, {100, 100}, {0, 0}, fill, 24, 1);
    auto& tail = Picture("Tail", "Phone/Bubble_Tail", body, {TailSize, TailSize}, {0, 0}, 0);
    tail.SetColor(fill);
    tail.SetFlipX(yours);
    // The tail hangs below the bubble's outer lower corner.
    // It tucks into the rounded corner, so the bubble and tail read as one shape.
    tail.SetAnchor(eui::Edge::Bottom, &body, 0, -10);
    tail.SetAnchor(eui::Edge::Top, &body, 0, TailSize - 10);
    if (yours) {
        tail.SetAnchor(eui::Edge::Right, &body, 1, 10);
        tail.SetAnchor(eui::Edge::Left, &body, 1, 10 - TailSize);
    } else {
        tail.SetAnchor(eui::Edge::Left, &body, 0, -10);
        tail.SetAnchor(eui::Edge::Right, &body, 0, TailSize - 10);
    }
    shadow.Stretch(&body);
    shadow.SetAnchor(eui::Edge::Bottom, &body, 0, -4);
    shadow.SetAnchor(eui::Edge::Top, &body, 1, -4);

    auto& words = Text("Words", root, "", 30, {400, 40}, {0, 0}, ink, eui::HAlign::Left, false, 2);
    words.SetWrap(true);
    words.SetOverflow(eui::Overflow::Overflow);

    auto& bubble = object.AddComponent<ui::TextMessageScript>();
    bubble.words = &words;
    bubble.theWidget = &body;
    bubble.yours = yours;
    bubble.maxTextWidth = 400;
    auto& grow = object.AddComponent<eui::TweenScale>(Vec2{1, 1}, Vec2{0, 0}, GrowSeconds);
    grow.Curve = eui::Ease::EaseOut;
    grow.SetIgnoreTimeScale(true);
    bubble._tween = &grow;
    auto& move = object.AddComponent<eui::TweenPosition>(Vec2{}, Vec2{}, MoveSeconds);
    move.Curve = eui::Ease::EaseInOut;
    bubble._tweenPos = &move;
    // Hidden until it appears.
    words.SetEnabled(false);
    body.SetEnabled(false);
    shadow.SetEnabled(true);
    root.SetScale(0);
    return object;
}

const RegisterTemplate yourMessage(ui::PhoneAction::YOUR_MESSAGE,
                                   [](engine::GameObject* p) -> engine::GameObject& {
                                       return BuildBubble(p, true);
                                   });
const RegisterTemplate theirMessage(ui::PhoneAction::THEIR_MESSAGE,
                                    [](engine::GameObject* p) -> engine::GameObject& {
                                        return BuildBubble(p, false);
                                    });

} // namespace
} // namespace weekwise::scenes::phone
