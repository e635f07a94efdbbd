// The phone's home screen: the time, and the people the player can text, as a grid of contacts.
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/content/ContentStore.h"
#include "game/scenes/phone/PhoneConversation.h"
#include "game/scenes/phone/PhoneKit.h"
#include "game/ui/hud/WorldClock.h"
#include "game/ui/phone/PhoneButtons.h"
#include "game/ui/phone/PhoneScreen.h"
#include "game/world/TheWorld.h"

#include <array>

namespace weekwise::scenes::phone {

namespace {

struct Contact {
    const char* name;    // shown under the picture
    const char* picture; // Phone/Avatar_<...>
    const char* dialog;  // the conversation starter under Phone/
};

// The friends and the manager of the week.
constexpr std::array<Contact, 4> Contacts{{
    {"Sam", "Phone/Avatar_Sam", "Phone/Sam/Start"},
    {"Riley", "Phone/Avatar_Riley", "Phone/Riley/Start"},
    {"Dana", "Phone/Avatar_Dana", "Phone/Dana/Start"},
    {"Ms. Ortiz", "Phone/Avatar_Ortiz", "Phone/Ortiz/Start"},
}};

constexpr Vec2 TileSize{232, 236};
constexpr float AvatarSize = 150;

void BuildContact(eui::Widget& grid, const Contact& c, Vec2 pos) {
    auto& tile =
        Panel(std::string("Contact_") + c.name, grid, TileSize, pos, Color{1, 1, 1, 0.78f}, 24, 1);
    auto& button = tile.gameObject().AddComponent<eui::Button>();
    button.SetColors(Color{1, 1, 1, 0.78f}, Color{1, 1, 1, 0.9f}, Color{0.85f, 0.9f, 0.95f, 1},
                     Color{1, 1, 1, 0.78f});
    Picture("Avatar", c.picture, tile, {AvatarSize, AvatarSize}, {0, 30}, 1);
    Text("Name", tile, c.name, 32, {TileSize.x - 16, 44}, {0, -82}, Ink, eui::HAlign::Center, true,
         2);
    auto& starter = tile.gameObject().AddComponent<ui::CellPhoneDialogButton>();
    starter.FallbackDialog = content::Store().Get<content::ChoiceDialogData>(c.dialog);
}

} // namespace

ui::PhoneScreen& BuildHomeScreen(eui::Widget& phone) {
    auto& screen = Node("Home", phone, ScreenSize, ScreenCenter, 2);
    Picture("Wallpaper", "Phone/Home_Wallpaper", screen, ScreenSize, {0, 0}, 0)
        .SetDepth(screen.Depth());
    auto& home = screen.gameObject().AddComponent<ui::PhoneScreen>();

    // The game's own time and day, large, like a phone's lock screen; in navy, since white is
    // lost on the wallpaper's pale sky.
    const Color navy = ui::Constants::StringToColor("#3b4a6b");
    auto& time = Text("Time", screen, "", 88, {300, 100}, {-40, 320}, navy,
                      eui::HAlign::Right, true, 2);
    auto& half = Text("DayHalf", screen, "", 40, {100, 60}, {165, 304}, navy,
                      eui::HAlign::Left, true, 2);
    auto& day = Text("Day", screen, "", 32, {480, 40}, {0, 250}, navy,
                     eui::HAlign::Center, true, 2);
    auto& clock = screen.gameObject().AddComponent<ui::WorldClock>();
    clock.TimeLabel = &time;
    clock.DayLabel = &day;
    clock.DayHalfLabel = &half;

    Text("Heading", screen, "Text someone", 34, {480, 44}, {0, 180}, Ink, eui::HAlign::Center, true,
         2);
    auto& grid = Node("Contacts", screen, {480, 500}, {0, -90}, 1);
    for (std::size_t i = 0; i < Contacts.size(); ++i) {
        const float x = (i % 2 == 0 ? -1.0f : 1.0f) * (TileSize.x / 2 + 8);
        const float y = (i < 2 ? 1.0f : -1.0f) * (TileSize.y / 2 + 8);
        BuildContact(grid, Contacts[i], {x, y});
    }
    return home;
}

} // namespace weekwise::scenes::phone
