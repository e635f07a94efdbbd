#pragma once

#include "engine/core/Component.h"
#include "engine/core/Geometry.h"
#include "game/minigame/Refs.h"

#include <vector>

namespace weekwise::engine::ui {
class Sprite;
class Widget;
} // namespace weekwise::engine::ui

namespace weekwise::minigame {

// Everything that is dragged or dropped on during a shift. The item itself never moves: while
// the finger is down an icon of its picture follows it on the shift's "Canvas"; a drop on one
// of the item's goals uses the icon up, a drop anywhere else flies it home in 0.2 s.
// Positions are canvas units; goals and the icon are compared as boxes on the canvas.
class DraggableItem : public engine::Component {
public:
    static constexpr float ReturnSeconds = 0.2f;
    static constexpr float OffGoalScale = 0.8f;

    // --- set up by the template ---
    engine::ui::Sprite* draggableImage = nullptr; // the icon's picture; its size is the hit box
    bool interact = true;
    bool specifiedDragSize = false;
    engine::ui::Vec2 dragSize{};

    // --- touch, from the shift manager ---
    void BeginDrag(engine::ui::Vec2 pos);
    void Drag(engine::ui::Vec2 pos) { SetDraggedPosition(pos); }
    void EndDrag(engine::ui::Vec2 pos);

    void AddGoal(engine::ui::Widget* goal);
    bool HasGoal(const engine::ui::Widget* goal) const;
    void ClearGoals() { goalPositions.clear(); }
    const std::vector<Ref<engine::ui::Widget>>& Goals() const { return goalPositions; }

    // Whether the icon, centred at `position`, overlaps a goal; that goal becomes
    // containedTransform.
    bool ContainedInGoal(engine::ui::Vec2 position);
    // The drop test: on a goal sets inGoalPosition and completes the goal's table interaction.
    bool CheckInGoalPosition(engine::ui::Vec2 pos);
    // Removes the icon, the item's object and the item.
    void DestroyRoutine();

    // Whether the item has somewhere to go now: it is free to be picked up and one of its goals
    // is there. What the player should take next beckons (Beckon).
    virtual bool Beckoning() const;

    bool InGoalPosition() const { return inGoalPosition; }
    engine::ui::Widget* ContainedTransform() const { return containedTransform.get(); }
    bool Dragging() const { return static_cast<bool>(draggingIcon); }
    bool Returning() const { return _inReturnRoutine; }
    engine::ui::Sprite* Icon() const { return draggingIcon.get(); }

protected:
    void OnDestroy() override;
    // Asked before a drop on `goal` counts; a refusal sends the icon home.
    virtual bool AcceptDrop(engine::ui::Widget& goal) {
        (void)goal;
        return true;
    }

    bool inGoalPosition = false;

private:
    void SetDraggedPosition(engine::ui::Vec2 pos);
    engine::Routine FlyBack(engine::ui::Vec2 from);
    // While the finger is down, a soft glow behind every goal shows where the item may go.
    void ShowGoals();
    void HideGoals();
    engine::ui::Vec2 HomePosition() const;

    Ref<engine::ui::Widget> draggingPlane;
    Ref<engine::ui::Sprite> draggingIcon;
    engine::ui::Vec2 draggingImageOriginalSize{};
    std::vector<Ref<engine::ui::Widget>> goalPositions;
    Ref<engine::ui::Widget> containedTransform;
    std::vector<Ref<engine::GameObject>> glows_;
    bool _inReturnRoutine = false;
};

} // namespace weekwise::minigame
