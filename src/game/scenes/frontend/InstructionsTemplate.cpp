// The paged instructions of the options screen: a picture and a few lines per page, with
// back, next and close under them.
#include "game/frontend/InstructionsPanelManager.h"
#include "game/scenes/frontend/OptionsKit.h"

namespace weekwise::scenes::options {

namespace {

// One page of the instructions. The three pointers lead to string literals, so a row owns nothing
// and can be copied freely.
struct PageText {
    const char* picture;
    const char* title;
    const char* text;
};

// The order of the rows is the order of the pages. A new row is all a new page needs: the count
// and the "1 / 5" line are worked out from the table's size.
const PageText Pages[] = {
    {"Help/Week", "A WEEK IN TOWN",
     "Your week runs from Sunday afternoon to the concert on Saturday night. The clock only "
     "moves when you do something, so take your time to choose."},
    {"Help/Choices", "DOING THINGS",
     "Tap a round button in a place to see what you can do there. Every option shows what it "
     "costs in time and in dollars; a red one is more than you can pay."},
    {"Help/Stats", "HOW YOU ARE DOING",
     "Employability, Appearance and Punctuality make your Professionalism. Social, Comfort and "
     "Health make your Well-Being. Tap the bars at the top to see each one."},
    {"Help/Phone", "CALLS AND SHIFTS",
     "Your manager offers shifts by phone. Say yes and the shift goes on your calendar. Be "
     "there on time: missed shifts can cost you the job."},
    {"Help/Travel", "GETTING AROUND",
     "GO OUT takes you across town by car, by bus, by bike or on foot. Going to sleep saves "
     "the day, so you can play it again from the start screen."},
};

} // namespace

frontend::InstructionsPanelManager& BuildInstructions(eui::Widget& screen) {
    auto& frame = Card("Instructions", screen, {1440, 840});
    // Raised before the pages and buttons are made, since those take their own depth from
    // frame.Depth() below.
    frame.AddDepthToTree(20); // over the panel it was opened from
    auto& manager = frame.gameObject().AddComponent<frontend::InstructionsPanelManager>();
    manager.background = &frame;
    const int count = static_cast<int>(std::size(Pages));
    for (int i = 0; i < count; ++i) {
        const auto& p = Pages[i];
        auto& page = Node("Page" + std::to_string(i), &frame.gameObject(), {1440, 840});
        // The page lies at 2 over the frame and the pills at 4, so the buttons stay on top of a
        // page that is as large as the card.
        page.SetDepth(frame.Depth() + 2);
        Picture("Picture", page, p.picture, {480, 480}, {-430, 40});
        Text("Title", page, p.title, 52, {780, 70}, {250, 230}, Color::White(), true,
             eui::HAlign::Left);
        Body("Text", page, p.text, {780, 300}, {250, 30}, 34, eui::HAlign::Left);
        Text("Number", page, std::to_string(i + 1) + " / " + std::to_string(count), 30, {160, 44},
             {620, 370}, Hint, false, eui::HAlign::Right);
        // Pushed in table order, so the index in gamePanels matches the number printed on the
        // page: index 0 reads "1 / 5".
        manager.gamePanels.push_back(&page);
    }
    auto& back = Pill("Back", frame, "BACK", {300, 96}, {-480, -330}, Purple);
    // The three handlers hold a reference to the manager. It sits on the frame's object, above the
    // buttons in the same tree.
    back.OnClick([&manager] { manager.OnClick_Back(); });
    auto& close = Pill("Close", frame, "CLOSE", {300, 96}, {0, -330}, Red);
    close.OnClick([&manager] { manager.OnClick_Exit(); });
    auto& next = Pill("Next", frame, "NEXT", {300, 96}, {480, -330}, Green);
    next.OnClick([&manager] { manager.OnClick_Next(); });
    // The frame and its pages are hidden separately, each with alpha 0 and an inactive object.
    // Making the frame active is therefore not enough to show a page: one page has to be shown
    // too.
    frame.SetAlpha(0);
    frame.gameObject().SetActive(false);
    for (auto* page : manager.gamePanels) {
        page->SetAlpha(0);
        page->gameObject().SetActive(false);
    }
    return manager;
}

} // namespace weekwise::scenes::options
