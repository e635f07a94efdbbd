// The options screen's other panels: the quit confirmation, the saved game, the credits and
// the help page shown before a scenario.
#include "game/frontend/LoadGameButton.h"
#include "game/frontend/TutorialSkipper.h"
#include "game/scenes/frontend/FrontendScenes.h"
#include "game/scenes/frontend/OptionsKit.h"

namespace weekwise::scenes::options {

// Builds the card only. Its two buttons have no click handler here; each carries an OptionsTrigger
// that says what to do. KEEP PLAYING uses the same trigger as the gear, Trigger::Options.
eui::Widget& BuildConfirmQuit(eui::Widget& screen) {
    auto& card = Card("ConfirmQuit", screen, {960, 460});
    Heading(card, "QUIT TO THE MENU?", 150, 880);
    Body("Body", card,
         "Whatever you did since your last save is lost. Each night's sleep saves its day.",
         {820, 140}, {0, 30});
    TriggerPill("Keep", card, "KEEP PLAYING", {400, 96}, {-220, -140}, Green, Trigger::Options);
    TriggerPill("Quit", card, "QUIT", {320, 96}, {240, -140}, Red, Trigger::Quit);
    return card;
}

// Builds the panel of saved days and ties it to the options: its back button, the callbacks of
// each save and the main save button. The loading screen comes first because the day panel takes
// it as an argument.
eui::Widget& BuildCheckPoints(eui::Widget& screen, frontend::Options& options) {
    auto& loading = BuildLoadingScreen(screen);
    auto parts = BuildDayPanel(screen, "CheckPoint", "LOAD A SAVE", loading, true);
    // This button comes ready made from BuildDayPanel, not from TriggerPill, so its trigger is
    // added by hand.
    parts.back->gameObject().AddComponent<frontend::OptionsTrigger>().Trigger =
        Trigger::HideCheckpoints;
    // Both callbacks keep a reference to options, so it has to outlive these entries. The same
    // entries are listed in SavedGames, in the panel's order.
    for (auto* saved : parts.days->days) {
        // Loaded: the screen goes with the place; failed: the week is gone, so is the player.
        saved->onApplied = [&options] { options.CloseForLoad(); };
        saved->onFailed = [&options] { options.Quit(); };
        options.SavedGames.push_back(saved);
    }
    options.MainSaveButton = parts.mainSave;
    // Hidden from the first frame; its saves are checked when it is first shown.
    parts.panel->SetAlpha(0);
    parts.panel->gameObject().SetActive(false);
    return *parts.panel;
}

// The rows are placed downwards from the heading, with a fixed thank-you line and the close button
// under them.
eui::Widget& BuildCredits(eui::Widget& screen) {
    auto& card = Card("Credits", screen, {1160, 800});
    card.AddDepthToTree(20); // over the options panel it opens from
    Heading(card, "CREDITS", 310, 1000);
    struct Line {
        const char* role;
        const char* who;
    };
    static const Line lines[] = {
        {"Game design and writing", "The Weekwise team"},
        {"Programming", "The Weekwise team"},
        {"Pictures", "Drawn for Weekwise"},
        {"Type", "DejaVu Sans"},
        {"Built with", "SDL2, nlohmann::json, libcurl, fontconfig"},
    };
    // Each row is 92 high, with the role 20 over y and the name 22 under it. The five rows run
    // from 216 down to -152, where the last name ends at -198, just over the top of the thanks at
    // -202. A sixth row would run into it.
    float y = 216;
    int i = 0;
    for (const auto& l : lines) {
        Text("Role" + std::to_string(i), card, l.role, 30, {1000, 40}, {0, y + 20}, Hint);
        Text("Who" + std::to_string(i), card, l.who, 36, {1000, 48}, {0, y - 22}, Color::White(),
             true);
        y -= 92;
        ++i;
    }
    Body("Thanks", card, "Thank you for playing.", {1000, 48}, {0, -226}, 30).SetColor(Hint);
    TriggerPill("Close", card, "CLOSE", {320, 96}, {0, -330}, Purple, Trigger::CloseCredits);
    return card;
}

// Builds one card for two uses. The picture and tips are shared, while two rows of buttons, Play
// and Done, lie at the same spot under them.
eui::Widget& BuildHelpPage(eui::Widget& screen, frontend::Options& options) {
    auto& card = Card("HelpPage", screen, {1440, 840});
    Heading(card, "HOW TO PLAY", 340, 1300);
    Picture("Picture", card, "Help/Choices", {480, 480}, {-430, 40});
    struct Tip {
        const char* title;
        const char* text;
    };
    static const Tip tips[] = {
        {"Time moves when you act",
         "Each choice costs minutes and often dollars. Nothing moves while you think."},
        {"Keep two scores up",
         "Professionalism for your job, Well-Being for you. Both are rated on Saturday."},
        {"Answer your phone", "Shifts are offered by call. Say yes, then be there on time."},
    };
    float y = 200;
    // The bound is written out and has to match the number of tips. They start at 200, 30 and
    // -140, and the last text ends at -251, over the button row whose top is at -270. A fourth tip
    // would start at -310, among the buttons.
    for (int i = 0; i < 3; ++i) {
        Text("Tip" + std::to_string(i), card, tips[i].title, 36, {760, 48}, {220, y},
             Color::White(), true, eui::HAlign::Left);
        Body("TipText" + std::to_string(i), card, tips[i].text, {760, 90}, {220, y - 66}, 30,
             eui::HAlign::Left)
            .SetColor(Hint);
        y -= 170;
    }
    // Before a scenario: the box to skip the tutorial and the way on; in a week: done.
    auto& play = Node("Play", &card.gameObject(), {1440, 120}, {0, -330});
    // The box is a holder for tick and caption. Its left edge is at -650 on the card, inside the
    // card's own edge at -720.
    auto& box = Node("SkipTutorial", &play.gameObject(), {440, 96}, {-430, 0});
    box.SetDepth(card.Depth() + 4); // over the card's face, which takes the touches around it
    auto& tick = Panel("Box", box, {64, 64}, {-180, 0}, Color::White(), 16);
    auto& mark = Picture("CheckMark", tick, "Icon_Check", {52, 52}, {0, 0}, Green);
    Text("Caption", box, "Skip the tutorial", 34, {340, 56}, {50, 0}, Color::White(), false,
         eui::HAlign::Left);
    // The collider sits on the whole box and not on the small tick, so the caption is part of the
    // target.
    box.gameObject().AddComponent<eui::Collider>();
    box.gameObject().AddComponent<frontend::SkipTutorialCheck>().CheckMark = &mark;
    TriggerPill("More", play, "MORE HELP", {340, 96}, {130, 0}, Purple, Trigger::ShowHelp);
    TriggerPill("Go", play, "LET'S GO", {340, 96}, {500, 0}, Green, Trigger::HelpButton);
    // Both rows use the same two triggers, ShowHelp and HelpButton, so the difference between them
    // is in the captions and the skip box.
    auto& done = Node("Done", &card.gameObject(), {1440, 120}, {0, -330});
    TriggerPill("More", done, "MORE HELP", {340, 96}, {-200, 0}, Purple, Trigger::ShowHelp);
    TriggerPill("Ok", done, "GOT IT", {340, 96}, {200, 0}, Green, Trigger::HelpButton);
    // Options gets both rows, as they overlap and just one of them should be visible at a time.
    options.HelpPlayParts = &play;
    options.HelpDoneParts = &done;
    return card;
}

} // namespace weekwise::scenes::options
