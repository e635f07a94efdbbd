// Text that reaches the sign-in form from another program's clipboard.
#include "OverlayFixture.h"
#include "engine/core/Utf8.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/TextField.h"
#include "engine/ui/UiSystem.h"

namespace weekwise::overlay::testing {
namespace {

TEST_F(OverlayTest, AnAddressPastedWithBytesThatAreNotTextIsSentAndStoredAsText) {
    Boot();
    OpenSignIn();
    Tap("ZentrioContainer/SignInPanel/Body/Email");
    driver->PressKey(engine::input::Key::SelectAll);
    // Three kinds of bad UTF-8: FF can never occur, C3 lacks its continuation byte before the '@',
    // and E2 82 is a three-byte character cut off by the end.
    driver->Ui().Input().TextInput().SetClipboard("ada\xFF\xC3@example.org\xE2\x82");
    driver->PressKey(engine::input::Key::Paste);
    EXPECT_TRUE(engine::IsValidUtf8(M().emailField->Text())) << M().emailField->Text();
    driver->PressKey(engine::input::Key::Tab);
    driver->TypeText("right horse");
    Tap("text:SIGN IN");
    ASSERT_TRUE(Pump([&] { return M().signInErrorPanel->showing; }, 40));
    // This answer, not "Timeout", shows the request reached the server, which knows no such
    // address.
    EXPECT_EQ(TextOf("ZentrioContainer/SignInError/Body/Message"),
              "Login Error: Invalid email address");
    // Each bad byte becomes its own U+FFFD (EF BF BD), so the cut-off E2 82 gives two, not one.
    EXPECT_EQ(context->Settings().GetString("ZT_Email"),
              "ada\xEF\xBF\xBD\xEF\xBF\xBD@example.org\xEF\xBF\xBD\xEF\xBF\xBD");
}

} // namespace
} // namespace weekwise::overlay::testing
