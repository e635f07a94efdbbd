/*
 * Builds the widget gallery scene: a top bar over two pages of cards, where a card shows one part
 * of the UI kit at work. Small builders create a game object, add its widget and set its depth
 * from the parent's, and the card functions combine them and hook up click, drag and finish
 * handlers. Positions count from the parent's centre with y upwards. Handlers keep references or
 * pointers to widgets and tweens in the scene, so those must live as long as the buttons that use
 * them. BuildGallery makes both pages at once, hides the second and lets the tabs switch which one
 * is active.
 */
#include "game/scenes/Gallery.h"

#include "engine/core/GameObject.h"
#include "engine/input/Pointer.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Collider.h"
#include "engine/ui/HorizontalMeter.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/NineSlice.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextField.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Tween.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/View.h"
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
// The default colour of Text, so a label made without a colour comes out in this one.
constexpr Color Ink = Constants::StringToColor("#2f2f2f");
constexpr Color SoftInk = Constants::StringToColor("#6f7480");
constexpr Color Track = Constants::StringToColor("#e2e6ed");
constexpr float CardRadius = 22;
// Serves both as the space between grid cells and as the margin round a page, so the outer and
// inner spacing stay equal.
constexpr float Gap = 24;
// Shared by the docked bar and the pages' top margin; the pages start below the bar because both
// read this value.
constexpr float TopBar = 96;

// --- small builders ---

eui::Widget& Node(const std::string& name, eui::Widget& parent, Vec2 size, Vec2 pos) {
    // A plain widget draws nothing, so it stays at its parent's depth, while Panel goes one above
    // and Text two above. What is put into a Node therefore stacks as if it sat directly in the
    // Node's parent.
    auto& w = GameObject::Create(name, &parent.gameObject()).AddComponent<eui::Widget>(size);
    w.SetPosition(pos);
    w.SetDepth(parent.Depth());
    return w;
}

// The depth is one above the parent, so nested panels stack outwards. Sibling panels share a
// depth; where two of them overlap, the caller has to set a depth itself, as DragCard and
// AnimatorCard do.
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

// The object is named after its picture. Callers can look it up by that name, and must rename it
// when the same picture is used more than once in a card.
eui::Sprite& Picture(const std::string& picture, eui::Widget& parent, float size, Vec2 pos,
                     Color tint = Color::White()) {
    auto& s = Panel(picture, parent, {size, size}, pos, tint);
    s.SetPicture(picture);
    return s;
}

// Two above the parent, so the words lie over the panels (one above) that share the parent.
// Several cards put a label on a sibling box and rely on this.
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

// The face is a panel whose radius is half its height, which makes a pill. The label is a child
// called "Caption", and handlers that change the words find it by that name, so renaming it would
// break them.
eui::Button& MakeButton(const std::string& name, eui::Widget& parent, const std::string& caption,
                        Color color, Vec2 size, Vec2 pos, float textSize = 26) {
    auto& face = Panel(name, parent, size, pos, color, size.y / 2);
    auto& label = Text("Caption", face, caption, textSize, size - Vec2{24, 8}, {}, Color::White(),
                       HAlign::Center);
    label.SetBold(true);
    // Lets a long caption shrink a long way to fit its box, which is the face less 24 in width and
    // 8 in height; the clip names in the sounds card are set at 15 to begin with.
    label.SetMinFontSize(9);
    auto& b = face.gameObject().AddComponent<eui::Button>();
    b.SetColors(color, color, GameColors::Darken(color), Constants::ChoiceFrozenGrey);
    b.SetColorDuration(0.08f);
    return b;
}

// A white card with a title, the next cell of its page's grid (spanning `columns` cells).
eui::Widget& MakeCard(eui::Widget& page, const std::string& name, const std::string& title,
                      int columns = 1) {
    // Size and position are left empty because the page's grid sets them. The contents are
    // therefore placed from the card's centre or pinned to its edges, never worked out from the
    // card's size here.
    auto& card = Panel(name, page, {}, {}, Card, CardRadius);
    card.gameObject().AddComponent<eui::LayoutItem>().Span = columns;
    auto& heading = Text("Title", card, title, 30, {400, 44}, {});
    heading.SetBold(true);
    eui::Pin(heading, eui::Place::TopLeft, {24, -14});
    return card;
}

// A page of cards below the top bar: a grid of `columns` x `rows` cells.
eui::Widget& MakePage(eui::Widget& root, const std::string& name, int columns) {
    auto& page = Node(name, root, {}, {});
    // The last inset is the top one: 96 for the bar and 24 of gap, so cards begin 120 below the
    // screen's top edge.
    eui::Fill(page, {Gap, Gap, Gap, TopBar + Gap});
    auto& grid = page.gameObject().AddComponent<eui::Grid>(columns, Vec2{}, Vec2{Gap, Gap});
    // Stretches the cards across their cells; they are made without a size of their own and depend
    // on it.
    grid.Cross = eui::Align::Stretch;
    return page;
}

