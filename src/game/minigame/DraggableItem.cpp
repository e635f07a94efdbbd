/*
 * Lets the player drag an item by a stand-alone icon on the shift's canvas. BeginDrag creates the
 * icon and lights the goals, each move updates its place and look, and EndDrag either uses it up
 * on an accepting goal or starts the flight home. All of them work through draggingIcon, which
 * stays set during that flight too. The same box test decides both the look under the finger and
 * the final drop.
 */
#include "game/minigame/DraggableItem.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Tween.h"
#include "game/minigame/TableInteraction.h"
#include "game/ui/palette/GameColors.h"

#include <algorithm>

namespace weekwise::minigame {

namespace eui = engine::ui;
using eui::Vec2;

namespace {
// Above everything of the shift but its panels.
constexpr int IconDepth = 900;

const engine::Color OffGoalTint{0.78f, 0.78f, 0.78f, 1};
constexpr float GlowMargin = 22;
// The glow breathes, so a goal far from the finger still catches the eye.
constexpr float GlowAlphaLow = 0.5f, GlowAlphaHigh = 0.9f, GlowBreathSeconds = 0.45f;
} // namespace

void DraggableItem::BeginDrag(Vec2 pos) {
    // There is one icon at a time, so a drag is refused while one is out or still flying home.
    if (!interact || _inReturnRoutine || draggingIcon)
        return;
    inGoalPosition = false;
    auto* canvas = FindInShift("Canvas");
    auto* plane = canvas ? canvas->GetComponent<eui::Widget>() : nullptr;
    if (!plane || !draggableImage)
        return;
    auto& object = engine::GameObject::Create("icon", canvas);
    auto& icon = object.AddComponent<eui::Sprite>(draggableImage->Picture());
    draggingImageOriginalSize = specifiedDragSize ? dragSize : draggableImage->Size();
    icon.SetSize(draggingImageOriginalSize);
    icon.SetDepth(plane->Depth() + IconDepth);
    object.BringToFront();
    draggingIcon = &icon;
    draggingPlane = plane;
    ShowGoals();
    SetDraggedPosition(pos);
}

// Glows are made once per pick-up, for the goals active at that moment; the old set is dropped
// first so none is left behind.
void DraggableItem::ShowGoals() {
    HideGoals();
    for (const auto& ref : goalPositions) {
        auto* goal = ref.get();
        if (!goal || !goal->gameObject().ActiveInHierarchy())
            continue;
        auto& o = engine::GameObject::Create("GoalGlow", &goal->gameObject());
        auto& glow = o.AddComponent<eui::Sprite>();
        const eui::Vec2 scale = goal->WorldScale();
        // The glow is a child of the goal and takes on its scale, so the margin is divided by it:
        // at scale 0.5, 22 * 2 / 0.5 adds 88 local units, which show as 44 on the canvas, 22 on
        // each side.
        glow.SetSize(goal->Size() + eui::Vec2{GlowMargin * 2 / scale.x, GlowMargin * 2 / scale.y});
        glow.SetColor(weekwise::ui::GameColors::CONFIRM_GREEN); // "here", as the Done button
        glow.SetCornerRadius(28);
        glow.SetDepth(goal->Depth() - 1);
        glow.SetAlpha(GlowAlphaLow);
        auto& breath =
            o.AddComponent<eui::TweenAlpha>(GlowAlphaLow, GlowAlphaHigh, GlowBreathSeconds);
        breath.Mode = eui::Tween::Style::PingPong;
        breath.Curve = eui::Ease::EaseInOut;
        breath.PlayForward();
        glows_.emplace_back(&o);
    }
}

void DraggableItem::HideGoals() {
    for (const auto& ref : glows_)
        if (auto* o = ref.get())
            o->Destroy();
    glows_.clear();
}

void DraggableItem::SetDraggedPosition(Vec2 pos) {
    auto* icon = draggingIcon.get();
    auto* plane = draggingPlane.get();
    if (!interact || !icon || !plane)
        return;
    icon->SetPosition(plane->WorldToLocal(pos));
    const bool onGoal = ContainedInGoal(pos);
    icon->SetColor(onGoal ? engine::Color::White() : OffGoalTint);
    icon->SetScale(onGoal ? 1.0f : OffGoalScale);
}

bool DraggableItem::ContainedInGoal(Vec2 position) {
    // The box keeps the icon's full size even off a goal: an icon 100 wide is then drawn 80 wide
    // but still tested as 100. Of several overlapped goals the first in goalPositions wins, not
    // the nearest.
    const eui::Rect box = eui::Rect::FromCenter(position, draggingImageOriginalSize);
    for (const auto& ref : goalPositions) {
        auto* goal = ref.get();
        if (!goal || !goal->gameObject().ActiveInHierarchy())
            continue;
        if (box.Overlaps(goal->WorldRect())) {
            containedTransform = goal;
            return true;
        }
    }
    containedTransform = {};
    return false;
}

bool DraggableItem::CheckInGoalPosition(Vec2 pos) {
    if (!draggingIcon || !ContainedInGoal(pos))
        return false;
    // A refusal leaves inGoalPosition false, and EndDrag treats it like a miss. The flag is set
    // before CompleteInteractable, so the table's reaction can already read it.
    if (!AcceptDrop(*containedTransform.get()))
        return false;
    inGoalPosition = true;
    if (auto* target = containedTransform->gameObject().GetComponent<TableInteraction>())
        target->CompleteInteractable();
    return true;
}

void DraggableItem::EndDrag(Vec2 pos) {
    if (!draggingIcon)
        return;
    HideGoals();
    const bool onGoal = CheckInGoalPosition(pos);
    // Fetched after the drop test, since completing the interaction can run code that removes the
    // icon, as DestroyRoutine does.
    auto* icon = draggingIcon.get();
    if (!icon)
        return;
    if (onGoal) {
        icon->gameObject().Destroy();
        draggingIcon = {};
    } else {
        StartRoutine(FlyBack(icon->Position()));
    }
}

Vec2 DraggableItem::HomePosition() const {
    auto* plane = draggingPlane.get();
    auto* own = gameObject().GetComponent<eui::Widget>();
    if (!plane || !own)
        return {};
    return plane->WorldToLocal(own->WorldCenter());
}

// Home is worked out anew each frame, so the icon still lands on an item that moves during the
// flight. Progress is elapsed / ReturnSeconds: 0.05 s of 0.2 is a quarter of the way, and a long
// last frame is capped at 1.
engine::Routine DraggableItem::FlyBack(Vec2 from) {
    _inReturnRoutine = true;
    float elapsed = 0;
    while (elapsed < ReturnSeconds) {
        co_await engine::Wait::EndOfFrame();
        elapsed += engine().time().DeltaTime();
        if (auto* icon = draggingIcon.get())
            icon->SetPosition(
                eui::Lerp(from, HomePosition(), std::min(1.0f, elapsed / ReturnSeconds)));
    }
    if (auto* icon = draggingIcon.get())
        icon->gameObject().Destroy();
    draggingIcon = {};
    _inReturnRoutine = false;
}

// A goal is kept once, so ShowGoals puts a single glow behind it.
void DraggableItem::AddGoal(eui::Widget* goal) {
    if (goal && !HasGoal(goal))
        goalPositions.emplace_back(goal);
}

bool DraggableItem::Beckoning() const {
    if (!interact || draggingIcon || _inReturnRoutine)
        return false;
    return std::any_of(goalPositions.begin(), goalPositions.end(), [](const Ref<eui::Widget>& g) {
        return g.get() && g->gameObject().ActiveInHierarchy();
    });
}

bool DraggableItem::HasGoal(const eui::Widget* goal) const {
    return std::any_of(goalPositions.begin(), goalPositions.end(),
                       [goal](const Ref<eui::Widget>& g) { return g.get() == goal; });
}

void DraggableItem::DestroyRoutine() {
    // Clearing the reference here leaves OnDestroy no icon to remove a second time.
    if (auto* icon = draggingIcon.get())
        icon->gameObject().Destroy();
    draggingIcon = {};
    gameObject().Destroy();
}

void DraggableItem::OnDestroy() {
    // The icon lives on the canvas, and the glows under the goals, not under the item.
    HideGoals();
    if (auto* icon = draggingIcon.get())
        icon->gameObject().Destroy();
}

} // namespace weekwise::minigame
