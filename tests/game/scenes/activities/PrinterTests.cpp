/*
 * Follows the library printer through its turns: the first prints, the second picks the pages up,
 * and later ones change nothing. Each turn is checked in three places that must agree: the printer
 * object, the world's "Printed" and "Picked" states, and the pages' animation and alpha. The last
 * test covers how those states are treated on entering the library.
 */
#include "ActivityTestSupport.h"
#include "engine/ui/Animator.h"
#include "game/activities/Printer.h"

namespace weekwise::scenes::testing {
namespace {

using ::weekwise::activities::Printer;
using world::TheWorld;

class Print : public ActivityTest {
protected:
    engine::ui::Widget& Pages() { return *driver.FindWidget("PrinterStage/Pages"); }
    std::string PagesState() {
        return driver.FindComponent<engine::ui::Animator>("PrinterStage/Pages")->CurrentState();
    }
};

TEST_F(Print, PrintingPrintsThenTheNextTurnPicksUpAndThenNothingHappens) {
    Enter("Library");
    Open("Printer");
    auto* printer = Printer::GetLast();
    ASSERT_TRUE(printer);
    EXPECT_FLOAT_EQ(Pages().Alpha(), 0);
    TapButton("Print your résumé");
    // The printer reports the pages as printed before the activity is waited out, so the world
    // state and animation are checked first and the alpha only after Done is up.
    ASSERT_TRUE(driver.RunUntil([&] { return printer->Printed(); }, 60));
    EXPECT_TRUE(TheWorld::GetState<bool>("Printed"));
    EXPECT_EQ(PagesState(), "Print");
    ASSERT_TRUE(UntilDone());
    EXPECT_TRUE(TheWorld::GetState<bool>("ResumePerm")); // the dialog's own action ran
    EXPECT_FLOAT_EQ(Pages().Alpha(), 1);                 // the pages lie in the tray
    ASSERT_TRUE(driver.FindWidget(std::string(Content) + "Printer/Frame/Film"));
    Shot("Printer.png");
    Done();

    Open("Printer");
    EXPECT_FALSE(driver.FindTarget("text:Print your résumé"));
    TapButton("Take your pages");
    ASSERT_TRUE(UntilDone());
    EXPECT_TRUE(printer->Picked());
    EXPECT_TRUE(TheWorld::GetState<bool>("Picked"));
    EXPECT_EQ(PagesState(), "Picked");
    driver.RunSeconds(1);
    EXPECT_FLOAT_EQ(Pages().Alpha(), 0);
    Done();

    Open("Printer");
    EXPECT_FALSE(driver.FindTarget("text:Take your pages"));
    EXPECT_TRUE(driver.FindTarget("text:Already printed"));
    // Called directly, since the dialog now reads "Already printed" instead of offering a turn.
    printer->DoThing(); // a third turn does nothing
    driver.RunSeconds(1);
    EXPECT_EQ(PagesState(), "Picked");
    EXPECT_FLOAT_EQ(Pages().Alpha(), 0);
}

// The states are set before Enter because entering is what sorts them out: "Printed" alone is
// cleared, so the player can print again, while "Printed" together with "Picked" is a finished job
// and stays.
TEST_F(Print, PagesLeftInThePrinterOnAnEarlierVisitAreNotThereNow) {
    TheWorld::SetState("Printed", true);
    Enter("Library");
    EXPECT_FALSE(TheWorld::GetState<bool>("Printed"));
    TheWorld::SetState("Printed", true);
    TheWorld::SetState("Picked", true);
    Enter("Library");
    EXPECT_TRUE(TheWorld::GetState<bool>("Printed"));
}

} // namespace
} // namespace weekwise::scenes::testing