// --- behaviours of the gallery ---

// A chip that can be dragged onto a goal; anywhere else it flies home.
class DragChip : public engine::Component, public engine::input::PointerHandler {
public:
    // The goal must share the chip's parent, since its Position is used directly as the chip's
    // landing place. With no goal set, a drop counts as a miss.
    eui::Widget* goal = nullptr;
    eui::Label* status = nullptr;

    bool WantsDrag() const override { return true; }
    void OnBeginDrag(const engine::input::PointerInfo&) override {
        auto* w = gameObject().GetComponent<eui::Widget>();
        // Home is taken at the first drag only. A later drag may start from the goal or halfway
        // through the flight back, and that spot must not become the new home.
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
        // World scale includes the chip's own 1.08, so dividing it out leaves the parent's. With a
        // parent scale of 2 the world scale is 2.16, s is 2, and a pointer move of 10 shifts the
        // chip by 5 of the parent's units, which keeps it under the pointer. The own scale is the
        // same on both axes, so its x serves for both.
        const Vec2 s = w->WorldScale() / w->Scale().x; // the parent's scale
        w->SetPosition(w->Position() + Vec2{info.delta.x / s.x, info.delta.y / s.y});
    }
    void OnEndDrag(const engine::input::PointerInfo&,
                   engine::input::PointerHandler* target) override {
        auto* w = gameObject().GetComponent<eui::Widget>();
        w->SetScale(1);
        // Null when there is no goal. The test below asks for a target first, so a drop on nothing
        // does not match a missing goal handler.
        auto* goalHandler = goal ? goal->gameObject().GetComponent<Goal>() : nullptr;
        const bool onGoal = target && target == goalHandler;
        // The chip's object must carry a TweenPosition as well as a Widget; DragCard adds it, and
        // it is used here without a check.
        auto* tween = gameObject().GetComponent<eui::TweenPosition>();
        // Both ends are set anew at each drop, as the start is wherever the pointer let go. The
        // tween is then rewound before it plays, because after an earlier drop it stands at its
        // end.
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
    // Valid once homeKnown_ is true; OnEndDrag reads it after OnBeginDrag has filled it.
    Vec2 home_;
    bool homeKnown_ = false;
};

// --- the cards ---

void ButtonsCard(eui::Widget& card) {
    // One label shared by all the buttons of the card: it shows the latest tap, while the counts
    // are kept per button.
    auto& counter =
        Text("Taps", card, "Tap a button", 24, {400, 34}, {0, -112}, SoftInk, HAlign::Center);
    struct Demo {
        const char* name;
        const char* caption;
        Color color;
        Vec2 pos;
    };
    // The name becomes the object's name and the caption is what the player reads. "Cooldown" is
    // looked up by name after the loop, so the two must be changed together.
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
        // Made inside the loop, so each button counts for itself. The shared pointer keeps the
        // number alive in the handler after this function returns, and the handler may change it
        // without being a mutable lambda.
        auto taps = std::make_shared<int>(0);
        b.OnClick([label, caption, taps] {
            label->SetText(caption + " tapped " + std::to_string(++*taps) + "x");
        });
        b.OnClick([] { sound::SoundThing::Click(); });
    }
    // Shows the look of a button that takes no input. It still gets its handlers in the loop, so
    // making it interactable again would be enough to let it count.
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
    // Rows go down in steps of 58: y is 50, -8 and -66, with the name 26 above that line and the
    // meter 6 below it.
    float y = 50;
    std::vector<eui::HorizontalMeter*> meters;
    for (const Demo& s : demos) {
        Text(std::string(s.name) + "Name", card, s.name, 22, {390, 28}, {0, y + 26}, SoftInk);
        auto& back = Panel(std::string(s.name) + "Meter", card, {390, 30}, {0, y - 6}, Track, 15);
        auto& meter = back.gameObject().AddComponent<eui::HorizontalMeter>();
        meter.BorderWidth = 5;
        // The cast is unchecked, so it holds only while the meter's fill is a Sprite. Colour and
        // corner radius need the Sprite type.
        auto* fill = static_cast<eui::Sprite*>(meter.Fill());
        fill->SetColor(s.color);
        fill->SetCornerRadius(10);
        meter.SetValue(s.value);
        meters.push_back(&meter);
        y -= 58;
    }
    // Makes a click handler for a given step. The list of pointers is copied into the handler,
    // since the local vector is gone by the time a button is tapped. One tap moves all three
    // meters: "+" takes Cash from 0.2 to 0.3 and Well-Being from 0.45 to 0.55.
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
        // The samples stand at x -226 and the overflow examples at +226, two halves that need the
        // card's span of two columns.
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
    // Without this the title would break into lines before it had to shrink. No overflow mode is
    // set here, so the sample shows what a label does by default; the next one asks for clipping.
    shrink.SetWrap(false);
    Panel("ClipBox", card, {404, 48}, {226, -90}, Track, 8);
    auto& clip = Text("Clipped", card, "Or it is clipped at the edge of its box, like this", 30,
                      {390, 44}, {226, -90}, Ink);
    clip.SetWrap(false);
    clip.SetOverflow(eui::Overflow::Clip);
}

