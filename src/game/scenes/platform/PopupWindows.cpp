// The badge pop-up, the certificate question and its answer, and the two location windows.
#include "engine/ui/Texture.h"
#include "game/scenes/platform/OverlayKit.h"
#include "game/scenes/platform/OverlayParts.h"
#include "game/ui/overlay/ZentrioUIManager.h"

namespace weekwise::scenes::overlayparts {

using namespace overlaykit;

// Builds five windows under the overlay's root and hands each one to the manager through a field,
// along with the labels and marks that are set again after the build. The buttons keep the manager
// by reference, so it has to outlive them. The cards at depth 120 stand between the dark layers at
// 10 and 200, and the cards at 210 stand over both.
void BuildPopupWindows(overlay::ZentrioUIManager& m, eui::Widget& root) {
    // Over the first dark layer, like the sign-in panel.
    auto& badge = Card<overlay::ZTBadgePopup>("BadgePopup", root, {880, 820}, 120);
    auto& body = BodyOf(badge);
    Keyed("Heading", body, "NewBadge", 44, {720, 64}, {0, 340}, GameColors::CONFIRM_GREEN, true);
    // The radius of 180 is half the side of 360, which turns the panel into a full circle.
    Panel("Glow", body, {360, 360}, {0, 112}, ui::Constants::StringToColor("#f3e3c8"), 180);
    // Made as a bare object with an empty texture, so size, position and depth are set by hand.
    // The picture is 288 wide in the 360 glow, which leaves a rim of 36 at the middle of each
    // side.
    auto& picture = engine::GameObject::Create("Picture", &body.gameObject()).AddComponent<eui::Texture>();
    picture.SetSize(288, 288);
    picture.SetPosition(0, 112);
    picture.SetDepth(body.Depth() + 2);
    // Title and description start empty and come from the badge, not from a key. They use Text
    // instead of Keyed, so the minimum font size that Keyed sets by itself has to be set here.
    auto& title = Text("Title", body, "", 44, {760, 64}, {0, -114}, Ink, true);
    title.SetMinFontSize(28);
    auto& desc = Text("Description", body, "", 32, {760, 112}, {0, -198}, SoftInk);
    desc.SetWrap(true);
    desc.SetMinFontSize(28);
    // The tap goes to the pop-up itself; the manager's own handler is handed over separately as
    // onContinue below.
    Pill("Continue", body, "Continue", {420, 104}, {0, -330}, GameColors::CONFIRM_GREEN,
         [&badge] { badge.ContinueButton_OnTap(); });
    badge.image = &picture;
    badge.title = &title;
    badge.description = &desc;
    badge.onContinue = [&m] { m.BadgePopupContinueButton_OnTap(); };
    m.badgePopup = &badge;

    // The location windows sit over the first dark layer too.
    auto& ask = Card("LocationPermission", root, {880, 560}, 120);
    // BodyOf looks up the child by the name "Body". The text label made below has that name too,
    // but it does not exist yet at this point and hangs under this body, so the lookup cannot meet
    // it.
    auto& askBody = BodyOf(ask);
    Picture("Icon", askBody, "Zentrio/Zentrio_Pin", {112, 112}, {0, 188}, GameColors::OTHER_TASK_BLUE);
    Keyed("Title", askBody, "LocationPermissionTitle", 52, {760, 72}, {0, 80}, Ink, true);
    Keyed("Body", askBody, "LocationPermissionBody", 34, {760, 100}, {0, -16}, SoftInk).SetWrap(true);
    // Each of the two pills is 360 wide and stands 196 from the middle, so their inner edges lie
    // at -16 and 16 with a gap of 32.
    Pill("Allow", askBody, "Allow", {360, 104}, {-196, -180}, GameColors::CONFIRM_GREEN,
         [&m] { m.LocationPermissionAllow_OnTap(); });
    Pill("Deny", askBody, "Deny", {360, 104}, {196, -180}, Grey,
         [&m] { m.LocationPermissionDeny_OnTap(); });
    m.locationPermissionWindow = &ask;

    auto& off = Card("LocationServicesOff", root, {880, 540}, 120);
    auto& offBody = BodyOf(off);
    Picture("Icon", offBody, "Zentrio/Zentrio_Pin", {112, 112}, {0, 178}, Grey);
    Keyed("Title", offBody, "LocationPermissionTitle", 52, {760, 72}, {0, 72}, Ink, true);
    // Three lines in Spanish: a size smaller keeps them clear of the button.
    SizedByLanguage(Keyed("Body", offBody, "LocationOffBody", 34, {760, 120}, {0, -36}, SoftInk), 34, 30)
        .SetWrap(true);
    // The text box above ends at -96 (-36 less half of 120) and this button begins at -128, so 32
    // stay free between them.
    Pill("Ok", offBody, "Ok", {360, 104}, {0, -180}, GameColors::OTHER_TASK_BLUE,
         [&m] { m.HideLocationServicesOffWindow(); });
    m.locationServicesOffWindow = &off;

    // The certificate windows sit over the second dark layer, above the menu.
    auto& question = Card("EmailCertificate", root, {960, 540}, 210);
    auto& qBody = BodyOf(question);
    Picture("Icon", qBody, "Zentrio/Zentrio_Mail", {112, 112}, {0, 170}, GameColors::OTHER_TASK_BLUE);
    auto& qText = Keyed("Message", qBody, "Email1", 36, {800, 130}, {0, 24}, Ink);
    qText.SetWrap(true);
    // "TODOS MIS JUEGOS" fits one line at 32; both captions of the row take that size.
    SizedByLanguage(CaptionOf(Pill("ThisGame", qBody, "CertificateThisGame", {416, 104}, {-220, -170},
                                   GameColors::CONFIRM_GREEN,
                                   [&m] { m.SendEmailCertificateButtonAll_OnClick(); })),
                    40, 32);
    // Pill returns the button on its face, and CaptionOf finds the label under that face by the
    // name "Caption". SizedByLanguage then relies on the localized text component of a keyed
    // label, so it does not work on a plain Text.
    SizedByLanguage(CaptionOf(Pill("AllGames", qBody, "CertificateAllGames", {416, 104}, {220, -170},
                                   GameColors::OTHER_TASK_BLUE,
                                   [&m] { m.SendEmailCertificateButton_OnClick(); })),
                    40, 32);
    m.emailCertificateChickenboxMessage = &qText;
    m.emailCertificateChickenbox = &question;

    auto& note = Card("EmailNotification", root, {880, 520}, 210);
    auto& nBody = BodyOf(note);
    // Both marks are made at the same place and would lie over each other if shown together, so
    // the manager gets a pointer to each and neither is hidden here.
    m.emailSuccessObject = &Picture("Success", nBody, "Zentrio/Zentrio_Check", {120, 120}, {0, 160},
                                    GameColors::CONFIRM_GREEN);
    m.emailFailObject = &Picture("Failure", nBody, "Zentrio/Zentrio_Cross", {120, 120}, {0, 160},
                                 GameColors::CANCEL_RED);
    auto& nText = Keyed("Message", nBody, "EmailFailed", 36, {780, 130}, {0, 10}, Ink);
    nText.SetWrap(true);
    Pill("Ok", nBody, "Ok", {360, 104}, {0, -170}, GameColors::OTHER_TASK_BLUE,
         [&m] { m.HideWindows(); });
    // The label is built with the failure text; the manager holds it so the message can follow the
    // result.
    m.emailCertificateNotificationMessage = &nText;
    m.emailCertificateNotification = &note;
}

} // namespace weekwise::scenes::overlayparts
