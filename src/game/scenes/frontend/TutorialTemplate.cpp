// "UI/Tutorial": the guided first hour of a new week in the bedroom, one lit button at a time,
// with a card that says what to do and a way to skip the rest.
#include "game/frontend/InGameTutorialScript.h"
#include "game/scenes/Templates.h"
#include "game/scenes/frontend/OptionsKit.h"

namespace weekwise::scenes::options {
namespace {

using frontend::TutorialItem;

// The steps, in order. Slot0..Slot3 are the dialog window's buttons, Reply1..Reply3 the
// phone's replies; a step waits until its object is on screen.
const std::vector<TutorialItem>& Steps() {
    static const std::vector<TutorialItem> steps = {
        {"ChoiceButton_AlarmClock", false, false,
         "Welcome! Tap the alarm clock: round buttons are what you can do here."},
        {"Slot0", false, false,
         "Every choice shows its cost in time and money. Set the alarm for tomorrow."},
        {"Slot0", false, false, "Done! Time moved on by a minute. Tap DONE to go on."},
        {"ChoiceButton_Bed", false, false, "Now the bed, for a moment of rest."},
        {"Slot1", false, false, "Scroll the feed for half an hour. Watch the clock on the left."},
        {"Slot0", false, false, "The bars at the top show how you are doing. Tap DONE."},
        {"CallButton", false, false, "Your phone is ringing! Tap it to answer."},
        {"Reply1", true, false, "It's Dana, your new manager. Answer the way you like."},
        {"Reply1", false, false, "Say goodbye. She will call again with shifts."},
        {"Travel", false, false,
         "That's it. GO OUT takes you around town. The gear up top saves and quits."},
    };
    return steps;
}

// A dark card with the hint's line, a bulb and the skip button; answers the line's label.
eui::Label& HintCard(eui::Widget& root, frontend::InGameTutorialScript& tutorial,
                     const std::string& name, Vec2 size, Vec2 at, Vec2 textBox, Vec2 textAt,
                     Vec2 iconAt, Vec2 skipAt) {
    auto& card = Node(name, &root.gameObject(), size, at);
    Panel("Shadow", card, size, {0, -6}, Color{0, 0, 0, 0.25f}, 40);
    auto& face = Panel("Face", card, size, {0, 0}, PanelGrey, 40);
    face.gameObject().AddComponent<eui::Collider>();
    Picture("Icon", face, "Icon_Lightbulb", {56, 56}, iconAt);
    auto& hint =
        Text("Hint", face, "", 30, textBox, textAt, Color::White(), false, eui::HAlign::Left);
    hint.SetWrap(true);
    hint.SetMinFontSize(28);
    auto& skip = Pill("Skip", face, "SKIP", {160, 64}, skipAt, Purple);
    skip.OnClick([&tutorial] { tutorial.EndTutorial(true); });
    // Drawn 64 high to fit the card; it takes touches 88 high.
    if (auto* hit = skip.gameObject().GetComponent<eui::Collider>())
        hit->SetPadding(12);
    card.gameObject().SetActive(false);
    return hint;
}

engine::GameObject& BuildTutorial(engine::GameObject* parent) {
    auto& root = Node("Tutorial", parent, eui::CanvasSize);
    root.SetBand(eui::Band::Overlay);
    root.SetDepth(250);
    auto& tutorial = root.gameObject().AddComponent<frontend::InGameTutorialScript>();
    tutorial.items = Steps();

    auto& halo =
        Picture("Halo", root, "Tutorial_Halo", {160, 160}, {0, 0}, ui::GameColors::WARNING_ORANGE);
    halo.gameObject().SetActive(false);
    tutorial.Halo = &halo;

    // Across the top under the bar, and a tall one left of the phone for while it is up.
    auto& top = HintCard(root, tutorial, "HintCard", {1180, 80}, {0, 386}, {860, 72}, {-70, 0},
                         {-546, 0}, {498, 0});
    tutorial.Hint = &top;
    tutorial.HintCard = top.gameObject().Parent()->Parent()->GetComponent<eui::Widget>();
    auto& side = HintCard(root, tutorial, "SideCard", {560, 300}, {-640, 120}, {500, 140}, {0, 10},
                          {-226, 108}, {170, -108});
    tutorial.SideHint = &side;
    tutorial.SideCard = side.gameObject().Parent()->Parent()->GetComponent<eui::Widget>();
    return root.gameObject();
}

const RegisterTemplate tutorialTemplate(frontend::InGameTutorialScript::TEMPLATE, &BuildTutorial);

} // namespace
} // namespace weekwise::scenes::options