void PicturesCard(eui::Widget& card) {
    const Color gold = Constants::OrangeColor;
    // Stars at x -110, 0 and 110, two filled and one empty. They are renamed by index because the
    // filled ones would otherwise share their picture's name.
    for (int i = 0; i < 3; ++i)
        Picture(i < 2 ? std::string(Constants::FilledStar) : std::string(Constants::EmptyStar),
                card, 76, {-110.f + 110 * i, 52}, gold)
            .gameObject()
            .SetName("Star" + std::to_string(i));
    const char* icons[] = {"Icon_Clock", "Icon_Coffee", "Icon_Bus", "Icon_Phone"};
    for (int i = 0; i < 4; ++i)
        Picture(icons[i], card, 84, {-165.f + 110 * i, -62});
    // Works because Picture names the object after its picture and the icons above are not
    // renamed. It tints one icon to show that a picture takes a colour.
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
    // The ends match the slider's starting place and its mirror on the lane. All three tweens last
    // 0.6 seconds, so they can be driven as one.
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
    // Only the slide reports its end; with equal durations that stands for the other two. The
    // captured references name the components themselves, not locals of this function, so they
    // remain good after it returns.
    slide.OnFinished(
        [&status, &slide] { status.SetText(slide.Forward() ? "Forward done" : "Reverse done"); });

    auto& play = MakeButton("Play", card, "PLAY", GameColors::CHOICE_BUTTON, {200, 54}, {0, -112});
    auto* caption = play.gameObject().Find("Caption")->GetComponent<eui::Label>();
    play.OnClick([&slide, &fade, &pop, &status, caption] {
        // Reverse only when the slide is heading forward and has left its start. At the first tap
        // the factor is 0, so it plays forward; a tap during or after that run reverses it, and a
        // tap while it runs back sends it forward again.
        const bool forward = !(slide.Forward() && slide.Factor() > 0);
        for (eui::Tween* t : std::initializer_list<eui::Tween*>{&slide, &fade, &pop})
            forward ? t->PlayForward() : t->PlayReverse();
        status.SetText(forward ? "Playing forward" : "Playing in reverse");
        // The caption names what the next tap will do, not what is playing now.
        caption->SetText(forward ? "REVERSE" : "PLAY");
    });
}

void DragCard(eui::Widget& card) {
    auto& goal = Panel("Goal", card, {150, 150}, {110, -2}, Track, 20);
    // The goal needs both parts: the collider to be hit by the pointer, and the Goal handler for
    // OnEndDrag to compare with the drop target.
    goal.gameObject().AddComponent<eui::Collider>();
    goal.gameObject().AddComponent<DragChip::Goal>();
    Text("GoalText", goal, "Drop here", 22, {140, 30}, {0, -52}, SoftInk, HAlign::Center);

    auto& chip = Panel("Chip", card, {120, 120}, {-120, -2}, GameColors::WARNING_ORANGE, 20);
    // Lifts the chip over the goal and its text. With the card at depth d the goal is d+1, its
    // text d+3, the chip d+6 and the cup d+7; otherwise the chip would slide under the words.
    chip.SetDepth(goal.Depth() + 5);
    chip.gameObject().AddComponent<eui::Collider>();
    Picture("Icon_Coffee", chip, 86, {0, 0}).SetDepth(chip.Depth() + 1);
    // Only the duration is set, as DragChip fills in From and To at each drop.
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
    // 20 rows of 52 and a margin of 4 at either end make 1048, far taller than the 210 of the
    // view, so there is something to scroll.
    auto& content = Node("Content", view, {402, rows * rowH + 8}, {});
    const Color swatches[] = {GameColors::CONFIRM_GREEN, GameColors::TOOL_BUTTON,
                              GameColors::STRESS, GameColors::PREPAREDNESS, GameColors::CANCEL_RED};
    for (int i = 0; i < rows; ++i) {
        // Rows are laid from the content's top edge: the first centre is 524 - 4 - 26 = 494 and
        // the last 494 - 19 x 52 = -494. Each row is drawn 6 shorter than its pitch, which leaves
        // the gap between them.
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
    // Indexed by the value of GameColors::Uses, so the order must follow that enum. A use added
    // there needs its name here too: an array element without one is a null pointer, from which no
    // string can be made.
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
        // Centres the columns: x runs from -385 to 385 in steps of 110. Index 10 falls in column 2
        // of row 1, at x -165 and y -14.
        const Vec2 pos{-cell.x * (columns - 1) / 2 + c * cell.x, 56 - r * cell.y};
        const Color color = GameColors::ForUse(static_cast<GameColors::Uses>(i));
        Panel(names[i], card, {96, 42}, pos + Vec2{0, 6}, color, 10);
        Text(std::string(names[i]) + "Name", card, names[i], 14, {106, 20}, pos + Vec2{0, -24},
             SoftInk, HAlign::Center)
            .SetMinFontSize(9);
    }
}

