// The ready, pause and end panels of the shift.
#include "game/scenes/minigame/ShiftTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Collider.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Tween.h"
#include "game/minigame/EndMinigamePanel.h"
#include "game/minigame/GameManager.h"
#include "game/scenes/minigame/ShiftKit.h"
#include "game/ui/palette/GameColors.h"

namespace weekwise::scenes::shift {

namespace {

using engine::GameObject;
using weekwise::ui::GameColors;

constexpr int P = Depth::Panels;

// A panel object with its dimming backdrop (a blocker) and a white card.
template <class Panel> Panel& MakePanel(GameObject& canvas, const std::string& name, Vec2 card) {
    auto& root = Node(name, canvas, eui::CanvasSize, {}, P).gameObject();
    auto& panel = root.AddComponent<Panel>();
    auto& backdrop = Plate("Backdrop", root, eui::CanvasSize, {}, Dim, 0, P);
    backdrop.SetAlpha(0.6f);
    backdrop.gameObject().AddComponent<eui::Collider>();
    panel.mainPanel = &backdrop;
    Plate("Card", root, card, {}, Paper, 36, P + 1);
    return panel;
}

eui::Label& Title(GameObject& card, const std::string& text, float y) {
    auto& t = Text("Title", card, text, 64, {900, 90}, {0, y}, P + 2);
    t.SetBold(true);
    return t;
}

// One step of the how-to row: what to drag, an arrow, where it goes, and a caption.
void Step(GameObject& card, int i, const std::string& from, const std::string& to,
          const std::string& caption) {
    const float x = -440 + i * 220.0f;
    auto& step = Plate("Step" + std::to_string(i), card, {200, 250}, {x, 40},
                       ui::Constants::StringToColor("#f3ede2"), 24, P + 2)
                     .gameObject();
    Picture("From", step, from, {84, 84}, {-48, 58}, P + 3);
    Text("Arrow", step, ">", 44, {40, 60}, {4, 58}, P + 3, Ink).SetBold(true);
    Picture("To", step, to, {84, 84}, {52, 58}, P + 3);
    Text("Caption", step, caption, 28, {184, 100}, {0, -56}, P + 3);
}

} // namespace

void BuildReadyPanel(GameObject& canvas, minigame::GameManager& manager) {
    auto& panel = MakePanel<minigame::MinigamePanel>(canvas, "ReadyPanel", {1180, 760});
    auto& card = *panel.gameObject().Find("Card");
    Title(card, "Your shift starts!", 300);
    Text("Hint", card, "Drag things to the customers before the time runs out.", 32, {1000, 50},
         {0, 226}, P + 2);
    Step(card, 0, "Minigame/Pitcher", "Minigame/Bubble_Water", "Pour water");
    Step(card, 1, "Minigame/Bubble_Order", "Minigame/Tray", "Take the order to the tray");
    Step(card, 2, "Minigame/Slip", "Minigame/Counter", "Slip to the kitchen");
    Step(card, 3, "Minigame/Plate", "Minigame/Bubble_Food", "Serve the plate");
    Step(card, 4, "Minigame/Bubble_Clean", "Minigame/Tray", "Clear the table for a tip");
    auto& start = MakeButton("Start", card, "START", GameColors::CONFIRM_GREEN, {340, 110},
                             {170, -280}, P + 3);
    start.OnClick([&manager] { manager.OnClick_ReadyPanel(); });
    auto& how = MakeButton("HowTo", card, "HOW TO PLAY", GameColors::OTHER_TASK_BLUE, {340, 110},
                           {-210, -280}, P + 3);
    how.OnClick([&panel] { panel.OnClick_Instructions(); });

    // The instructions page covers the card until its back button is pressed.
    auto& page = Plate("Instructions", panel.gameObject(), {1180, 760}, {}, Paper, 36, P + 10);
    Text("Title", page.gameObject(), "How to play", 60, {900, 90}, {0, 300}, P + 11).SetBold(true);
    Text("Body", page.gameObject(),
         "Customers sit at the tables as they slide by. The bubble over each one says what "
         "they want.\n\nWater: drag the pitcher onto them.\nReady to order: drag them down to "
         "the tray; the slip lands there.\nDrag the slip to the kitchen. After a few seconds the "
         "plate is ready: drag it to the tray, then to the table with its number.\nWhen they "
         "leave, drag the dirty table to the tray to clear it and earn the tip.\n\nGrey bubbles "
         "mean: just wait.",
         32, {1040, 440}, {0, 10}, P + 11, Ink, eui::HAlign::Left);
    auto& back = MakeButton("Back", page.gameObject(), "BACK", GameColors::OTHER_TASK_BLUE,
                            {300, 100}, {0, -300}, P + 12);
    back.OnClick([&panel] { panel.OnClick_Back(); });
    panel.Instructions = &page;
    panel.BackButton = back.gameObject().GetComponent<eui::Widget>();
    panel.ButtonText = back.gameObject().GetComponentInChildren<eui::Label>();
    page.SetAlpha(0);
    manager.readyPanel = &panel;
}

void BuildPausePanel(GameObject& canvas, minigame::GameManager& manager) {
    auto& panel = MakePanel<minigame::MinigamePanel>(canvas, "PausePanel", {760, 520});
    auto& card = *panel.gameObject().Find("Card");
    Title(card, "Paused", 170);
    Text("Hint", card, "The customers will wait for you.", 32, {680, 50}, {0, 90}, P + 2);
    auto& resume = MakeButton("Resume", card, "RESUME", GameColors::CONFIRM_GREEN, {420, 110},
                              {0, -20}, P + 3);
    resume.OnClick([&manager] { manager.OnClick_Resume(); });
    auto& end = MakeButton("End", card, "END SHIFT", GameColors::CANCEL_RED, {420, 110},
                           {0, -160}, P + 3);
    end.OnClick([&manager] { manager.OnClick_End(); });
    manager.pausePanel = &panel;
}

} // namespace weekwise::scenes::shift
