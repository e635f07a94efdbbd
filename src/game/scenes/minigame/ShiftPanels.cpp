// The ready, pause and end panels of the shift.
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Collider.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Tween.h"
#include "game/minigame/EndMinigamePanel.h"
#include "game/minigame/GameManager.h"
#include "game/scenes/minigame/ShiftKit.h"
#include "game/scenes/minigame/ShiftTemplates.h"
#include "game/ui/palette/GameColors.h"

#include <algorithm>

namespace weekwise::scenes::shift {

namespace {

using engine::GameObject;
using weekwise::ui::GameColors;

// Panels is Base + 1000, so everything here draws over the HUD (Base + 100) and the tray (Base +
// 110). Within a panel the backdrop is at P, the card at P + 1, its contents at P + 2 to P + 4,
// and the instructions page from P + 10 up.
constexpr int P = Depth::Panels;

// A panel object with its dimming backdrop (a blocker) and a white card.
template <class Panel> Panel& MakePanel(GameObject& canvas, const std::string& name, Vec2 card) {
    auto& root = Node(name, canvas, eui::CanvasSize, {}, P).gameObject();
    // The component sits on the root, so panel.gameObject() is the parent of both backdrop and
    // card. Any type passed as Panel must have a mainPanel member that accepts the backdrop.
    auto& panel = root.AddComponent<Panel>();
    // The dark overlay of every screen: black at half strength.
    auto& backdrop = Plate("Backdrop", root, eui::CanvasSize, {}, engine::Color{0, 0, 0, 1}, 0, P);
    // The plate is made opaque black; the half strength comes from its alpha alone.
    backdrop.SetAlpha(0.5f);
    backdrop.gameObject().AddComponent<eui::Collider>();
    panel.mainPanel = &backdrop;
    // The card is a sibling of the backdrop, not its child. The builders below look it up by the
    // name "Card", so a rename has to be made there too.
    Plate("Card", root, card, {}, Paper, 36, P + 1);
    return panel;
}

eui::Label& Title(GameObject& card, const std::string& text, float y) {
    // y counts up from the card's centre: 300 on the 760-high ready card leaves 80 to the top
    // edge, 170 on the 520-high pause card leaves 90.
    auto& t = Text("Title", card, text, 64, {900, 90}, {0, y}, P + 2);
    t.SetBold(true);
    return t;
}

// A picture of the how-to row, fitted into a square box with its own proportions.
struct Icon {
    // Only the pointer is kept, so the text must outlive the Icon; the callers pass string
    // literals.
    const char* picture;
    Vec2 size; // the picture's own size
};

void Fitted(GameObject& parent, const std::string& name, Icon icon, float box, Vec2 at) {
    // The longer side fills the box and the other follows. The 150 x 180 pitcher in a box of 96
    // becomes 80 x 96.
    const float scale = box / std::max(icon.size.x, icon.size.y);
    Picture(name, parent, icon.picture, icon.size * scale, at, P + 3);
}

// One step of the how-to row: its number, what to drag, an arrow, where it goes, a caption.
void Step(GameObject& card, int i, Icon from, Icon to, const std::string& caption) {
    // Five steps, i from 0 to 4, are centred at -440 to 440. Plates 204 wide leave gaps of 16, and
    // the outer edges at 542 stay inside the card's half width of 590; a sixth would fall outside.
    const float x = -440 + i * 220.0f;
    auto& step = Plate("Step" + std::to_string(i), card, {204, 300}, {x, 20},
                       ui::Constants::StringToColor("#f3ede2"), 24, P + 2)
                     .gameObject();
    NumberBadge(step, {-76, 124}, 48, P + 4).SetText(std::to_string(i + 1));
    Fitted(step, "From", from, 96, {-48, 50});
    // The arrow spans -13 to 21 and overlaps both picture boxes, which end at 0 and begin at 4, so
    // it is drawn one depth above them.
    auto& arrow = Picture("Arrow", step, "Arrow", {34, 34}, {4, 50}, P + 4);
    arrow.SetColor(Ink);
    Fitted(step, "To", to, 96, {52, 50});
    Text("Caption", step, caption, 28, {188, 110}, {0, -80}, P + 3);
}

// Only the proportions of these sizes count, since Fitted rescales them: {300, 360} would draw the
// same pitcher.
constexpr Icon PitcherIcon{"Minigame/Pitcher", {150, 180}};
constexpr Icon TrayIcon{"Minigame/Tray_Icon", {120, 120}};
constexpr Icon SlipIcon{"Minigame/Slip", {110, 130}};
constexpr Icon CounterIcon{"Minigame/Counter", {440, 420}};
constexpr Icon PlateIcon{"Minigame/Plate", {150, 110}};
Icon BubbleIcon(const char* picture) {
    return {picture, {140, 132}};
}

} // namespace

void BuildReadyPanel(GameObject& canvas, minigame::GameManager& manager) {
    auto& panel = MakePanel<minigame::MinigamePanel>(canvas, "ReadyPanel", {1180, 760});
    auto& card = *panel.gameObject().Find("Card");
    Title(card, "Your shift starts!", 300);
    Text("Hint", card, "The bubbles say what each customer wants. Drag it to them!", 34, {1040, 50},
         {0, 226}, P + 2);
    Step(card, 0, PitcherIcon, BubbleIcon("Minigame/Bubble_Water"), "Pour water");
    Step(card, 1, BubbleIcon("Minigame/Bubble_Order"), TrayIcon, "Take the order to the tray");
    Step(card, 2, SlipIcon, CounterIcon, "Slip to the kitchen");
    Step(card, 3, PlateIcon, BubbleIcon("Minigame/Bubble_Food"), "Plate via the tray to its table");
    Step(card, 4, BubbleIcon("Minigame/Bubble_Clean"), TrayIcon, "Clear the table for a tip");
    auto& start = MakeButton("Start", card, "START", GameColors::CONFIRM_GREEN, {380, 110},
                             {210, -280}, P + 3);
    start.OnClick([&manager] { manager.OnClick_ReadyPanel(); });
    auto& how = MakeButton("HowTo", card, "HOW TO PLAY", GameColors::OTHER_TASK_BLUE, {380, 110},
                           {-210, -280}, P + 3);
    // This goes to the panel, which holds the page; START goes to the manager.
    how.OnClick([&panel] { panel.OnClick_Instructions(); });

    // The instructions page covers the card until its back button is pressed.
    auto& page = Plate("Instructions", panel.gameObject(), {1180, 760}, {}, Paper, 36, P + 10);
    // The page hangs from the panel's root, beside the card, so its positions are measured from
    // the panel's centre.
    Text("Title", page.gameObject(), "How to play", 60, {900, 90}, {0, 300}, P + 11).SetBold(true);
    Text("Body", page.gameObject(),
         "Customers sit at the tables as they slide by. The bubble over each one says what "
         "they want.\n\nWater: drag the pitcher onto them.\nReady to order: drag them down to "
         "the tray; the slip lands there.\nDrag the slip to the kitchen. After a few seconds the "
         "plate is ready: drag it to the tray, then to the table with its number.\nWhen they "
         "leave, drag the dirty table to the tray to clear it and earn the tip.\n\nGrey bubbles "
         "mean: just wait.",
         30, {1060, 460}, {0, 10}, P + 11, Ink, eui::HAlign::Left)
        .SetMinFontSize(28);
    auto& back = MakeButton("Back", page.gameObject(), "BACK", GameColors::OTHER_TASK_BLUE,
                            {300, 100}, {0, -300}, P + 12);
    back.OnClick([&panel] { panel.OnClick_Back(); });
    panel.Instructions = &page;
    panel.BackButton = back.gameObject().GetComponent<eui::Widget>();
    panel.ButtonText = back.gameObject().GetComponentInChildren<eui::Label>();
    // The page starts transparent, so the card is what the player sees first.
    page.SetAlpha(0);
    manager.readyPanel = &panel;
}

void BuildPausePanel(GameObject& canvas, minigame::GameManager& manager) {
    // Same panel type as the ready panel, but Instructions, BackButton and ButtonText are not set
    // here, and no button calls the panel's instruction handlers.
    auto& panel = MakePanel<minigame::MinigamePanel>(canvas, "PausePanel", {760, 520});
    auto& card = *panel.gameObject().Find("Card");
    Title(card, "Paused", 170);
    Text("Hint", card,
         "The customers will wait. Leave now and you are paid for the time you worked.", 34,
         {640, 96}, {0, 84}, P + 2);
    auto& resume = MakeButton("Resume", card, "RESUME", GameColors::CONFIRM_GREEN, {420, 110},
                              {0, -40}, P + 3);
    resume.OnClick([&manager] { manager.OnClick_Resume(); });
    auto& end =
        MakeButton("End", card, "END SHIFT", GameColors::CANCEL_RED, {420, 110}, {0, -170}, P + 3);
    end.OnClick([&manager] { manager.OnClick_End(); });
    manager.pausePanel = &panel;
}

} // namespace weekwise::scenes::shift