void TextureCard(eui::Widget& card, eui::Widget& view) {
    // The height follows from the width at a ratio of 450 to 266: 402 wide gives about 237.6.
    auto& frame = Panel("Frame", card, {402, 266 * 402 / 450.f}, {0, -22}, Track, 10);
    auto& t = GameObject::Create("Live", &frame.gameObject()).AddComponent<eui::Texture>();
    t.SetSize(frame.Size() - Vec2{8, 8});
    t.SetDepth(frame.Depth() + 1);
    // Shows another widget of the same scene, the Buttons card as BuildGallery passes it, so taps
    // made there are seen here too.
    t.SetView(&view);
}

// --- the screen kit's page ---

// Greys a layer's pixels by "_Amount" (0: in colour, 1: all grey), the look of a scene
// entered in black and white.
engine::render::Effect GreyEffect() {
    engine::render::Effect e;
    e.apply = [](engine::render::Pixels& px, const engine::render::EffectParams& params) {
        const auto it = params.find("_Amount");
        // The amount becomes a fixed-point weight from 0 to 256, so the pixel loop needs whole
        // numbers only. A missing parameter counts as 0 and leaves the colours as they are.
        const int t = static_cast<int>((it == params.end() ? 0.f : it->second) * 256);
        for (int y = 0; y < px.height; ++y) {
            // The stride is counted in pixels, as it moves a 32-bit pointer, and may differ from
            // the width. It is widened before the multiplication so that a large picture cannot
            // overflow an int.
            std::uint32_t* row = px.data + static_cast<std::ptrdiff_t>(y) * px.stride;
            for (int x = 0; x < px.width; ++x) {
                const std::uint32_t p = row[x];
                const int r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
                // The weights add up to 256, so white stays 255 after the shift. Pure red gives
                // 255 x 77 >> 8 = 76.
                const int l = (r * 77 + g * 150 + b * 29) >> 8;
                // Moves a channel towards the grey value by t/256: 0 keeps it and 256 gives the
                // grey exactly. For pure red at half amount, red goes from 255 to 165 and green
                // from 0 to 38. Amounts from 0 to 1 keep the result within a byte, which the
                // packing below needs, as it does not mask.
                auto mix = [&](int c) { return static_cast<std::uint32_t>(c + (((l - c) * t) >> 8)); };
                row[x] = (p & 0xff000000u) | (mix(r) << 16) | (mix(g) << 8) | mix(b);
            }
        }
    };
    // Starts in colour, and creates the entry that EffectFader moves afterwards.
    e.params["_Amount"] = 0;
    return e;
}

// Moves a view's effect parameter towards a goal over half a second.
class EffectFader : public engine::Component {
public:
    // Must be set before the first Update, which uses it unchecked; LayerCard does so right after
    // adding the component.
    eui::View* view = nullptr;
    float goal = 0;
    void Update() override {
        float& amount = view->Effect.params["_Amount"];
        const float step = engine().time().DeltaTime() * 2;
        // An exact comparison works here because the step below is cut off at the goal, so the
        // amount lands on it precisely and the work stops.
        if (amount == goal)
            return;
        amount = amount < goal ? std::min(goal, amount + step) : std::max(goal, amount - step);
        // Asks for frames while the fade is under way. Once the goal is reached the early return
        // above ends the requests.
        if (auto* ui = eui::UiSystem::Of(engine()))
            ui->RequestFrames(0.1);
    }
};

// A little scene of pictures, filmed by a view (drawn only through the texture that shows it).
eui::View& FilmedScene(eui::Widget& card, const std::string& name, Vec2 size, float radius) {
    auto& scene = Panel(name, card, size, {}, Constants::DateBlueColor, radius);
    const char* icons[] = {"Icon_Bus", "Icon_Coffee", "Icon_Clock", "Icon_Phone"};
    // One icon per full 170 units of width: 520 gives 3 and 1500 gives 8. They start 95 in from
    // the left edge, and the four pictures repeat, hence the numbered names.
    const int count = static_cast<int>(size.x / 170);
    for (int i = 0; i < count; ++i)
        Picture(icons[i % 4], scene, 120, {-size.x / 2 + 95 + 170.f * i, 0})
            .gameObject()
            .SetName("Icon" + std::to_string(i));
    return scene.gameObject().AddComponent<eui::View>();
}

