/*
 * Builds the start screen and the loading screen of each scenario from one table of scenarios. On
 * the start screen the menu opens a panel over a dim layer: StartGameManager handles the panels,
 * and Scenarios handles the two pages inside the picker. A picked card carries the name of its
 * loading scene. That scene hands the scenario's start time, car and internet to LoadScenario, and
 * its Play button carries the components for the save and the first scene. Widgets are built
 * first, then given to their managers, then hidden, and only then connected to clicks.
 */
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalMeter.h"
#include "game/frontend/LoadGameButton.h"
#include "game/frontend/SaveStart.h"
#include "game/frontend/StartScreen.h"
#include "game/scenes/TemplateKit.h"
#include "game/scenes/frontend/FrontendScenes.h"
#include "game/ui/palette/GameColors.h"

#include <string>
#include <vector>

namespace weekwise::scenes {

using namespace kit;
using frontend::LoadScenario;
using frontend::Scenarios;
using frontend::ScenariosButton;
using frontend::StartGameManager;
using ui::GameColors;

namespace {

constexpr Color Dark = ui::Constants::StringToColor("#2f2f2f");
// A colour here. The Card function of OptionsKit.h lives in the nested options namespace and is a
// different thing.
constexpr Color Card = ui::Constants::StringToColor("#3b3b3b");

// Answers the button on the face, not the outer node. To move or hide the whole button with its
// lip, go to the parent of its object, as BuildLoadingScene does. A radius of half the height
// makes the ends round. Unlike Pill it sets no depth.
eui::Button& Push(const std::string& name, eui::Widget& parent, const std::string& caption,
                  Vec2 size, Vec2 at, Color color) {
    auto& root = Node(name, &parent.gameObject(), size, at);
    Panel("Lip", root, size, {0, -6}, Color{0, 0, 0, 0.3f}, size.y / 2);
    auto& face = Panel("Face", root, size, {0, 0}, color, size.y / 2);
    Text("Caption", face, caption, 40, {size.x - 48, size.y - 16}, {0, 0}, Color::White(), true);
    auto& button = face.gameObject().AddComponent<eui::Button>();
    button.SetColor(color);
    return button;
}

// A card in the middle of the screen. It comes out visible, so a caller that wants it closed at
// first has to hide it.
eui::Widget& Sheet(const std::string& name, eui::Widget& parent, Vec2 size) {
    auto& root = Node(name, &parent.gameObject(), size, {0, 0});
    // Over the dim layer's 450, so an open sheet is not darkened and its buttons are not covered.
    root.SetDepth(500);
    Panel("Shadow", root, size, {0, -8}, Color{0, 0, 0, 0.22f}, 32);
    Panel("Face", root, size, {0, 0}, Dark, 32);
    return root;
}

std::string Facts(const Scenario& s) {
    // startTime is in minutes from midnight: 780 gives 13 and 540 gives 9. The minutes are always
    // written as ":00", so start times belong on the hour.
    const std::int32_t h = s.startTime / 60 % 24;
    // On a 12-hour clock both 0 and 12 read as 12: hour 0 gives "12:00 AM", hour 12 gives "12:00
    // PM" and 13 gives "1:00 PM".
    const std::string clock = std::to_string(h % 12 == 0 ? 12 : h % 12) + ":00 " + (h < 12 ? "AM" : "PM");
    return "Sunday " + clock + "  ·  " + (s.hasCar ? "a car" : "no car") + "  ·  " +
           (s.hasInternet ? "internet" : "no internet");
}

} // namespace

// The one list behind the picker's cards. It is built on the first call and kept, so references to
// its entries stay valid. The order decides the place in the picker: the first two are the top
// row. The id goes into object names, the loading scene's name and SaveStart, so it has to be
// unique, and a change to it reaches all of those.
const std::vector<Scenario>& AllScenarios() {
    static const std::vector<Scenario> all = {
        {"Ordinary", "An ordinary week",
         "A new job at Burger Barn starts tomorrow. You have a car, the internet and a hundred "
         "dollars. Keep your job and your life in balance until the concert on Saturday.",
         780, true, true},
        {"NoCar", "No wheels",
         "The car is in the garage for the week. Buses, your feet and good timing will have to "
         "get you to every shift.",
         780, false, true},
        {"Offline", "Off the grid",
         "The internet is cut off until next month. No job sites, no videos: the library and "
         "your friends are your way to the world.",
         780, true, false},
        {"Early", "An early start",
         "The week begins on Sunday morning. More hours to prepare for Monday, and more hours to "
         "fill.",
         540, true, true},
    };
    return all;
}

// "NoCar" gives "Loading_NoCar". The picker's cards load by this name, so the loading scenes must
// be registered under the same one.
std::string LoadingSceneOf(const Scenario& s) {
    return "Loading_" + s.id;
}

void BuildStartScene(engine::Engine& engine) {
    auto& world = Node("Town", nullptr, eui::CanvasSize);
    // Far below zero, so the town stays behind whatever is added later. The picture is one step
    // over the sky.
    Panel("Sky", world, {1920, 1080}, {0, 0}, ui::Constants::StringToColor("#9fd6f0")).SetDepth(-1000);
    Picture("Picture", world, "Title/Town", {1920, 1080}, {0, 0}).SetDepth(-999);

    auto& root = Node("Start", nullptr, eui::CanvasSize);
    Picture("Logo", root, "Title/Logo", {1080, 360}, {0, 250});
    auto& menu = Node("Menu", &root.gameObject(), {1600, 120}, {0, -300});
    auto& newGame = Push("NewGame", menu, "NEW GAME", {440, 112}, {-480, 0}, GameColors::CONFIRM_GREEN);
    auto& resume = Push("Continue", menu, "CONTINUE", {440, 112}, {0, 0}, GameColors::OTHER_TASK_BLUE);
    auto& resources = Push("Resources", menu, "ABOUT", {440, 112}, {480, 0},
                           GameColors::ForUse(GameColors::Uses::PurpleButton));

    auto& dim = Panel("Dim", root, {1920, 1080}, {0, 0}, Color{0, 0, 0, 1});
    // Between the menu and the sheets at 500: the menu is covered while a panel is open, the panel
    // is not.
    dim.SetDepth(450);
    dim.gameObject().AddComponent<eui::Button>().SetColorsTarget(false); // catches touches

    // The scenario picker.
    auto& panel = Sheet("StartPanel", root, {1480, 860});
    auto& picker = Node("Picker", &panel.gameObject(), {1480, 860});
    // The picker is a node of its own inside the sheet, because two objects control them: the
    // manager the sheet, Scenarios the picker.
    auto& scenarios = picker.gameObject().AddComponent<Scenarios>();
    auto& page1 = Node("Page1", &picker.gameObject(), {1480, 860});
    Text("Heading", page1, "PICK YOUR WEEK", 64, {1200, 80}, {0, 350}, Color::White(), true);
    const auto& all = AllScenarios();
    // A grid of two by two: 0 and 1 at the top, 2 and 3 under them, with 40 between the columns.
    // It has room for four, since index 4 would get the same place as index 2.
    for (std::size_t i = 0; i < all.size(); ++i) {
        const auto& s = all[i];
        const float x = i % 2 == 0 ? -352.0f : 352.0f;
        const float y = i < 2 ? 150.0f : -110.0f;
        auto& card = Node("Scenario_" + s.id, &page1.gameObject(), {664, 220}, {x, y});
        auto& face = Panel("Face", card, {664, 220}, {0, 0}, Card, 24);
        Text("Name", face, s.title, 44, {600, 64}, {0, 40}, Color::White(), true);
        Text("Facts", face, Facts(s), 30, {600, 48}, {0, -36}, GameColors::TIME_CAPSULE);
        face.gameObject().AddComponent<eui::Button>().SetColor(Card);
        auto& pick = face.gameObject().AddComponent<ScenariosButton>();
        pick.Trigger = ScenariosButton::Triggers::ShowScenario;
        pick.MainThing = &scenarios;
        // The whole text of the second page is put together here: title, description and facts
        // with a blank line between them.
        pick.Scenario = s.title + "\n\n" + s.description + "\n\n" + Facts(s);
        // The loading scene, not the place where the game begins; that one follows from the
        // loading scene's own Play button.
        pick.SceneToLoad = LoadingSceneOf(s);
    }
    auto& close = Push("Close", page1, "BACK", {320, 96}, {0, -340}, GameColors::ForUse(GameColors::Uses::Stress));
    auto& page2 = Node("Page2", &picker.gameObject(), {1480, 860});
    Text("Heading", page2, "THE WEEK AHEAD", 64, {1200, 80}, {0, 350}, Color::White(), true);
    // Empty for now, since the text depends on the card that is picked.
    auto& description = Text("Description", page2, "", 36, {1240, 480}, {0, 40}, Color::White());
    description.SetWrap(true);
    auto& play = Push("Play", page2, "PLAY", {400, 112}, {220, -320}, GameColors::CONFIRM_GREEN);
    auto& back = Push("Back", page2, "BACK", {320, 112}, {-240, -320}, GameColors::ForUse(GameColors::Uses::Stress));
    scenarios.Page1 = &page1;
    scenarios.Page2 = &page2;
    scenarios.Description = &description;
    scenarios._background = &picker;
    // Play does two things: this component tells Scenarios, and the click handler further down
    // tells the manager. Back on this page has the component alone, because it stays inside the
    // picker.
    play.gameObject().AddComponent<ScenariosButton>().Trigger = ScenariosButton::Triggers::Play;
    play.gameObject().GetComponent<ScenariosButton>()->MainThing = &scenarios;
    back.gameObject().AddComponent<ScenariosButton>().Trigger = ScenariosButton::Triggers::Back;
    back.gameObject().GetComponent<ScenariosButton>()->MainThing = &scenarios;

    // Continuing a saved day, and what the game is about.
    auto& loading = BuildLoadingScreen(root);
    // Takes the loading screen made just before, so keep the two in this order.
    auto days = BuildDayPanel(root, "ContinuePanel", "CONTINUE", loading);
    auto& saved = *days.panel;
    auto& savedBack = *days.back;
    auto& about = Sheet("ResourcesPanel", root, {1300, 760});
    Text("Heading", about, "ABOUT WEEKWISE", 64, {1100, 80}, {0, 290}, Color::White(), true);
    Text("Body", about,
         "One working week in a small town. Every choice costs time and money and moves six "
         "statistics: employability, punctuality and appearance make your professionalism; "
         "social life, comfort and health your well-being. Keep both up, keep your job, and "
         "see how the week went on Saturday night.",
         34, {1140, 400}, {0, 40}, Color::White())
        .SetWrap(true);
    auto& aboutBack = Push("Back", about, "CLOSE", {320, 96}, {0, -280}, GameColors::ForUse(GameColors::Uses::Stress));

    // A local pointer, so the handlers below capture it by value; captured by reference it would
    // be gone once this function returns. The scenarios reference names a component that lives on
    // with the scene.
    auto* m = &root.gameObject().AddComponent<StartGameManager>();
    m->startGamePanelBackground = &dim;
    m->startGamePanel = &panel;
    m->continuePanel = &saved;
    // The manager shares the day panel's own message label and gets no label of its own.
    m->continueMessage = days.days->message;
    m->resourcesPanel = &about;
    // The fields are set after Awake: hide the panels now.
    for (auto* w : std::initializer_list<eui::Widget*>{&dim, &panel, &saved, &about}) {
        w->SetAlpha(0);
        w->gameObject().SetActive(false);
    }
    // Opens from the outside in: first the manager's sheet, then the pages in it. Close goes the
    // other way, pages first.
    newGame.OnClick([m, &scenarios] {
        m->OnClick_StartGame();
        scenarios.Show();
    });
    close.OnClick([m, &scenarios] {
        scenarios.Hide();
        m->OnClick_Back();
    });
    play.OnClick([m] { m->OnClick_Back(); });
    resume.OnClick([m] { m->OnClick_Continue(); });
    savedBack.OnClick([m] { m->OnClick_ContinuePanelBack(); });
    resources.OnClick([m] { m->OnClick_Resources(); });
    aboutBack.OnClick([m] { m->OnClick_CloseResources(); });

    // The options: help before a scenario, the instructions and the credits.
    engine.resources().Instantiate("UI/StartOptions", &root.gameObject());
    // The platform's windows over the start screen; they stay for the run.
    engine.resources().Instantiate("UI/ZentrioOverlay");
}

// Builds the screen between the picker and the game: the scenario's name and facts, a meter, and a
// Play button that is disabled at first.
void BuildLoadingScene(engine::Engine&, const Scenario& s) {
    auto& world = Node("Town", nullptr, eui::CanvasSize);
    Panel("Sky", world, {1920, 1080}, {0, 0}, ui::Constants::StringToColor("#9fd6f0")).SetDepth(-1000);
    Picture("Picture", world, "Title/Town", {1920, 1080}, {0, 0}).SetDepth(-999);
    auto& root = Node("Loading", nullptr, eui::CanvasSize);
    auto& sheet = Sheet("Card", root, {1200, 560});
    Text("Name", sheet, s.title, 64, {1100, 80}, {0, 190}, Color::White(), true);
    Text("Facts", sheet, Facts(s), 34, {1100, 48}, {0, 110}, GameColors::TIME_CAPSULE);
    auto& loading = Node("LoadingPage", &sheet.gameObject(), {960, 120}, {0, -20});
    Text("Caption", loading, "Getting the week ready...", 34, {960, 48}, {0, 40}, Color::White());
    auto& track = Panel("Track", loading, {960, 32}, {0, -20}, Card, 16);
    auto& fill = Panel("Fill", track, {960, 32}, {0, 0}, GameColors::CONFIRM_GREEN, 16);
    // The meter sits on the track and works on the fill inside it. It is set to 0 so that the bar
    // does not start out full.
    auto& meter = track.gameObject().AddComponent<eui::HorizontalMeter>();
    meter.SetFill(&fill);
    meter.SetValue(0);
    auto& play = Push("Play", sheet, "PLAY", {400, 112}, {0, -190}, GameColors::CONFIRM_GREEN);
    auto& load = root.gameObject().AddComponent<LoadScenario>();
    // The scenario's settings are passed on here, so a new field in Scenario that matters to the
    // game needs a line here as well.
    load.StartTime = s.startTime;
    load.HasCar = s.hasCar;
    load.HasInternet = s.hasInternet;
    load.loadPage = true;
    load.loadingMeter = &meter;
    load.loadingSprite = &loading;
    load.PlayButton = &play;
    // Push answers the face's button, so its parent is the node that holds lip and face together.
    // With the face alone the lip would be left behind.
    load.PlayButtonWidget = play.gameObject().Parent()->GetComponent<eui::Widget>();
    // No press counts before the week is ready. LoadScenario holds both the button and its widget.
    play.SetInteractable(false);
    play.OnClick([&load] { load.OnClick_Button(); });
    play.gameObject().AddComponent<frontend::SaveStart>().LevelName = s.id;
    // FirstScene is read once, while the screen is built, so it has to have its value before this
    // line.
    play.gameObject().AddComponent<frontend::LoadScene>().Scene = load.FirstScene;
}

} // namespace weekwise::scenes
