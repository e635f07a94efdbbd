#include "game/scenes/Gallery.h"

#include "engine/core/GameObject.h"
#include "engine/input/Pointer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Collider.h"
#include "engine/ui/HorizontalMeter.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Tween.h"
#include "game/sound/SoundThing.h"
#include "game/ui/palette/Constants.h"
#include "game/ui/palette/GameColors.h"

#include <algorithm>
#include <string>
#include <vector>

namespace weekwise::scenes {

namespace {

namespace eui = engine::ui;
using engine::Color;
using engine::GameObject;
using eui::HAlign;
using eui::VAlign;
using eui::Vec2;
using weekwise::ui::Constants;
using weekwise::ui::GameColors;

// --- the look ---

constexpr Color Page = Constants::StringToColor("#eef1f5");
constexpr Color Card = Color::White();
constexpr Color Ink = Constants::StringToColor("#2f2f2f");
constexpr Color SoftInk = Constants::StringToColor("#6f7480");
constexpr Color Track = Constants::StringToColor("#e2e6ed");
constexpr float CardRadius = 22;
constexpr float Gap = 24;
constexpr float TopBar = 96;
constexpr Vec2 CardSize{450, 296};

// --- small builders ---

eui::Widget& Node(const std::string& name, eui::Widget& parent, Vec2 size, Vec2 pos) {
    auto& w = GameObject::Create(name, &parent.gameObject()).AddComponent<eui::Widget>(size);
    w.SetPosition(pos);
    w.SetDepth(parent.Depth());
    return w;
}

eui::Sprite& Panel(const std::string& name, eui::Widget& parent, Vec2 size, Vec2 pos, Color color,
                   float radius = 0) {
    auto& s = GameObject::Create(name, &parent.gameObject()).AddComponent<eui::Sprite>();
    s.SetSize(size);
    s.SetPosition(pos);
    s.SetColor(color);
    s.SetCornerRadius(radius);
    s.SetDepth(parent.Depth() + 1);
    return s;
}

eui::Sprite& Picture(const std::string& picture, eui::Widget& parent, float size, Vec2 pos,
                     Color tint = Color::White()) {
    auto& s = Panel(picture, parent, {size, size}, pos, tint);
    s.SetPicture(picture);
    return s;
}

eui::Label& Text(const std::string& name, eui::Widget& parent, const std::string& text, float size,
                 Vec2 box, Vec2 pos, Color color = Ink, HAlign align = HAlign::Left) {
    auto& l = GameObject::Create(name, &parent.gameObject()).AddComponent<eui::Label>(text);
    l.SetSize(box);
    l.SetPosition(pos);
    l.SetFontSize(size);
    l.SetColor(color);
    l.SetAlignment(align, VAlign::Middle);
    l.SetDepth(parent.Depth() + 2);
    return l;
}

eui::Button& MakeButton(const std::string& name, eui::Widget& parent, const std::string& caption,
                        Color color, Vec2 size, Vec2 pos, float textSize = 26) {
    auto& face = Panel(name, parent, size, pos, color, size.y / 2);
    auto& label = Text("Caption", face, caption, textSize, size - Vec2{24, 8}, {}, Color::White(),
                       HAlign::Center);
    label.SetBold(true);
    label.SetMinFontSize(9);
    auto& b = face.gameObject().AddComponent<eui::Button>();
    b.SetColors(color, color, GameColors::Darken(color), Constants::ChoiceFrozenGrey);
    b.SetColorDuration(0.08f);
    return b;
}

// A white card with a title, placed in the grid by column and row (spanning `columns`).
eui::Widget& MakeCard(eui::Widget& cards, const std::string& name, const std::string& title,
                      int column, int row, int columns = 1) {
    const float w = CardSize.x * columns + Gap * (columns - 1);
    const float left = -960 + Gap + column * (CardSize.x + Gap);
    const float top = 540 - TopBar - Gap - row * (CardSize.y + Gap);
    auto& card =
        Panel(name, cards, {w, CardSize.y}, {left + w / 2, top - CardSize.y / 2}, Card, CardRadius);
    auto& heading = Text("Title", card, title, 30, {w - 48, 44}, {0, CardSize.y / 2 - 36});
    heading.SetBold(true);
    return card;
}

// --- behaviours of the gallery ---

// A chip that can be dragged onto a goal; anywhere else it flies home.
class DragChip : public engine::Component, public engine::input::PointerHandler {
public:
    eui::Widget* goal = nullptr;
    eui::Label* status = nullptr;