// A frame round a texture; a square picture needs a tight radius or its corners poke out.
eui::Texture& Screen(eui::Widget& card, Vec2 size, Vec2 pos, eui::View& view, float radius) {
    // The frame is 8 larger than the texture both ways, so a border of 4 shows all round.
    auto& frame = Panel("Frame", card, size + Vec2{8, 8}, pos, Track, radius);
    auto& t = GameObject::Create("Screen", &frame.gameObject()).AddComponent<eui::Texture>();
    t.SetSize(size);
    t.SetDepth(frame.Depth() + 1);
    t.SetView(view);
    return t;
}

void LayerCard(eui::Widget& card) {
    auto& view = FilmedScene(card, "Scene", {520, 200}, 18);
    // The effect belongs to the view, so it must be in place before the fader's updates look for
    // its parameter.
    view.Effect = GreyEffect();
    Screen(card, {520, 200}, {0, 24}, view, 14);
    auto& fader = card.gameObject().AddComponent<EffectFader>();
    fader.view = &view;
    auto& status = Text("Status", card, "In colour", 28, {300, 40}, {}, SoftInk);
    eui::Pin(status, eui::Place::BottomLeft, {28, 40});
    auto& button =
        MakeButton("Toggle", card, "GREY", GameColors::TOOL_BUTTON, {200, 88}, {}, 28);
    eui::Pin(*button.gameObject().GetComponent<eui::Widget>(), eui::Place::BottomRight,
             {-24, 20});
    auto* caption = button.gameObject().Find("Caption")->GetComponent<eui::Label>();
    // Changes the goal and nothing else; EffectFader does the moving. A tap in mid-fade therefore
    // turns back from the present amount without a jump.
    button.OnClick([&fader, &status, caption] {
        fader.goal = fader.goal > 0 ? 0.f : 1.f;
        status.SetText(fader.goal > 0 ? "Black and white" : "In colour");
        caption->SetText(fader.goal > 0 ? "COLOUR" : "GREY");
    });
}

void ViewCard(eui::Widget& card) {
    // Square: the texture shows a part of the street, whose ends would show round corners.
    auto& view = FilmedScene(card, "Street", {1500, 200}, 0);
    view.Frame = {520, 200};
    // The left end of the street: half of 1500 less half of the 520 frame is 490, the same limit
    // the buttons keep to.
    view.Pan = {-490, 0};
    Screen(card, {520, 200}, {0, 24}, view, 6);
    auto& status = Text("Status", card, "Pan and zoom", 28, {240, 40}, {}, SoftInk);
    eui::Pin(status, eui::Place::BottomLeft, {28, 40});
    auto& row = Node("Controls", card, {300, 88}, {});
    row.gameObject().AddComponent<eui::Row>(12.f).Main = eui::Align::End;
    eui::Pin(row, eui::Place::BottomRight, {-24, 20});
    struct Step {
        const char* name;
        const char* caption;
        Vec2 pan;
        float zoom;
    };
    // A zoom of 0 marks the button that toggles the zoom; it is not a zoom level. The 1 of the
    // other two only tells them apart from it.
    for (const Step& st : {Step{"Left", "<", {-120, 0}, 1}, Step{"Right", ">", {120, 0}, 1},
                           Step{"Zoom", "+/-", {}, 0}}) {
        auto& b = MakeButton(st.name, row, st.caption, GameColors::TOOL_BUTTON, {88, 88}, {}, 30);
        const Step step = st;
        b.OnClick([&view, &status, step] {
            if (step.zoom == 0)
                view.Zoom = view.Zoom > 1 ? 1.f : 1.6f;
            // How far the centre may move before the frame passes the street's end. It is 490 at
            // zoom 1 and 750 - 162.5 = 587.5 at 1.6. The zoom must change first: zooming out at
            // 587.5 then pulls the pan back to 490.
            const float reach = 750 - 260 / view.Zoom;
            view.Pan.x = std::clamp(view.Pan.x + step.pan.x, -reach, reach);
            view.Pan.y = 0;
            status.SetText("x " + std::to_string(static_cast<int>(view.Pan.x)) + ", zoom " +
                           (view.Zoom > 1 ? "1.6" : "1"));
        });
    }
}

