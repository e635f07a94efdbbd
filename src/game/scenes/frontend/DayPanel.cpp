// The panel of saved days (the start screen's continue panel, the feedback's replay) and the
// screen shown while one of them loads.
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalMeter.h"
#include "game/frontend/LoadGameButton.h"
#include "game/scenes/TemplateKit.h"
#include "game/scenes/frontend/FrontendScenes.h"
#include "game/ui/palette/GameColors.h"

namespace weekwise::scenes {

using namespace kit;
using frontend::LoadGameButton;
using ui::GameColors;

namespace {

constexpr Color Dark = ui::Constants::StringToColor("#2f2f2f");
constexpr Color Card = ui::Constants::StringToColor("#3b3b3b");
constexpr Color Dimmed = ui::Constants::StringToColor("#9e9e9eff");
constexpr Vec2 CardSize{184, 368};
const Color Warning = GameColors::WARNING_ORANGE;

// Builds one icon-and-bar row and returns the meter for the caller to store. It also appends the
// row's icon to load.icons, so each call adds to the card's list.
eui::HorizontalMeter& Meter(eui::Widget& parent, const std::string& name, const char* icon,
                            Color fill, float y, LoadGameButton& load) {
    auto& row = Node(name, &parent.gameObject(), {152, 48}, {0, y});
    load.icons.push_back(&Picture("Icon", row, icon, {40, 40}, {-56, 0}));
    auto& track = Panel("Track", row, {104, 24}, {24, 0}, Dark, 8);
    auto& bar = Panel("Fill", track, {104, 24}, {0, 0}, fill, 8);
    auto& meter = track.gameObject().AddComponent<eui::HorizontalMeter>();
    meter.BorderWidth = 4;
    meter.SetFill(&bar);
    meter.SetValue(0);
    return meter;
}

// Builds one card and hands its parts to the LoadGameButton on its face. The loading screen and
// the message line are left unset here; BuildDayPanel must fill them in for every card it makes.
LoadGameButton& DayCard(eui::Widget& row, world::DayEnum day, float x, const std::string& name,
                        const std::string& title) {
    auto& root = Node(name, &row.gameObject(), CardSize, {x, 0});
    Panel("Shadow", root, CardSize, {0, -6}, Color{0, 0, 0, 0.3f}, 24);
    auto& face = Panel("Face", root, CardSize, {0, 0}, Card, 24);
    auto& button = face.gameObject().AddComponent<eui::Button>();
    // Both colours are the card's own, so disabling the button does not change the face. The
    // difference is left to the enabled and disabled colours given to LoadGameButton below.
    button.SetColor(Card);
    button.SetDisabledColor(Card);
    auto& caption = Text("Day", face, title, 44, {160, 56}, {0, 132}, Dimmed, true);
    Panel("Rule", face, {136, 4}, {0, 92}, Color{1, 1, 1, 0.15f}, 2);
    auto& wallet = Picture("Wallet", face, "Wallet", {48, 48}, {0, 44});
    auto& cash = Text("Money", face, "-", 44, {160, 56}, {0, -8}, Color::White(), true);
    auto& load = face.gameObject().AddComponent<LoadGameButton>();
    // The wallet goes in first, then each Meter call adds its own icon: the list ends up as
    // wallet, professionalism, well-being.
    load.icons.push_back(&wallet);
    load.day = day;
    load._btn = &button;
    load.mainText = &caption;
    load.moneyText = &cash;
    // The rows are 48 high, so at -84 and -140 they span -60 to -108 and -116 to -164, inside the
    // card's lower edge at -184.
    load.professionalism =
        &Meter(face, "Professionalism", "Button_Icon_Pro", ui::Constants::OrangeColor, -84, load);
    load.wellbeing =
        &Meter(face, "WellBeing", "Button_Icon_Well-Being", ui::Constants::PurpleColor, -140, load);
    // Why a save that is there cannot be loaded, over the (empty) meters.
    auto& fault = Panel("Fault", face, {168, 116}, {0, -112}, Card, 12);
    // At 116 high and centred on -112 the panel spans -54 to -170, enough to hide both meter rows
    // once it is raised above them.
    fault.SetDepth(face.Depth() + 6);
    auto& why = Text("Why", fault, "", 28, {160, 100}, {0, 0}, Warning, true);
    why.SetWrap(true);
    // The minimum equals the starting size, so a long reason has to wrap instead of shrinking.
    why.SetMinFontSize(28);
    fault.gameObject().SetActive(false);
    load.faultPanel = &fault;
    load.faultText = &why;
    // The caption was created in this same colour, so a card looks disabled until its state is
    // set.
    load.disabledColor = Dimmed;
    load.enabledColor = ui::Constants::StringToColor("#79B244FF");
    return load;
}

} // namespace

// Builds the screen with its bar at zero and returns the component that holds its caption, panel
// and bar.
frontend::LoadingScreen& BuildLoadingScreen(eui::Widget& parent) {
    auto& root = Node("LoadingScreen", &parent.gameObject(), eui::CanvasSize);
    // Above the day panel's 500, since loading starts from a card on that panel.
    root.SetDepth(900);
    auto& screen = root.gameObject().AddComponent<frontend::LoadingScreen>();
    auto& back = Panel("Sky", root, {1920, 1080}, {0, 0}, ui::Constants::StringToColor("#9fd6f0"));
    back.gameObject().AddComponent<eui::Button>().SetColorsTarget(false); // catches touches
    Picture("Picture", root, "Title/Town", {1920, 1080}, {0, 0});
    auto& card = Node("Card", &root.gameObject(), {1040, 360}, {0, 0});
    card.SetDepth(root.Depth() + 10);
    Panel("Shadow", card, {1040, 360}, {0, -8}, Color{0, 0, 0, 0.22f}, 32);
    auto& face = Panel("Face", card, {1040, 360}, {0, 0}, Dark, 32);
    Picture("Clock", face, "Icon_Clock", {88, 88}, {0, 104});
    screen.caption =
        &Text("Caption", face, "Loading...", 64, {960, 80}, {0, 8}, Color::White(), true);
    auto& track = Panel("Track", face, {880, 32}, {0, -96}, Card, 16);
    auto& fill = Panel("Fill", track, {880, 32}, {0, 0}, GameColors::CONFIRM_GREEN, 16);
    auto& meter = track.gameObject().AddComponent<eui::HorizontalMeter>();
    meter.SetFill(&fill);
    meter.SetValue(0);
    screen.loadingPanel = &root;
    screen.loadingBar = &meter;
    // Hidden twice over, by alpha and by being inactive, so showing it means undoing both.
    root.SetAlpha(0);
    root.gameObject().SetActive(false);
    return screen;
}

// Lays out the cards and the way back, and returns the pieces the caller must still connect: the
// back button has no click handler yet, and the panel is left active.
DayPanelParts BuildDayPanel(eui::Widget& parent, const std::string& name,
                            const std::string& heading, frontend::LoadingScreen& loading,
                            bool mainSave) {
    // Cards are 184 wide, which leaves 16 between neighbours.
    constexpr float Pitch = 200;
    constexpr float Gap = 48; // between the days and the options' save
    // The extra card and its gap widen the panel from 1480 to 1728.
    const Vec2 size{mainSave ? 1480 + Pitch + Gap : 1480, 860};
    auto& root = Node(name, &parent.gameObject(), size, {0, 0});
    root.SetDepth(500);
    Panel("Shadow", root, size, {0, -8}, Color{0, 0, 0, 0.22f}, 32);
    Panel("Face", root, size, {0, 0}, Dark, 32);
    Text("Heading", root, heading, 64, {1200, 80}, {0, 340}, Color::White(), true);
    Text("Hint", root,
         mainSave ? "Each morning of your week as you woke up, and the game saved from here."
                  : "Each morning of your week, as it was when you woke up.",
         30, {size.x - 160, 40}, {0, 276}, GameColors::TIME_CAPSULE);
    auto& row = Node("Days", &root.gameObject(), {size.x - 96, CardSize.y}, {0, 40});
    auto& panel = root.gameObject().AddComponent<frontend::DayPanel>();
    auto& message = Text("Message", root, "", 34, {1300, 88}, {0, -220}, Color::White());
    message.SetWrap(true);
    panel.message = &message;
    // Centres the row. Seven cards run from -600 to 600. With the eighth, first is -(1200 + 200 +
    // 48) / 2 = -724, Saturday or whichever day is last stands at 476, and the saved card at -724
    // + 1400 + 48 = 724.
    const float first = mainSave ? -(6 * Pitch + Pitch + Gap) / 2 : -3 * Pitch;
    // Relies on DayEnum numbering the days 0 to 6 in the order they are to be shown.
    for (int d = 0; d < 7; ++d) {
        const auto dayOf = static_cast<world::DayEnum>(d);
        const std::string dayName(world::ToString(dayOf));
        auto& day = DayCard(row, dayOf, first + Pitch * d, dayName, dayName);
        day.loadingScreen = &loading;
        day.message = &message;
        panel.days.push_back(&day);
    }
    // Stays null without mainSave, and is returned that way, so callers must check it.
    LoadGameButton* saved = nullptr;
    if (mainSave) {
        // DayCard needs a day, so this one gets Sun; the file it stands for is named by otherSave.
        // It goes last in panel.days, at index 7.
        saved = &DayCard(row, world::DayEnum::Sun, first + 7 * Pitch + Gap, "Saved", "SAVED");
        saved->otherSave = "mainSave.save";
        saved->otherTitle = "The saved game";
        saved->loadingScreen = &loading;
        saved->message = &message;
        panel.days.push_back(saved);
    }
    // The way back, as the start screen's buttons look.
    constexpr Vec2 backSize{320, 96};
    auto& backRoot = Node("Back", &root.gameObject(), backSize, {0, -340});
    Panel("Lip", backRoot, backSize, {0, -6}, Color{0, 0, 0, 0.3f}, backSize.y / 2);
    const Color red = GameColors::ForUse(GameColors::Uses::Stress);
    auto& backFace = Panel("Face", backRoot, backSize, {0, 0}, red, backSize.y / 2);
    Text("Caption", backFace, "BACK", 40, {backSize.x - 48, backSize.y - 16}, {0, 0},
         Color::White(), true);
    auto& back = backFace.gameObject().AddComponent<eui::Button>();
    back.SetColor(red);
    return {&root, &back, &panel, saved};
}

} // namespace weekwise::scenes