    bool WantsDrag() const override { return true; }
    void OnBeginDrag(const engine::input::PointerInfo&) override {
        auto* w = gameObject().GetComponent<eui::Widget>();
        if (!homeKnown_) {
            home_ = w->Position();
            homeKnown_ = true;
        }
        w->SetScale(1.08f);
        if (status)
            status->SetText("Dragging...");
    }
    void OnDrag(const engine::input::PointerInfo& info) override {
        auto* w = gameObject().GetComponent<eui::Widget>();
        const Vec2 s = w->WorldScale() / w->Scale().x; // the parent's scale
        w->SetPosition(w->Position() + Vec2{info.delta.x / s.x, info.delta.y / s.y});
    }
    void OnEndDrag(const engine::input::PointerInfo&,
                   engine::input::PointerHandler* target) override {
        auto* w = gameObject().GetComponent<eui::Widget>();
        w->SetScale(1);
        auto* goalHandler = goal ? goal->gameObject().GetComponent<Goal>() : nullptr;
        const bool onGoal = target && target == goalHandler;
        auto* tween = gameObject().GetComponent<eui::TweenPosition>();
        tween->From = w->Position();
        tween->To = onGoal ? goal->Position() : home_;
        tween->ResetToBeginning();
        tween->PlayForward();
        if (goal)
            goal->SetColor(onGoal ? GameColors::CONFIRM_GREEN : Track);
        if (status)
            status->SetText(onGoal ? "Dropped on the goal" : "Missed: back it goes");
    }