void AnimatorCard(eui::Widget& card) {
    // The door slides from the prize to the same distance right of the centre.
    auto& door = Panel("Door", card, {160, 200}, {-105, 24}, GameColors::STRESS, 16);
    auto& star =
        Picture(std::string(Constants::FilledStar), card, 120, {-105, 24}, Constants::OrangeColor);
    star.gameObject().SetName("Prize");
    // One below the door, which starts on the same spot and covers the star until it slides away.
    star.SetDepth(door.Depth() - 1);
    auto& slide =
        door.gameObject().AddComponent<eui::TweenPosition>(Vec2{-105, 24}, Vec2{105, 24}, 0.5f);
    slide.Curve = eui::Ease::EaseInOut;
    auto& pop = star.gameObject().AddComponent<eui::TweenScale>(Vec2{0.6f, 0.6f}, Vec2{1, 1}, 0.3f);
    // The star starts to grow at 0.35 seconds, while the half-second slide is nearly done, and
    // ends at 0.65, so the pop is seen after the door has cleared it.
    pop.Delay = 0.35f;
    pop.Curve = eui::Ease::Back;
    auto& animator = card.gameObject().AddComponent<eui::Animator>();
    animator.AddState("Closed").Add(slide).Speed = -1; // the slide played backwards
    // Both states drive the same slide tween, so opening and closing follow one path. The pop
    // belongs to this state alone.
    animator.AddState("Open").Add(slide).Add(pop);
    animator.AddTransition("Closed", "Open", "Open");
    animator.AddTransition("Open", "Closed", "Close");
    // Sets the state the first trigger starts from, in line with the status text's opening words.
    animator.Play("Closed", 0);
    auto& status = Text("Status", card, "Door closed", 28, {260, 40}, {}, SoftInk, HAlign::Right);
    eui::Pin(status, eui::Place::TopRight, {-28, -16});
    animator.OnFinished([&status](const std::string& state) {
        status.SetText(state == "Open" ? "Door open" : "Door closed");
    });
    auto& row = Node("Controls", card, {420, 88}, {});
    row.gameObject().AddComponent<eui::Row>(12.f).Main = eui::Align::End;
    eui::Pin(row, eui::Place::BottomRight, {-24, 20});
    // The word serves as object name, trigger name and, in capitals, as caption. It must match the
    // triggers given to AddTransition above.
    for (const char* trigger : {"Open", "Close"}) {
        std::string caption = trigger;
        for (char& c : caption)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // The button gets no position, as the Row places it. Its handler holds copies of both
        // names, because the loop's strings end with each pass.
        auto& b = MakeButton(trigger, row, caption, GameColors::CHOICE_BUTTON, {180, 88}, {}, 28);
        const std::string name = trigger;
        const std::string other = name == "Open" ? "Close" : "Open";
        // A trigger waits until a transition takes it: CLOSE on a closed door would otherwise
        // shut it again right after the next OPEN.
        b.OnClick([&animator, &status, name, other] {
            animator.ResetTrigger(other);
            animator.SetTrigger(name);
            status.SetText("Trigger: " + name);
        });
    }
}

void NineSliceCard(eui::Widget& card) {
    auto& row = Node("Panels", card, {560, 220}, {0, 6});
    auto& r = row.gameObject().AddComponent<eui::Row>(20.f);
    r.Main = eui::Align::Center;
    r.Cross = eui::Align::Center;
    // Three sizes from one picture with insets of 30: the smallest has a middle of 40 x 40 to
    // stretch, the largest one of 180 x 150.
    for (Vec2 size : {Vec2{100, 100}, Vec2{180, 140}, Vec2{240, 210}}) {
        auto& panel = eui::AddChild<eui::NineSlice>(row, "Panel" + std::to_string(int(size.x)),
                                                    "Panel_Card", eui::Insets::All(30));
        panel.SetSize(size);
        panel.SetColor(Constants::StringToColor("#dfe8f3"));
    }
    auto& note = Text("Note", card, "One SVG: its corners keep their size", 28, {560, 40}, {},
                      SoftInk, HAlign::Center);
    eui::Pin(note, eui::Place::Bottom, {0, 30});
}

void TextFieldCard(eui::Widget& card) {
    // The height is exactly two fields of 78 and the stack's gap of 16.
    auto& form = Node("Form", card, {540, 172}, {0, 16});
    form.gameObject().AddComponent<eui::Stack>(16.f).Cross = eui::Align::Stretch;
    auto field = [&](const char* name, const char* placeholder, bool password) -> eui::TextField& {
        auto& f = eui::AddChild<eui::TextField>(form, name);
        f.SetSize(540, 78);
        f.SetColor(Track);
        f.Placeholder = placeholder;
        f.FontSize = 30;
        f.SetPassword(password);
        return f;
    };
    auto& name = field("Name", "Your name", false);
    auto& password = field("Password", "Password", true);
    auto& status = Text("Status", card, "Tab moves on, Enter signs in", 28, {540, 40}, {},
                        SoftInk);
    eui::Pin(status, eui::Place::BottomLeft, {28, 52});
    status.SetMinFontSize(20);
    // The greeting counts the password's characters; it never shows them.
    auto submit = [&name, &password, &status](const std::string&) {
        // Counts characters, not bytes: in UTF-8 the bytes that continue a character have 10 as
        // their top bits and are skipped. An "é" takes two bytes and counts once.
        std::size_t n = 0;
        for (char c : password.Text())
            n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        status.SetText("Hello, " + (name.Text().empty() ? std::string("stranger") : name.Text()) +
                       " (" + std::to_string(n) + "-character password)");
    };
    // Both fields share the handler, which ignores the text it is given and reads the two fields,
    // so Enter in either one greets with both.
    name.OnSubmit(submit);
    password.OnSubmit(submit);
}

