// "UI/DialogWindow": the scene's dialog window, its action-button slots and the result display.
#include "engine/ui/Button.h"
#include "engine/ui/Collider.h"
#include "engine/ui/HorizontalMeter.h"
#include "game/scenes/TemplateKit.h"
#include "game/scenes/activities/ButtonRowPlacement.h"
#include "game/scenes/activities/ContentPlacement.h"
#include "game/scenes/Templates.h"
#include "game/scenes/hud/StatBarTemplate.h"
#include "game/ui/hud/StatBar.h"
#include "game/ui/dialogs/ActionButton.h"
#include "game/ui/dialogs/DarkenButton.h"
#include "game/ui/dialogs/DialogEmblem.h"
#include "game/ui/dialogs/DialogWindow.h"
#include "game/ui/dialogs/StatChanges.h"
#include "game/ui/palette/GameColors.h"

namespace weekwise::scenes {
namespace {

using namespace kit;
constexpr Vec2 PanelSize{1400, 780};
constexpr Vec2 SlotSize{310, 150};
constexpr float SlotGap = 26;
constexpr int SlotCount = 4;
constexpr int BarSlots = 6; // one for each statistic

ui::ActionButton& Slot(eui::Widget& row, int i) {
    const float x = (i - (SlotCount - 1) / 2.0f) * (SlotSize.x + SlotGap);
    // The face is the white button picture; the slot's colour keeper tints it by type, and its
    // lower 8 units (the lip) come out as the darker shade of that colour.
    auto& face = Picture("Slot" + std::to_string(i), row, "Button_Action", SlotSize, {x, 0},
                         Color::Clear());
    face.gameObject().AddComponent<eui::Button>();
    face.gameObject().AddComponent<eui::Collider>();
    auto& keeper = face.gameObject().AddComponent<ui::DarkenButton>();
    keeper._sprite = &face;
    const Color white = Color::White();
    // Above the lip: the caption row with the type's glyph at its left, the costs under it.
    // Up to three lines of caption above the costs ("MAKE A JOBVANE ACCOUNT").
    auto& title = Text("Title", face, "", 30, {214, 92}, {24, 28}, white, true);
    auto& cost = Text("Cost", face, "", 30, {130, 40}, {-70, -38}, white);
    auto& money = Text("MoneyCost", face, "", 30, {130, 40}, {72, -38}, white);
    auto& done = Text("Done", face, "DONE", 44, {200, 80}, {28, 4}, white, true);
    auto& more = Text("More", face, "...", 30, {214, 40}, {24, -38}, white);
    for (eui::Label* l : {&cost, &money, &done, &more})
        l->SetMinFontSize(28);
    title.SetMinFontSize(26);
    auto& glyph = Picture("Glyph", face, "", {44, 44}, {-116, 30});
    glyph.SetDepth(face.Depth() + 2);
    auto& slot = face.gameObject().AddComponent<ui::ActionButton>();
    slot.Title = &title;
    slot.Cost = &cost;
    slot.MoneyCost = &money;
    slot.Done = &done;
    slot.More = &more;
    slot.Glyph = &glyph;
    slot.GlyphAtTitle = glyph.Position();
    slot.GlyphAtDone = {-88, 4};
    slot.TitleAt = title.Position();
    slot.AloneDrop = 26;
    return slot;
}

// One row per statistic. Up to three changes stand in one column with the value beside its bar;
// four to six in two columns with the value at the end of the name line.
void ArrangeResultRows(ui::StatChanges& display, std::size_t shown) {
    const bool grid = shown > 3;
    const std::size_t rows = grid ? (shown + 1) / 2 : shown;
    for (std::size_t i = 0; i < display.ShowBars.size(); ++i) {
        auto& slot = display.ShowBars[i];
        const std::size_t column = grid ? i / rows : 0;
        const std::size_t line = grid ? i % rows : i;
        slot.root->SetPosition(grid ? 148.f * (column == 0 ? -1.f : 1.f) : 0.f,
                               66.f - static_cast<float>(line) * 78.f);
        slot.root->SetSize(grid ? Vec2{270, 74} : Vec2{560, 74});
        if (auto* w = slot.bar->gameObject().GetComponent<eui::Widget>()) {
            w->SetScale(grid ? 0.68f : 0.72f);
            w->SetPosition(grid ? 0.f : -80.f, 0);
        }
        auto* value = display.StatValues[i];
        value->SetAlignment(grid ? eui::HAlign::Right : eui::HAlign::Center);
        value->SetFontSize(grid ? 30 : 36);
        value->SetPosition(grid ? Vec2{75, 19} : Vec2{215, -8});
        value->SetSize(grid ? Vec2{110, 34} : Vec2{110, 48});
    }
}

ui::StatChanges& ResultDisplay(eui::Widget& panel) {
    auto& box = Node("StatChanges", &panel.gameObject(), {560, 360}, {330, 20});
    auto& display = box.gameObject().AddComponent<ui::StatChanges>();
    display._base = &box;
    Picture("TimeIcon", box, "Icon_Clock", {48, 48}, {-240, 150}, Ink);
    display.TimeValue = &Text("TimeValue", box, "0:00", 40, {200, 56}, {-110, 150}, Ink, true,
                              eui::HAlign::Left);
    display.MoneyValue = &Text("MoneyValue", box, "", 40, {200, 56}, {150, 150},
                               ui::Constants::InteractionGreenColor, true, eui::HAlign::Left);
    display.GainColour = ui::Constants::InteractionGreenColor;
    display.LossColour = ui::GameColors::CANCEL_RED;
    for (int i = 0; i < BarSlots; ++i) {
        auto& row = Node("Bar" + std::to_string(i), &box.gameObject(), {560, 74});
        ui::ResultBar slot;
        slot.root = &row;
        slot.bar = &hud::BuildStatBar(row.gameObject(), "StatBar", row.Depth() + 1);
        display.ShowBars.push_back(slot);
        display.StatValues.push_back(
            &Text("Value" + std::to_string(i), row, "", 36, {110, 48}, {215, -8}, Ink, true));
    }
    display.Arrange = [&display](std::size_t shown) { ArrangeResultRows(display, shown); };
    ArrangeResultRows(display, 0);
    return display;
}

engine::GameObject& BuildDialogWindow(engine::GameObject* parent) {
    auto& root = Node("DialogWindow", parent, eui::CanvasSize);
    auto& blocker = Node("Blocker", &root.gameObject(), {2400, 1500});
    blocker.gameObject().AddComponent<eui::Collider>();
    // The card of Dialog_Frame in plain panels, which the painter fills without blending a
    // whole picture: its drop shadow (only the lower edge shows), the paper, and the light
    // footer band behind the button row with its top line. The panel itself draws nothing.
    auto& panel = Node("Panel", &root.gameObject(), PanelSize);
    panel.SetDepth(root.Depth() + 1);
    const float cardBottom = -PanelSize.y / 2 + 16;
    const Color footer = ui::Constants::StringToColor("#eef1f4");
    for (auto* part :
         {&Panel("Shadow", panel, {PanelSize.x, 120}, {0, cardBottom + 52}, Color{0, 0, 0, 0.14f},
                 32),
          &Panel("Card", panel, {PanelSize.x, PanelSize.y - 16}, {0, 8}, Paper, 32),
          &Panel("Footer", panel, {PanelSize.x, 184}, {0, cardBottom + 92}, footer, 32),
          &Panel("FooterTop", panel, {PanelSize.x, 40}, {0, cardBottom + 164}, footer),
          &Panel("FooterLine", panel, {PanelSize.x, 4}, {0, cardBottom + 182},
                 ui::Constants::StringToColor("#dde2e8"))})
        part->SetDepth(panel.Depth());
    auto& window = root.gameObject().AddComponent<ui::DialogWindow>();
    window.blocker = &blocker;
    window.Title = &Text("Title", panel, "", 56, {1280, 76}, {0, 330}, Ink, true);
    window.Seperator = &Panel("Seperator", panel, {1280, 6}, {0, 282}, Color::White(), 3);
    window.SubTitle = &Text("SubTitle", panel, "", 32, {1280, 84}, {0, 228}, SoftInk);
    window.SubTitle->SetOverflow(eui::Overflow::Shrink);
    // The choice's icon where the dialog has no content, under any content shown.
    auto& emblem = Node("Emblem", &panel.gameObject(), {232, 232}, {0, 4});
    emblem.SetDepth(panel.Depth() + 1);
    Panel("Ring", emblem, {232, 232}, {0, 0}, Track, 116);
    auto& face = Panel("Face", emblem, {200, 200}, {0, 0}, ui::GameColors::CHOICE_BUTTON, 100);
    auto& icon = Picture("Icon", face, "", {128, 128}, {0, 0});
    auto& badge = emblem.gameObject().AddComponent<ui::DialogEmblem>();
    badge.Window = &window;
    badge.Icon = &icon;
    badge.Alone = emblem.Position();
    badge.BesideResult = {-330, 20};
    window.ContentSpace = &Node("ContentSpace", &panel.gameObject(), {562, 350}, {0, 20});
    window.statChanges = &ResultDisplay(panel);
    // Alone the content sits in the middle of the card, like the emblem; beside the results.
    auto& place = window.ContentSpace->gameObject().AddComponent<activities::ContentPlacement>();
    place.Window = &window;
    place.Results = window.statChanges;
    place.Alone = {0, 20};
    place.BesideResult = {-330, 20};
    auto& row = Node("Buttons", &panel.gameObject(), {PanelSize.x, SlotSize.y}, {0, -282});
    auto& centring = row.gameObject().AddComponent<activities::ButtonRowPlacement>();
    centring.Pitch = SlotSize.x + SlotGap;
    centring.Window = &window;
    for (int i = 0; i < SlotCount; ++i) {
        window.Buttons.push_back(&Slot(row, i));
        centring.Watch(*window.Buttons.back());
    }
    return root.gameObject();
}

const RegisterTemplate dialogWindow("UI/DialogWindow", &BuildDialogWindow);

} // namespace
} // namespace weekwise::scenes
