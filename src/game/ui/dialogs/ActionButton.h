#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/ui/Widget.h"
#include "game/content/Dialogs.h"

namespace weekwise::engine::ui {
class Button;
class Label;
class Sprite;
} // namespace weekwise::engine::ui

namespace weekwise::ui {

class DarkenButton;

// One button slot of the dialog window or the phone. Show() decides from its ActionButtonData
// what it looks like (colour by type, captions, time and money cost, cooldown, affordability)
// and whether it can be pressed; a press acts by the data's type. A slot is empty (its object
// inactive) until Show finds data it may show.
class ActionButton : public engine::Component {
public:
    engine::ui::Label* Title = nullptr;
    engine::ui::Label* Cost = nullptr;
    engine::ui::Label* MoneyCost = nullptr;
    engine::ui::Label* Done = nullptr;
    engine::ui::Label* More = nullptr;
    // The type's glyph ("Button_Execute", ...), beside the caption or beside the done caption;
    // a slot without one (the phone's replies) shows none.
    engine::ui::Sprite* Glyph = nullptr;
    engine::ui::Vec2 GlyphAtTitle{}, GlyphAtDone{};
    // Where the caption stands over a line of costs; with no second line (a Cancel button) the
    // caption and its glyph move down by AloneDrop, to the middle of the face. 0: they stay.
    engine::ui::Vec2 TitleAt{};
    float AloneDrop = 0;
    DarkenButton* _button = nullptr;
    engine::ui::Button* _clickButton = nullptr;

    void SetData(content::ButtonPtr data);
    void SetDataPhone(content::ButtonPtr data);
    void SetDone();
    void ClearData();
    void Clear();
    void Show();
    void OnClick_ButtonPress();
    void SetTutorialActive(bool value) { _tutorialNonActive = value; }

    bool Visible() const { return _visible; }
    bool Current() const { return _current; }
    bool Enabled() const { return _enabled; }
    const content::ButtonPtr& Data() const { return _data; }

protected:
    void Awake() override;

private:
    void Assign(content::ButtonPtr data, bool phone);
    void SetButtonColor();
    void ApplyState();
    void CommonSteps(bool affordable);
    void ShowLabels(bool title, bool cost, bool done, bool more);
    void ShowGlyph(bool cooldown);
    void PlaceCaption();

    content::ButtonPtr _data;
    bool _visible = false;
    bool _current = false;
    bool _enabled = false;
    bool _phone = false;
    bool _tutorialNonActive = false;
    engine::Color _originalColor = engine::Color::Clear();
};

} // namespace weekwise::ui