void LayoutCard(eui::Widget& card) {
    auto& box = Panel("Box", card, {520, 190}, {0, 20}, Track, 14);
    for (auto [place, name] : {std::pair{eui::Place::TopLeft, "TL"}, {eui::Place::TopRight, "TR"},
                               {eui::Place::BottomLeft, "BL"}, {eui::Place::BottomRight, "BR"},
                               {eui::Place::Center, "C"}}) {
        auto& chip = Panel(name, box, {88, 56}, {}, GameColors::TOOL_BUTTON, 12);
        Text("Label", chip, name, 28, {80, 50}, {}, Color::White(), HAlign::Center);
        const float m = 12;
        // Insets point inwards, so their sign depends on the corner: top left is {12, -12} and
        // bottom right {-12, 12}. The centre chip gets none.
        const Vec2 inset{place == eui::Place::TopLeft || place == eui::Place::BottomLeft ? m : -m,
                         place == eui::Place::BottomLeft || place == eui::Place::BottomRight ? m
                                                                                             : -m};
        eui::Pin(chip, place, place == eui::Place::Center ? Vec2{} : inset);
    }
    auto& resize = MakeButton("Resize", card, "RESIZE", GameColors::TOOL_BUTTON, {200, 88}, {}, 28);
    eui::Pin(*resize.gameObject().GetComponent<eui::Widget>(), eui::Place::BottomRight,
             {-24, 20});
    auto& status = Text("Status", card, "Pins hold their places", 28, {320, 40}, {},
                        SoftInk);
    eui::Pin(status, eui::Place::BottomLeft, {28, 44});
    resize.OnClick([&box, &status] {
        // Any width between 300 and 520 would do as the test; the box's present width is the
        // state, so no flag is kept. The chips are not touched here, as their pins carry them
        // along.
        const bool wide = box.Width() > 400;
        box.SetWidth(wide ? 300 : 520);
        status.SetText(wide ? "Narrow: pins follow" : "Wide: pins follow");
    });
}

// Six cards in the page's three columns make two rows, filled in the order of these calls.
void BuildKitCards(eui::Widget& page) {
    LayerCard(MakeCard(page, "Layer", "Layer and effect"));
    ViewCard(MakeCard(page, "View", "View"));
    AnimatorCard(MakeCard(page, "Animator", "Animator"));
    NineSliceCard(MakeCard(page, "NineSlice", "Nine-slice panel"));
    TextFieldCard(MakeCard(page, "TextField", "Text fields"));
    LayoutCard(MakeCard(page, "Layout", "Layout"));
}

// Two tabs in the top bar switch between the pages.
void PageTabs(eui::Widget& bar, eui::Widget& widgets, eui::Widget& kit) {
    // Wide enough for both tabs and the gap: 220 + 12 + 240 = 472. The hint in the top bar is
    // placed clear of this width, so a wider row means moving the hint as well.
    auto& tabs = Node("Tabs", bar, {480, 72}, {});
    tabs.gameObject().AddComponent<eui::Row>(12.f).Main = eui::Align::End;
    eui::Pin(tabs, eui::Place::Right, {-Gap, 0});
    auto* w = &widgets.gameObject();
    auto* k = &kit.gameObject();
    auto& a = MakeButton("Widgets", tabs, "WIDGETS", GameColors::TOOL_BUTTON, {220, 72}, {}, 26);
    auto& b = MakeButton("Kit", tabs, "SCREEN KIT", GameColors::STRESS, {240, 72}, {}, 26);
    // Switches pages by activity alone. Nothing is rebuilt, so a page keeps its state, such as
    // meter values and typed text, while it is hidden.
    a.OnClick([w, k] {
        w->SetActive(true);
        k->SetActive(false);
    });
    b.OnClick([w, k] {
        w->SetActive(false);
        k->SetActive(true);
    });
}

} // namespace

