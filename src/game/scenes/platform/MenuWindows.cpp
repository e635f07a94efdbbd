// The signed-in player's menu, the prompt to sign in and the locked warning.
#include "engine/ui/Texture.h"
#include "game/scenes/platform/OverlayKit.h"
#include "game/scenes/platform/OverlayParts.h"
#include "game/ui/overlay/ZentrioUIManager.h"

namespace weekwise::scenes::overlayparts {

using namespace overlaykit;

// Builds three cards under the root, fills the body of each and leaves a pointer to the card in
// the manager. The buttons keep a reference to the manager, so it must outlive them. Closing goes
// through its CloseOverlay from each card, not by hiding the card here.
void BuildMenuWindows(overlay::ZentrioUIManager& m, eui::Widget& root) {
    auto& menu = Card("MainMenuPanel", root, {880, 872}, 100);
    auto& body = BodyOf(menu);
    Keyed("Title", body, "MainMenuTitle", 52, {680, 72}, {0, 362}, GameColors::CONFIRM_GREEN, true);
    IconButton("Close", body, "Zentrio/Zentrio_Close", {372, 368}, Grey, [&m] { m.CloseOverlay(); });
    // The badge seen last, opposite the close button; it opens the badges page.
    auto& latest = Panel("LatestBadge", body, {96, 96}, {-368, 368}, ui::Constants::StringToColor("#f3e3c8"), 48);
    // At 80 across in a disc of 96, the picture leaves a rim of 8 all round.
    auto& medal = engine::GameObject::Create("Picture", &latest.gameObject()).AddComponent<eui::Texture>();
    medal.SetSize(80, 80);
    medal.SetDepth(latest.Depth() + 1);
    auto& open = latest.gameObject().AddComponent<eui::Button>();
    open.SetColorsTarget(false);
    open.OnClick([&m] { m.BadgeButton_OnTap(); });
    // Starts inactive; the manager gets both the disc and its picture below, so it can fill the
    // one and show the other.
    latest.gameObject().SetActive(false);
    m.menuBadge = &latest;
    m.menuBadgePicture = &medal;
    struct Entry {
        const char* name;
        const char* key;
        void (overlay::ZentrioUIManager::*tap)();
    };
    // The order here is the order on screen, from the top down.
    const Entry entries[] = {
        {"Profile", "Profile", &overlay::ZentrioUIManager::ProfileButton_OnTap},
        {"Badges", "Badges", &overlay::ZentrioUIManager::BadgeButton_OnTap},
        {"Games", "Games", &overlay::ZentrioUIManager::ArcadeButton_OnTap},
        {"Certificate", "Certificate", &overlay::ZentrioUIManager::ShowEmailCertificateChickenbox},
    };
    // The rows land at 232, 112, -8 and -128, with 24 between pills of 96. The loop leaves y at
    // -248, which puts SignOut at -256, its lower edge 16 above the Language link. A fifth entry
    // would push SignOut down to -376, onto that link, so the layout has to change with the table.
    float y = 232;
    for (const auto& e : entries) {
        // The callback keeps its own copy of the member pointer, because the table is local and
        // gone by the time a button is tapped.
        auto tap = e.tap;
        Pill(e.name, body, e.key, {720, 96}, {0, y}, GameColors::OTHER_TASK_BLUE,
             [&m, tap] { (m.*tap)(); });
        y -= 120;
    }
    Pill("SignOut", body, "SignOut", {720, 96}, {0, y - 8}, GameColors::CANCEL_RED,
         [&m] { m.SignOutButton_OnTap(); });
    Link("Language", body, "Language", {320, 88}, {0, -364}, [&m] { m.ToggleLanguage(); });
    m.mainMenuPanel = &menu;

    auto& prompt = Card("SignInPrompt", root, {920, 600}, 110);
    auto& promptBody = BodyOf(prompt);
    Keyed("Title", promptBody, "SignInPromptTitle", 52, {800, 72}, {0, 220}, GameColors::CONFIRM_GREEN, true);
    auto& text = Keyed("Body", promptBody, "SignInPromptBody", 34, {800, 140}, {0, 92}, Ink);
    text.SetWrap(true);
    // "INICIAR SESIÓN" fits a line at 32; the row's captions keep one size.
    SizedByLanguage(CaptionOf(Pill("SignIn", promptBody, "SignInPromptSignIn", {384, 104}, {-204, -64},
                                   GameColors::CONFIRM_GREEN,
                                   [&m] { m.SignInPrompt_SignInButton_OnTap(); })),
                    40, 32);
    // Takes the same 40 and 32 as SignIn beside it, so the two captions match in either language.
    // The pills span -396 to -12 and 12 to 396, leaving 24 between them.
    SizedByLanguage(CaptionOf(Pill("CreateAccount", promptBody, "SignInPromptCreate", {384, 104},
                                   {204, -64}, GameColors::OTHER_TASK_BLUE,
                                   [&m] { m.SignInPrompt_CreateAccountButton_OnTap(); })),
                    40, 32);
    Link("NotNow", promptBody, "NotNow", {320, 88}, {0, -212}, [&m] { m.CloseOverlay(); });
    m.signInPromptPopup = &prompt;

    auto& locked = Card("GameLockedWarning", root, {880, 480}, 110);
    auto& lockedBody = BodyOf(locked);
    Picture("Icon", lockedBody, "Zentrio/Zentrio_Lock", {120, 120}, {0, 140}, GameColors::WARNING_ORANGE);
    auto& warning = Keyed("Text", lockedBody, "LockedWarning", 40, {720, 100}, {0, 10}, Ink, true);
    warning.SetWrap(true);
    // Shares its caption key and its handler with the prompt's SignIn, so a change to either shows
    // in both windows.
    SizedByLanguage(CaptionOf(Pill("SignIn", lockedBody, "SignInPromptSignIn", {384, 104}, {-204, -156},
                                   GameColors::CONFIRM_GREEN,
                                   [&m] { m.SignInPrompt_SignInButton_OnTap(); })),
                    40, 32);
    // Named Ok, but it shows the NotNow text and just closes the overlay.
    SizedByLanguage(CaptionOf(Pill("Ok", lockedBody, "NotNow", {384, 104}, {204, -156}, Grey,
                                   [&m] { m.CloseOverlay(); })),
                    40, 32);
    m.gameLockedWarningPopup = &locked;
}

} // namespace weekwise::scenes::overlayparts
