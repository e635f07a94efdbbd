// "UI/Options": the options screen every scene carries, with its button (a gear on the top
// bar, or in the lower left corner of a scene without one). "UI/StartOptions" is the start
// screen's: no week to save, load or leave, so help and credits only.
#include "engine/core/Engine.h"
#include "game/frontend/InstructionsPanelManager.h"
#include "game/frontend/LocationChange.h"
#include "game/scenes/Templates.h"
#include "game/scenes/frontend/OptionsKit.h"
#include "game/ui/dialogs/CreateUIParts.h"
#include "game/ui/overlay/OverlayWindows.h"

namespace weekwise::scenes::options {
namespace {

constexpr Vec2 ButtonSize{560, 88};
// From one button to the next: 88 of height and a gap of 16.
constexpr float Step = 104;
// Over the tutorial's 250. Both are in the overlay band, so the depth decides which one covers the
// other.
constexpr int ScreenDepth = 300;

// One button of the options panel. An entry with inGameOnly set is left out on the start screen.
struct Entry {
    const char* name;
    const char* caption;
    Color color;
    Trigger trigger;
    bool inGameOnly;
};

// The gear that opens the screen: on the top bar, right of the two panels, or in the corner. A
// trip's bar is down for only a moment of its few seconds (it comes down late and goes up
// again while the arrival waits), so there the gear keeps to the corner.
void BuildGear(eui::Widget& root, engine::GameObject* parent) {
    const bool trip = root.engine().ActiveScene() == frontend::LocationChange::DrivingScene;
    engine::GameObject* bar = parent && !trip ? parent->Child("TopBar") : nullptr;
    auto* barWidget = bar ? bar->GetComponent<eui::Widget>() : nullptr;
    eui::Widget& holder = barWidget ? *barWidget : root;
    auto& gear = Node("OptionsButton", &holder.gameObject(), {96, 96},
                      barWidget ? Vec2{472, 0} : Vec2{-872, -476});
    gear.SetDepth(holder.Depth() + (barWidget ? 9 : 40));
    if (!barWidget)
        Panel("Shadow", gear, {96, 96}, {0, -6}, Color{0, 0, 0, 0.25f}, 48);
    auto& face = Panel("Face", gear, {88, 88}, {0, 0}, ui::Constants::StringToColor("#4a4a4a"), 44);
    Picture("Icon", face, "Icon_Gear", {60, 60}, {0, 0});
    auto& button = face.gameObject().AddComponent<eui::Button>();
    button.SetColor(ui::Constants::StringToColor("#4a4a4a"));
    face.gameObject().AddComponent<frontend::OptionsTrigger>().Trigger = Trigger::Options;
}

// A tick box of one of the sound player's switches; ticked while that sound is off.
void MuteBox(const std::string& name, eui::Widget& row, const std::string& caption, float x,
             ui::CheckButton::CheckPurpose purpose) {
    constexpr Vec2 size{ButtonSize.x / 2 - 12, 80};
    auto& box = Panel(name, row, size, {x, 0}, CardGrey, 20);
    box.SetDepth(row.Depth() + 1);
    auto& tick = Panel("Box", box, {48, 48}, {-size.x / 2 + 36, 0}, Color::White(), 12);
    auto& mark = Picture("CheckMark", tick, "Icon_Check", {40, 40}, {0, 0}, Green);
    Text("Caption", box, caption, 30, {size.x - 80, 56}, {32, 0}, Color::White(), false,
         eui::HAlign::Left)
        .SetMinFontSize(26);
    box.gameObject().AddComponent<eui::Collider>();
    auto& check = box.gameObject().AddComponent<ui::CheckButton>();
    check.Purpose = purpose;
    check.Check = &mark;
}

eui::Widget& BuildOptionsPanel(eui::Widget& screen, frontend::Options& options, bool inGame) {
    static const Entry entries[] = {
        {"Resume", "RESUME", Green, Trigger::Dismiss, false},
        {"Save", "SAVE GAME", Blue, Trigger::Save, true},
        {"Load", "LOAD A SAVE", Blue, Trigger::LoadGame, true},
        {"Help", "HOW TO PLAY", Purple, Trigger::HelpDone, false},
        {"Credits", "CREDITS", Purple, Trigger::Credits, false},
        {"Quit", "QUIT TO MENU", Red, Trigger::MaybeQuit, true},
    };
    int shown = 0;
    for (const auto& e : entries)
        shown += inGame || !e.inGameOnly;
    // One more row for the two sound switches.
    const float height = 168 + (shown + 1) * Step + 64;
    auto& card = Card("OptionsPanel", screen, {720, height});
    Heading(card, "OPTIONS", height / 2 - 76, 640);
    float y = height / 2 - 168 - Step / 2 + 8;
    for (const auto& e : entries) {
        if (!inGame && e.inGameOnly)
            continue;
        TriggerPill(e.name, card, e.caption, ButtonSize, {0, y}, e.color, e.trigger);
        y -= Step;
    }
    auto& sound = Node("Sound", &card.gameObject(), {ButtonSize.x, 80}, {0, y});
    sound.SetDepth(card.Depth() + 4);
    MuteBox("MuteMusic", sound, "Mute music", -ButtonSize.x / 4 - 6,
            ui::CheckButton::CheckPurpose::Music);
    MuteBox("MuteSound", sound, "Mute sounds", ButtonSize.x / 4 + 6,
            ui::CheckButton::CheckPurpose::Sound);
    options.Status = &Text("Status", card, "", 30, {640, 44}, {0, -height / 2 + 40}, Hint);
    return card;
}

engine::GameObject& Build(engine::GameObject* parent, bool inGame) {
    auto& root = Node("Options", parent, eui::CanvasSize);
    auto& options = root.gameObject().AddComponent<frontend::Options>();
    BuildGear(root, parent);

    auto& screen = Node("Screen", &root.gameObject(), eui::CanvasSize);
    screen.SetBand(eui::Band::Overlay);
    screen.SetDepth(ScreenDepth);
    auto& dim = Panel("Dim", screen, {2400, 1500}, {0, 0}, Color{0, 0, 0, 0.6f});
    dim.gameObject().AddComponent<eui::Collider>(); // the scene takes no touch meanwhile
    screen.gameObject().AddComponent<overlay::BannerCover>();
    options._background = &screen;
    options.OptionsPanel = &BuildOptionsPanel(screen, options, inGame);
    options.ConfirmQuit = &BuildConfirmQuit(screen);
    options.CheckPoint = &BuildCheckPoints(screen, options);
    options.HelpPage = &BuildHelpPage(screen, options);
    options.Credits = &BuildCredits(screen);
    options.Instructions = &BuildInstructions(screen);
    return root.gameObject();
}

engine::GameObject& BuildInGame(engine::GameObject* parent) {
    return Build(parent, true);
}
engine::GameObject& BuildStart(engine::GameObject* parent) {
    return Build(parent, false);
}

// These two objects register the builders when the program starts. The names are the ones passed
// to Instantiate, as the start scene does with "UI/StartOptions".
const RegisterTemplate inGame("UI/Options", &BuildInGame);
const RegisterTemplate start("UI/StartOptions", &BuildStart);

} // namespace
} // namespace weekwise::scenes::options