void BuildSoundButtons(eui::Widget& card) {
    auto& view = Panel("Clips", card, {402, 214}, {0, -26}, Track, 12);
    auto& scroll = view.gameObject().AddComponent<eui::ScrollView>();
    const auto clips = sound::SoundThing::ClipNames();
    constexpr int columns = 3;
    constexpr Vec2 cell{130, 52};
    // Rounds up so that a part-filled last row counts: 7 clips need 3 rows. No clips give 0 rows
    // and a content of just the 12 units of margin.
    const int rows = (static_cast<int>(clips.size()) + columns - 1) / columns;
    auto& content = Node("Content", view, {402, rows * cell.y + 12}, {});
    for (std::size_t i = 0; i < clips.size(); ++i) {
        const int c = static_cast<int>(i) % columns, r = static_cast<int>(i) / columns;
        const std::string& clip = clips[i];
        // Drops the folder: "Songs/Theme" becomes "Theme". Without a slash, find gives npos, and
        // npos + 1 wraps to 0, so the whole name is kept.
        const std::string shortName = clip.substr(clip.find('/') + 1);
        // True only when the name begins with "Songs/", as the search may match at position 0
        // alone.
        const Color color =
            clip.rfind("Songs/", 0) == 0 ? GameColors::STRESS : GameColors::TOOL_BUTTON;
        // Columns at x -130, 0 and 130. With 3 rows the content is 168 high and the rows sit at y
        // 52, 0 and -52.
        const Vec2 pos{-cell.x + c * cell.x, content.Height() / 2 - 6 - cell.y / 2 - r * cell.y};
        auto& b = MakeButton(shortName, content, shortName, color, {122, 44}, pos, 15);
        // The capture copies the string although clip is a reference; the list it comes from ends
        // with this function, and the full name with its folder is what PlayClip gets.
        b.OnClick([clip] { sound::SoundThing::PlayClip(clip); });
    }
    scroll.SetContent(&content);
}

void BuildGallery(engine::Engine& engine) {
    auto& root = engine.CreateObject("Gallery").AddComponent<eui::Widget>(eui::CanvasSize);
    eui::Fill(Panel("Background", root, {}, {}, Page));
    // Panel put the background one above the root, the same depth as the top bar, so it is moved
    // down behind everything else.
    root.gameObject().Child("Background")->GetComponent<eui::Widget>()->SetDepth(0);

    auto& bar = Panel("TopBar", root, {}, {}, GameColors::TOOL_BAR);
    eui::Dock(bar, eui::Edge::Top, TopBar);
    // The escaped bytes are the UTF-8 form of a middle dot.
    auto& title = Text("Title", bar, "Weekwise  \xC2\xB7  widget gallery", 40, {760, 60}, {},
                       Color::White());
    title.SetBold(true);
    eui::Pin(title, eui::Place::Left, {Gap, 0});
    Text("Hint", bar, "Tap, drag, type and scroll: all of it is live", 24, {560, 40}, {},
         Constants::DateBlueColor, HAlign::Right);
    // Clears the tabs: they are 480 wide and end 24 from the edge, so they begin at 504, and the
    // hint ends at 524.
    eui::Pin(*bar.gameObject().Child("Hint")->GetComponent<eui::Widget>(), eui::Place::Right,
             {-Gap - 500, 0});

    // The order of the calls is the order in the grid. Ten cards, two of them spanning two
    // columns, fill 12 cells: three full rows of four.
    auto& cards = MakePage(root, "Cards", 4);
    // Kept by name because the live texture card further down films this very card, so it has to
    // exist first.
    auto& buttons = MakeCard(cards, "Buttons", "Buttons");
    ButtonsCard(buttons);
    MetersCard(MakeCard(cards, "Meters", "Meters"));
    TextCard(MakeCard(cards, "Text", "Text", 2));
    PicturesCard(MakeCard(cards, "Pictures", "Pictures"));
    TweensCard(MakeCard(cards, "Tweens", "Tweens"));
    DragCard(MakeCard(cards, "Drag", "Drag and drop"));
    ScrollCard(MakeCard(cards, "Scroll", "Scroll view"));
    PaletteCard(MakeCard(cards, "Palette", "Palette", 2));
    BuildSoundButtons(MakeCard(cards, "Sounds", "Sounds"));
    TextureCard(MakeCard(cards, "Texture", "Live texture"), buttons);

    auto& kit = MakePage(root, "Kit", 3);
    BuildKitCards(kit);
    // Hidden only after it is built, which leaves the widgets page as the one shown first and
    // matches what the tabs expect: one page active at a time.
    kit.gameObject().SetActive(false);
    PageTabs(bar, cards, kit);
}

void RegisterGallery(engine::Engine& engine) {
    // Hands over the builder itself, so the scene can be built from scratch by calling it with the
    // engine.
    engine.RegisterScene(GalleryScene, BuildGallery);
}

} // namespace weekwise::scenes
