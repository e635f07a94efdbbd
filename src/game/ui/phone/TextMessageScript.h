#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <memory>
#include <string>

namespace weekwise::engine::ui {
class Label;
class Sprite;
class TweenPosition;
class TweenScale;
class Widget;
} // namespace weekwise::engine::ui

namespace weekwise::ui {

// One speech bubble of a conversation. It lives in one of three slots: 0 at the bottom (the
// newest line), 1 in the middle, 2 at the top; the slot anchors are the objects named
// "TextPosition1" to "TextPosition3", and a bubble stands on its anchor.
//
//   Appear     (only while hidden) at the bottom slot; grows in by playing the scale tween in
//              reverse; after twice its duration in real seconds it is shown and moves, where
//              it stands, under the middle anchor
//   MoveUp     bottom -> middle -> top over the position tween's duration; from the top it
//              disappears instead
//   Disappear  (only while shown) shrinks away over the scale tween's duration in real
//              seconds, then its object is destroyed
class TextMessageScript : public engine::Component {
public:
    engine::ui::Label* words = nullptr;
    engine::ui::Sprite* theWidget = nullptr;
    engine::ui::TweenScale* _tween = nullptr;
    engine::ui::TweenPosition* _tweenPos = nullptr;
    // The widest a line of text may be, and the padding around the text inside the bubble.
    float maxTextWidth = 380;
    float padX = 26, padY = 18;
    // True for the player's bubbles, which sit on the right.
    bool yours = false;

    bool hidden = true;
    int position = 0;
    engine::GameObject* bottomPosition = nullptr;
    engine::GameObject* midPosition = nullptr;
    engine::GameObject* topPosition = nullptr;

    void SetWords(const std::string& text);
    // The bubble's height, with its padding.
    float Height() const;
    void Init();
    void Appear();
    void MoveUp();
    void Disappear();

    // Gone once its object is destroyed (entries of a queue outlive their bubbles).
    std::weak_ptr<int> Life() const { return _life; }

protected:
    void OnDestroy() override;

private:
    engine::Routine AppearRoutine();
    engine::Routine DisappearRoutine();
    engine::ui::Widget* Root() const;

    std::shared_ptr<int> _life = std::make_shared<int>(0);
};

} // namespace weekwise::ui
