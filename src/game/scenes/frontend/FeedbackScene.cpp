/*
 * Builds the week's feedback screen: a main page with a card for each of two stat groups, a detail
 * page of three lines per group, and a row of buttons for starting over or replaying a day. The
 * small builders create widgets and store their addresses in components, and BuildFeedbackScene
 * joins those components under one MainFeedbackWindow. DetailsButton carries the page to show, so
 * the cards lead to their details and the heading's button leads back to the main page.
 * ReplayButton handles the button row, the day panel and its back button. Texts start empty or
 * with placeholders, as no scores are computed here.
 */
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Collider.h"
#include "game/frontend/Feedback.h"
#include "game/frontend/ReplayButton.h"
#include "game/scenes/GameSetup.h"
#include "game/scenes/TemplateKit.h"
#include "game/scenes/frontend/FrontendScenes.h"
#include "game/ui/dialogs/ColorUse.h"
#include "game/ui/palette/GameColors.h"
#include "game/world/TheWorld.h"

#include <string>

namespace weekwise::scenes {

using namespace kit;
using frontend::Detail;
using frontend::DetailsButton;
using frontend::DisplayStats;
using frontend::MainFeedbackWindow;
using frontend::StarMeter;
using frontend::StatShower;
using ui::GameColors;
using Uses = ui::GameColors::Uses;

namespace {

constexpr Color Window = ui::Constants::StringToColor("#2f2f2f");
constexpr Color Card = ui::Constants::StringToColor("#3b3b3b");

// The shadow has the same size as the face but sits 8 lower, so only a strip along the bottom edge
// shows.
void Shadowed(eui::Widget& parent, Vec2 size, Color face, float radius) {
    Panel("Shadow", parent, size, {0, -8}, Color{0, 0, 0, 0.22f}, radius);
    Panel("Face", parent, size, {0, 0}, face, radius);
}

// Makes three stars in outline and files them by index, left to right. The row is sized to fit: at
// size 56 the stars stand at -72, 0 and 72, and the width is 3 * 56 + 32 = 200.
StarMeter& Stars(eui::Widget& parent, Vec2 at, float size, bool tinted) {
    auto& row = Node("Stars", &parent.gameObject(), {size * 3 + 32, size}, at);
    auto& meter = row.gameObject().AddComponent<StarMeter>();
    for (int k = 0; k < 3; ++k) {
        auto& star = Picture("Star" + std::to_string(k), row, StarMeter::Outline, {size, size},
                             {(static_cast<float>(k) - 1) * (size + 16), 0});
        // Only the group cards ask for this; the stars in the detail lines and the heading get no
        // ColorUse.
        if (tinted)
            star.gameObject().AddComponent<ui::ColorUse>(Uses::ToolBar);
        meter.Stars[k] = &star;
    }
    return meter;
}

// A group's card on the main page: header with icon and name, the score, stars, a details
// button.
StatShower& GroupCard(eui::Widget& parent, const std::string& name, Vec2 at, DisplayStats page,
                      MainFeedbackWindow& window) {
    auto& root = Node(name, &parent.gameObject(), {640, 400}, at);
    auto& shower = root.gameObject().AddComponent<StatShower>();
    shower.main = &root;
    Shadowed(root, {640, 400}, Card, 24);
    // Rounded on all four corners, and its top edge meets the card's at y = 200. HeaderFoot covers
    // the lowest 24 units, 96 to 120, to square off the bottom corners where the header meets the
    // card.
    auto& head = Panel("Header", root, {640, 104}, {0, 148}, Color::White(), 24);
    head.gameObject().AddComponent<ui::ColorUse>(Uses::ToolBar);
    Panel("HeaderFoot", root, {640, 24}, {0, 108}, Color::White())
        .gameObject()
        .AddComponent<ui::ColorUse>(Uses::ToolBar);
    shower.image = &Picture("Icon", root, "Button_Icon_Pro", {64, 64}, {-260, 148});
    // Lifts the icon clear of both header pieces; the name below gets the same depth.
    shower.image->SetDepth(head.Depth() + 3);
    shower.Name = &Text("Name", root, name, 44, {480, 64}, {20, 148}, Color::White(), true,
                        eui::HAlign::Left);
    shower.Name->SetDepth(head.Depth() + 3);
    shower.Score = &Text("Score", root, "0", 96, {300, 110}, {-130, 24}, Color::White(), true);
    Text("OutOf", root, "of 1000", 30, {300, 40}, {-130, -50}, Track);
    shower.Stars = &Stars(root, {160, 24}, 56, true);
    auto& details = PushButton("Details", root, "DETAILS", {320, 88}, {0, -132}, Color::White());
    auto& open = details.gameObject().AddComponent<DetailsButton>();
    // Tells the shared DetailsButton which page this card opens; the heading's back button uses
    // the same component with Main.
    open.ToShow = page;
    open.Window = &window;
    return shower;
}

// One statistic's line of a detail page.
Detail& DetailLine(eui::Widget& parent, int i, world::StatType stat) {
    auto& root = Node("Detail" + std::to_string(i), &parent.gameObject(), {1360, 168},
                      {0, 150 - static_cast<float>(i) * 168});
    auto& line = root.gameObject().AddComponent<Detail>();
    line.toShow = stat;
    line.main = &root;
    line.topDivider = &Panel("TopDivider", root, {1360, 4}, {0, 84}, Color::White(), 2);
    line.bottomDivider = &Panel("BottomDivider", root, {1360, 4}, {0, -84}, Color::White(), 2);
    line.title = &Text("Title", root, std::string(world::ToString(stat)), 44, {600, 60},
                       {-360, 40}, Color::White(), true, eui::HAlign::Left);
    line.details = &Text("Details", root, "", 30, {1300, 80}, {0, -30}, Color::White(), false,
                         eui::HAlign::Left);
    // Two or more sentences have to fit the 1300 by 80 box, so the text may break into lines.
    line.details->SetWrap(true);
    line.stars = &Stars(root, {520, 40}, 48, false);
    return line;
}

// The heading of a detail page: the group, its score and stars, and the way back.
StatShower& PageHeading(eui::Widget& parent, MainFeedbackWindow& window) {
    // There is a single heading for both groups, so its name and score start empty and its icon is
    // just a first picture.
    auto& root = Node("TopGuy", &parent.gameObject(), {1360, 120}, {0, 256});
    auto& shower = root.gameObject().AddComponent<StatShower>();
    shower.main = &root;
    Panel("Band", root, {1360, 120}, {0, 0}, Color::White(), 24)
        .gameObject()
        .AddComponent<ui::ColorUse>(Uses::ToolBar);
    shower.image = &Picture("Icon", root, "Button_Icon_Pro", {64, 64}, {-620, 0});
    shower.image->SetDepth(root.Depth() + 4);
    shower.Name = &Text("Name", root, "", 44, {460, 64}, {-340, 0}, Color::White(), true,
                        eui::HAlign::Left);
    shower.Score = &Text("Score", root, "", 64, {200, 80}, {0, 0}, Color::White(), true);
    shower.Stars = &Stars(root, {260, 0}, 48, false);
    // Larger than the button by 8 on every side, which leaves a pale ring around it; the radius of
    // 52 is half the height, giving round ends.
    Panel("BackRing", root, {216, 104}, {560, 0}, Color{1, 1, 1, 0.85f}, 52);
    auto& back = PushButton("Back", root, "BACK", {200, 88}, {560, 0}, Color::White());
    auto& open = back.gameObject().AddComponent<DetailsButton>();
    open.ToShow = DisplayStats::Main;
    open.Window = &window;
    return shower;
}

} // namespace

// The order matters where references are handed on: the window component exists before the cards
// and heading that keep its address, and the loading screen before the day panel.
void BuildFeedbackScene(engine::Engine&) {
    auto& world = Node("Backdrop", nullptr, eui::CanvasSize);
    Panel("Sky", world, {1920, 1080}, {0, 0}, ui::Constants::StringToColor("#9fd6f0"))
        .SetDepth(-1000);
    // The art is optional. Without the file the plain sky stays as the backdrop, and both sit far
    // below the default depths.
    if (!engine::Engine::Current().resources().Locate("pictures/Feedback/Backdrop.svg").empty())
        Picture("Art", world, "Feedback/Backdrop", {1920, 1080}, {0, 0}).SetDepth(-999);

    auto& root = Node("FeedbackWindow", nullptr, eui::CanvasSize);
    auto& panel = Node("Panel", &root.gameObject(), {1560, 1000}, {0, 0});
    Shadowed(panel, {1560, 1000}, Window, 32);
    auto& window = root.gameObject().AddComponent<MainFeedbackWindow>();
    window.Title = &Text("Title", panel, "YOUR WEEK", 64, {1200, 80}, {0, 424}, Color::White(),
                         true);
    window.TitleLine = &Panel("TitleLine", panel, {360, 8}, {0, 372}, GameColors::CONFIRM_GREEN, 4);
    window.Summary = &Text("Summary", panel, "", 34, {1360, 200}, {0, 250}, Color::White());
    window.Summary->SetWrap(true);

    auto& pro = GroupCard(panel, "Professionalism", {-344, -90}, DisplayStats::Professionalism,
                          window);
    auto& wb = GroupCard(panel, "Well-Being", {344, -90}, DisplayStats::WellBeing, window);
    auto& page = Node("Page", &panel.gameObject(), {1360, 600}, {0, -90});
    // Both groups' lines share the parent and the same three positions, so they overlap and only
    // one group's can be shown at a time.
    pro.Details = {&DetailLine(page, 0, world::StatType::Employability),
                   &DetailLine(page, 1, world::StatType::Punctuality),
                   &DetailLine(page, 2, world::StatType::Appearance)};
    wb.Details = {&DetailLine(page, 0, world::StatType::Social),
                  &DetailLine(page, 1, world::StatType::Comfort),
                  &DetailLine(page, 2, world::StatType::Health)};
    // Both sets were created as Detail0 to Detail2 under one parent. The prefix makes the names
    // distinct, as in ProDetail0 and WellBeingDetail0.
    for (auto* line : pro.Details)
        line->gameObject().SetName("Pro" + line->gameObject().Name());
    for (auto* line : wb.Details)
        line->gameObject().SetName("WellBeing" + line->gameObject().Name());
    window.Professionalism = &pro;
    window.WellBeing = &wb;
    window.TopGuy = &PageHeading(panel, window);

    // The way out: start over, or replay a day of the week from its save.
    auto& controls = Node("Controller", &panel.gameObject(), {1360, 100}, {0, -420});
    // Sits on the button row itself, and is also what the day panel's back button calls.
    auto& replay = controls.gameObject().AddComponent<frontend::ReplayButton>();
    replay.widget = &controls;
    replay._collider = &controls.gameObject().AddComponent<eui::Collider>();
    // Three in a row with the local help's button at the right (its template puts it there).
    auto& again = PushButton("PlayAgain", controls, "PLAY AGAIN", {400, 88}, {-424, 0},
                             GameColors::CONFIRM_GREEN);
    auto& reload = PushButton("ReplayDay", controls, "REPLAY A DAY", {400, 88}, {0, 0},
                              GameColors::OTHER_TASK_BLUE);
    replay._buttons = {&again, &reload};
    auto& controller = replay;
    // The handlers hold a reference to the component, so it has to live as long as the buttons;
    // all of them belong to this scene's tree.
    again.OnClick([&replay] { replay.OnClick_Button(); });
    reload.OnClick([&replay] { replay.OnClick_Reload(); });

    auto& back = Node("DayPanel", &root.gameObject(), eui::CanvasSize);
    // Below the day panel's own 500, so the dimming layer stays behind the cards.
    back.SetDepth(440);
    Panel("Dim", back, {1920, 1080}, {0, 0}, Color{0, 0, 0, 0.6f})
        .gameObject()
        .AddComponent<eui::Button>()
        .SetColorsTarget(false); // catches touches
    // Parented to the window and not to the day panel's layer, so hiding that layer does not hide
    // the loading screen.
    auto& loading = BuildLoadingScreen(root);
    // mainSave is left at false: seven cards, and days.mainSave is null.
    auto days = BuildDayPanel(back, "Days", "REPLAY A DAY", loading);
    days.back->OnClick([&replay] { replay.OnClick_Back(); });
    replay.loadScreenBack = &back;
    // The layer starts transparent and inactive; ReplayButton gets it as loadScreenBack.
    back.SetAlpha(0);
    back.gameObject().SetActive(false);
    window.Controller = &controller;
    // The local help's button stands in the way out's row: it goes with the row.
    auto* ads = engine::Engine::Current().resources().Instantiate("UI/FeedbackScreenAd");
    // Each step of the lookup may come up empty, in which case that part is skipped and the row
    // works without it. The widget and the button on its face go into separate lists.
    if (auto* help = ads ? ads->Child("Resources") : nullptr) {
        if (auto* w = help->GetComponent<eui::Widget>())
            replay.rowMates.push_back(w);
        if (auto* face = help->Child("Face"))
            if (auto* button = face->GetComponent<eui::Button>())
                replay.rowMateButtons.push_back(button);
    }
}

} // namespace weekwise::scenes