    // The drop goal: takes whatever is dropped on it.
    class Goal : public engine::Component, public engine::input::PointerHandler {};

private:
    Vec2 home_;
    bool homeKnown_ = false;
};

// --- the cards ---

void ButtonsCard(eui::Widget& card) {
    auto& counter =
        Text("Taps", card, "Tap a button", 24, {400, 34}, {0, -112}, SoftInk, HAlign::Center);
    struct Demo {
        const char* name;
        const char* caption;
        Color color;
        Vec2 pos;
    };
    const Demo demos[] = {{"Done", "DONE", GameColors::CONFIRM_GREEN, {-104, 40}},
                          {"Cancel", "CANCEL", GameColors::CANCEL_RED, {104, 40}},
                          {"Change", "CHANGE TASK", GameColors::OTHER_TASK_BLUE, {-104, -40}},
                          {"Cooldown",
                           "ON COOLDOWN",
                           GameColors::ForUse(GameColors::Uses::CooldownGrey),
                           {104, -40}}};
    for (const Demo& s : demos) {
        auto& b = MakeButton(s.name, card, s.caption, s.color, {196, 64}, s.pos, 24);
        const std::string caption = s.caption;
        eui::Label* label = &counter;
        auto taps = std::make_shared<int>(0);
        b.OnClick([label, caption, taps] {
            label->SetText(caption + " tapped " + std::to_string(++*taps) + "x");
        });
        b.OnClick([] { sound::SoundThing::Click(); });
    }
    card.gameObject().Find("Cooldown")->GetComponent<eui::Button>()->SetInteractable(false);
}

void MetersCard(eui::Widget& card) {
    struct Demo {
        const char* name;
        Color color;
        float value;
    };
    const Demo demos[] = {
        {"Professionalism", GameColors::ForUse(GameColors::Uses::Professionalism), 0.72f},
        {"Well-Being", GameColors::ForUse(GameColors::Uses::WellBeing), 0.45f},
        {"Cash", Constants::MoneyGreenColor, 0.2f}};
    float y = 50;
    std::vector<eui::HorizontalMeter*> meters;
    for (const Demo& s : demos) {
        Text(std::string(s.name) + "Name", card, s.name, 22, {390, 28}, {0, y + 26}, SoftInk);
        auto& back = Panel(std::string(s.name) + "Meter", card, {390, 30}, {0, y - 6}, Track, 15);
        auto& meter = back.gameObject().AddComponent<eui::HorizontalMeter>();
        meter.BorderWidth = 5;
        auto* fill = static_cast<eui::Sprite*>(meter.Fill());
        fill->SetColor(s.color);
        fill->SetCornerRadius(10);
        meter.SetValue(s.value);
        meters.push_back(&meter);
        y -= 58;
    }
    auto step = [meters](float d) {
        return [meters, d] {
            for (auto* m : meters)
                m->SetValue(m->Value() + d);
        };
    };
    MakeButton("Less", card, "-", GameColors::TOOL_BUTTON, {80, 44}, {-60, -116}, 30)
        .OnClick(step(-0.1f));
    MakeButton("More", card, "+", GameColors::TOOL_BUTTON, {80, 44}, {60, -116}, 30)
        .OnClick(step(0.1f));
}

void TextCard(eui::Widget& card) {
    // Lines stacked from the top, each as tall as its size needs.
    float top = 82;
    for (float size : {20.f, 28.f, 40.f, 52.f}) {
        const std::string s = std::to_string(static_cast<int>(size));
        const float h = size * 1.3f;
        Text("Size" + s, card, "Text at " + s + " units", size, {420, h}, {-226, top - h / 2});
        top -= h + 6;
    }
    auto& wrapped =
        Text("Wrapped", card,
             "Labels wrap between words to fit their width, and a newline\nalways breaks the line.",
             22, {400, 90}, {226, 70}, SoftInk);
    wrapped.SetAlignment(HAlign::Left, VAlign::Top);
    Panel("ShrinkBox", card, {404, 48}, {226, -22}, Track, 8);
    auto& shrink = Text("Shrunk", card, "A title far too long for its box shrinks to fit", 30,
                        {390, 44}, {226, -22}, Ink, HAlign::Center);
    shrink.SetWrap(false);
    Panel("ClipBox", card, {404, 48}, {226, -90}, Track, 8);
    auto& clip = Text("Clipped", card, "Or it is clipped at the edge of its box, like this", 30,
                      {390, 44}, {226, -90}, Ink);
    clip.SetWrap(false);
    clip.SetOverflow(eui::Overflow::Clip);
}

void PicturesCard(eui::Widget& card) {
    const Color gold = Constants::OrangeColor;
    for (int i = 0; i < 3; ++i)
        Picture(i < 2 ? std::string(Constants::FilledStar) : std::string(Constants::EmptyStar),
                card, 76, {-110.f + 110 * i, 52}, gold)
            .gameObject()
            .SetName("Star" + std::to_string(i));
    const char* icons[] = {"Icon_Clock", "Icon_Coffee", "Icon_Bus", "Icon_Phone"};
    for (int i = 0; i < 4; ++i)
        Picture(icons[i], card, 84, {-165.f + 110 * i, -62});
    card.gameObject()
        .Find("Icon_Clock")
        ->GetComponent<eui::Sprite>()
        ->SetColor(GameColors::TOOL_BUTTON);
    Text("Note", card, "SVG, drawn at the size shown", 20, {400, 28}, {0, -126}, SoftInk,
         HAlign::Center);
}

void TweensCard(eui::Widget& card) {
    auto& lane = Panel("Lane", card, {380, 8}, {0, 60}, Track, 4);
    (void)lane;
    auto& slider = Panel("Slider", card, {44, 44}, {-168, 60}, GameColors::TOOL_BUTTON, 22);
    auto& slide =
        slider.gameObject().AddComponent<eui::TweenPosition>(Vec2{-168, 60}, Vec2{168, 60}, 0.6f);
    slide.Curve = eui::Ease::EaseInOut;
    auto& fader = Picture("Icon_Note", card, 70, {-150, -30}, GameColors::STRESS);
    fader.gameObject().SetName("Fader");
    auto& fade = fader.gameObject().AddComponent<eui::TweenAlpha>(1.f, 0.15f, 0.6f);
    auto& popper =
        Picture(std::string(Constants::FilledStar), card, 70, {-40, -30}, Constants::OrangeColor);
    popper.gameObject().SetName("Popper");
    auto& pop =
        popper.gameObject().AddComponent<eui::TweenScale>(Vec2{1, 1}, Vec2{1.45f, 1.45f}, 0.6f);
    pop.Curve = eui::Ease::Back;
    auto& status = Text("Status", card, "Ready", 22, {180, 30}, {110, -30}, SoftInk);
    slide.OnFinished(
        [&status, &slide] { status.SetText(slide.Forward() ? "Forward done" : "Reverse done"); });

    auto& play = MakeButton("Play", card, "PLAY", GameColors::CHOICE_BUTTON, {200, 54}, {0, -112});
    auto* caption = play.gameObject().Find("Caption")->GetComponent<eui::Label>();
    play.OnClick([&slide, &fade, &pop, &status, caption] {
        const bool forward = !(slide.Forward() && slide.Factor() > 0);
        for (eui::Tween* t : std::initializer_list<eui::Tween*>{&slide, &fade, &pop})
            forward ? t->PlayForward() : t->PlayReverse();
        status.SetText(forward ? "Playing forward" : "Playing in reverse");
        caption->SetText(forward ? "REVERSE" : "PLAY");
    });
}

void DragCard(eui::Widget& card) {
    auto& goal = Panel("Goal", card, {150, 150}, {110, -2}, Track, 20);
    goal.gameObject().AddComponent<eui::Collider>();
    goal.gameObject().AddComponent<DragChip::Goal>();
    Text("GoalText", goal, "Drop here", 22, {140, 30}, {0, -52}, SoftInk, HAlign::Center);

    auto& chip = Panel("Chip", card, {120, 120}, {-120, -2}, GameColors::WARNING_ORANGE, 20);
    chip.SetDepth(goal.Depth() + 5);
    chip.gameObject().AddComponent<eui::Collider>();
    Picture("Icon_Coffee", chip, 86, {0, 0}).SetDepth(chip.Depth() + 1);
    chip.gameObject().AddComponent<eui::TweenPosition>().Duration = 0.25f;
    auto& drag = chip.gameObject().AddComponent<DragChip>();
    drag.goal = &goal;
    drag.status = &Text("Status", card, "Drag the cup onto the goal", 22, {400, 30}, {0, -118},
                        SoftInk, HAlign::Center);
}

void ScrollCard(eui::Widget& card) {
    auto& view = Panel("List", card, {402, 210}, {0, -26}, Track, 12);
    auto& scroll = view.gameObject().AddComponent<eui::ScrollView>();
    constexpr int rows = 20;
    constexpr float rowH = 52;
    auto& content = Node("Content", view, {402, rows * rowH + 8}, {});
    const Color swatches[] = {GameColors::CONFIRM_GREEN, GameColors::TOOL_BUTTON,
                              GameColors::STRESS, GameColors::PREPAREDNESS, GameColors::CANCEL_RED};
    for (int i = 0; i < rows; ++i) {
        const float y = content.Height() / 2 - 4 - rowH / 2 - i * rowH;
        auto& row =
            Panel("Row" + std::to_string(i + 1), content, {386, rowH - 6}, {0, y}, Card, 10);
        Panel("Dot", row, {22, 22}, {-166, 0}, swatches[i % 5], 11);
        Text("Text", row, "Row " + std::to_string(i + 1) + ": drag or wheel to scroll", 20,
             {320, 30}, {24, 0});
    }
    scroll.SetContent(&content);
}

void PaletteCard(eui::Widget& card) {
    static const char* names[GameColors::UseCount] = {
        "ChoiceButton",  "ToolButton",      "TimeCapsule",     "Preparedness", "Stress",
        "ToolBar",       "TimeText",        "ConfirmGreen",    "CancelRed",    "OtherTaskBlue",
        "WarningOrange", "PurpleButton",    "PurplePressed",   "Orange",       "OrangePressed",
        "DateBlue",      "DateBluePressed", "PhoneAndMapBlue", "MoneyGreen",   "GeneralPanelGrey",
        "CooldownGrey",  "Professionalism", "WellBeing"};
    constexpr int columns = 8;
    constexpr Vec2 cell{110, 70};
    for (int i = 0; i < GameColors::UseCount; ++i) {
        const int c = i % columns, r = i / columns;
        const Vec2 pos{-cell.x * (columns - 1) / 2 + c * cell.x, 56 - r * cell.y};
        const Color color = GameColors::ForUse(static_cast<GameColors::Uses>(i));
        Panel(names[i], card, {96, 42}, pos + Vec2{0, 6}, color, 10);
        Text(std::string(names[i]) + "Name", card, names[i], 14, {106, 20}, pos + Vec2{0, -24},
             SoftInk, HAlign::Center)
            .SetMinFontSize(9);
    }
}

void TextureCard(eui::Widget& card, eui::Widget& view) {
    auto& frame = Panel("Frame", card, {402, 266 * 402 / 450.f}, {0, -22}, Track, 10);
    auto& t = GameObject::Create("Live", &frame.gameObject()).AddComponent<eui::Texture>();
    t.SetSize(frame.Size() - Vec2{8, 8});
    t.SetDepth(frame.Depth() + 1);
    t.SetView(&view);
}

} // namespace

void BuildSoundButtons(eui::Widget& card) {
    auto& view = Panel("Clips", card, {402, 214}, {0, -26}, Track, 12);
    auto& scroll = view.gameObject().AddComponent<eui::ScrollView>();
    const auto clips = sound::SoundThing::ClipNames();
    constexpr int columns = 3;
    constexpr Vec2 cell{130, 52};
    const int rows = (static_cast<int>(clips.size()) + columns - 1) / columns;
    auto& content = Node("Content", view, {402, rows * cell.y + 12}, {});
    for (std::size_t i = 0; i < clips.size(); ++i) {
        const int c = static_cast<int>(i) % columns, r = static_cast<int>(i) / columns;
        const std::string& clip = clips[i];
        const std::string shortName = clip.substr(clip.find('/') + 1);
        const Color color =
            clip.rfind("Songs/", 0) == 0 ? GameColors::STRESS : GameColors::TOOL_BUTTON;
        const Vec2 pos{-cell.x + c * cell.x, content.Height() / 2 - 6 - cell.y / 2 - r * cell.y};
        auto& b = MakeButton(shortName, content, shortName, color, {122, 44}, pos, 15);
        b.OnClick([clip] { sound::SoundThing::PlayClip(clip); });
    }
    scroll.SetContent(&content);
}

void BuildGallery(engine::Engine& engine) {
    auto& root = engine.CreateObject("Gallery").AddComponent<eui::Widget>(eui::CanvasSize);
    Panel("Background", root, eui::CanvasSize, {}, Page).SetDepth(0);

    auto& bar = Panel("TopBar", root, {100, TopBar}, {}, GameColors::TOOL_BAR);
    bar.SetAnchor(eui::Edge::Left, &root, 0);
    bar.SetAnchor(eui::Edge::Right, &root, 1);
    bar.SetAnchor(eui::Edge::Top, &root, 1);
    bar.SetAnchor(eui::Edge::Bottom, &root, 1, -TopBar);
    auto& title = Text("Title", bar, "Weekwise  \xC2\xB7  widget gallery", 40, {1200, 60},
                       {-330, 0}, Color::White());
    title.SetBold(true);
    Text("Hint", bar, "Tap, drag and scroll: everything here is live", 24, {700, 40}, {560, 0},
         Constants::DateBlueColor, HAlign::Right);

    auto& cards = Node("Cards", root, eui::CanvasSize, {});
    auto& buttons = MakeCard(cards, "Buttons", "Buttons", 0, 0);
    ButtonsCard(buttons);
    MetersCard(MakeCard(cards, "Meters", "Meters", 1, 0));
    TextCard(MakeCard(cards, "Text", "Text", 2, 0, 2));
    PicturesCard(MakeCard(cards, "Pictures", "Pictures", 0, 1));
    TweensCard(MakeCard(cards, "Tweens", "Tweens", 1, 1));
    DragCard(MakeCard(cards, "Drag", "Drag and drop", 2, 1));
    ScrollCard(MakeCard(cards, "Scroll", "Scroll view", 3, 1));
    PaletteCard(MakeCard(cards, "Palette", "Palette", 0, 2, 2));
    BuildSoundButtons(MakeCard(cards, "Sounds", "Sounds", 2, 2));
    TextureCard(MakeCard(cards, "Texture", "Live texture", 3, 2), buttons);
}

void RegisterGallery(engine::Engine& engine) {
    engine.RegisterScene(GalleryScene, BuildGallery);
}

} // namespace weekwise::scenes
