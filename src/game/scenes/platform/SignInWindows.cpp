// The sign-in panel with its two fields, its waiting cover and its error cover.
#include "engine/ui/TextField.h"
#include "game/scenes/platform/OverlayKit.h"
#include "game/scenes/platform/OverlayParts.h"
#include "game/ui/overlay/ZentrioUIManager.h"

namespace weekwise::scenes::overlayparts {

using namespace overlaykit;

namespace {

// Makes an 800 by 96 text field on a bare object under the parent, two depth steps above it.
eui::TextField& Field(const std::string& name, eui::Widget& parent, const std::string& placeholder,
                      Vec2 at, bool password) {
    auto& f = engine::GameObject::Create(name, &parent.gameObject()).AddComponent<eui::TextField>();
    f.SetSize(800, 96);
    f.SetPosition(at);
    f.SetColor(Track);
    f.SetDepth(parent.Depth() + 2);
    f.FontSize = 36;
    f.CornerRadius = 16;
    f.PaddingX = 24;
    // The placeholder is shown as given; it is not a key into the platform texts as with Keyed.
    f.Placeholder = placeholder;
    f.SetPassword(password);
    // The one flag decides both the password mode and the length limit: true gives 128 characters,
    // false gives 254.
    f.MaxLength = password ? 128 : 254;
    return f;
}

} // namespace

// Builds three cards of the same size at the same place, so each cover hides the form exactly. The
// form is at depth 100, the waiting cover at 150 and the error at 160, which leaves the error on
// top if both covers are shown.
void BuildSignInWindows(overlay::ZentrioUIManager& m, eui::Widget& root) {
    auto& panel = Card("SignInPanel", root, {960, 840}, 100);
    auto& body = BodyOf(panel);
    Keyed("Title", body, "SignInTitle", 52, {760, 72}, {0, 346}, GameColors::CONFIRM_GREEN, true);
    // The button is 88 across, so its outer edges reach 456 and 396, leaving 24 to the right and
    // upper edges of the card (480 and 420).
    IconButton("Close", body, "Zentrio/Zentrio_Close", {412, 352}, Grey, [&m] { m.CloseOverlay(); });
    auto& offline = Keyed("OfflineNote", body, "OfflineNote", 28, {800, 72}, {0, 272}, SoftInk);
    offline.SetWrap(true);
    m.offlineNote = &offline;
    // The label box is as wide as the field below it and has the same centre, so left-aligned text
    // starts at the field's left edge.
    Keyed("EmailLabel", body, "EmailLabel", 30, {800, 40}, {0, 204}, Ink, true, eui::HAlign::Left);
    auto& email = Field("Email", body, "name@example.org", {0, 140}, false);
    Keyed("PasswordLabel", body, "PasswordLabel", 30, {800, 40}, {0, 60}, Ink, true,
          eui::HAlign::Left);
    auto& password = Field("Password", body, "", {0, -4}, true);
    Pill("Login", body, "LoginButton", {800, 104}, {0, -148}, GameColors::CONFIRM_GREEN,
         [&m] { m.LoginButton_OnTap(); });
    // The links are 380 wide at -200 and 200, which leaves a gap of 20 in the middle; the divider
    // of 4 fits there with 8 on each side.
    Link("ForgotPassword", body, "ForgotPassword", {380, 88}, {-200, -276},
         [&m] { m.ForgotPasswordButton_OnTap(); });
    Link("CreateAccount", body, "CreateAccount", {380, 88}, {200, -276},
         [&m] { m.SignInPanel_CreateAccountButton_OnTap(); });
    Panel("Divider", body, {4, 48}, {0, -276}, Track, 2);
    // Enter in the password field signs in, as the button does.
    password.OnSubmit([&m](const std::string&) { m.LoginButton_OnTap(); });
    // The login calls pass no text along, and the submitted string is ignored; the manager gets
    // the fields themselves instead.
    m.emailField = &email;
    m.passwordField = &password;
    m.signInPanel = &panel;

    // Covers of the panel while it waits and after a failure; each takes every touch.
    auto& waiting = Card<overlay::LoadingPanel>("SignInLoading", root, {960, 840}, 150);
    auto& waitBody = BodyOf(waiting);
    Picture("Icon", waitBody, "Zentrio/Zentrio_Person", {160, 160}, {0, 96}, GameColors::TOOL_BUTTON);
    waiting.caption = &Keyed("Caption", waitBody, "SigningIn", 44, {640, 64}, {-32, -64}, Ink, true);
    // The dots have a label of their own, aligned left from x 164, so a longer row of dots grows
    // to the right and leaves the centred caption where it is.
    waiting.dots = &Text("Dots", waitBody, ".", 44, {64, 64}, {196, -64}, Ink, true, eui::HAlign::Left);
    m.signInLoadingPanel = &waiting;

    auto& error = Card<overlay::ErrorPanel>("SignInError", root, {960, 840}, 160);
    auto& errorBody = BodyOf(error);
    Picture("Icon", errorBody, "Zentrio/Zentrio_Cross", {128, 128}, {0, 220}, GameColors::CANCEL_RED);
    Keyed("Title", errorBody, "SignInErrorTitle", 52, {800, 72}, {0, 104}, GameColors::CANCEL_RED, true);
    // Starts empty and gets no key, since the error panel holds the label for its message.
    // Wrapping and the minimum size keep a long message inside the box of 800 by 200.
    auto& message = Text("Message", errorBody, "", 36, {800, 200}, {0, -40}, Ink);
    message.SetWrap(true);
    message.SetMinFontSize(28);
    error.errorLabel = &message;
    Pill("Ok", errorBody, "Ok", {400, 104}, {0, -280}, GameColors::OTHER_TASK_BLUE,
         [&m] { m.ErrorPanel_OkButton_OnTap(); });
    m.signInErrorPanel = &error;
}

} // namespace weekwise::scenes::overlayparts
