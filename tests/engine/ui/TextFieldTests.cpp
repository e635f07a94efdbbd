// Text entry through the test driver's keys, text and composition events.
#include "UiTestSupport.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TextField.h"

#include <gtest/gtest.h>

namespace weekwise::engine::ui {
namespace {

using input::Key;
using testing::UiTest;

class TextFields : public UiTest {
protected:
    TextField& Field(const std::string& name, Vec2 pos) {
        auto& f = AddChild<TextField>(*root, name);
        f.SetPosition(pos);
        f.SetColor(Color::White());
        return f;
    }
    void Press(Key key, bool shift = false) { driver.PressKey(key, {shift}); }
    input::TextInputService& Platform() { return driver.Ui().Input().TextInput(); }
};

TEST_F(TextFields, ATapFocusesTheFieldAndTypingEditsAtTheCaret) {
    auto& name = Field("Name", {0, 0});
    ASSERT_TRUE(driver.Tap("Root/Name"));
    EXPECT_TRUE(name.Focused());
    EXPECT_TRUE(Platform().Active()) << "text input (the phone's keyboard) is on";
    driver.TypeText("Caf");
    driver.TypeText("\xC3\xA9 au lait"); // "é au lait"
    EXPECT_EQ(name.Text(), "Caf\xC3\xA9 au lait");
    Press(Key::Home);
    Press(Key::Delete);
    driver.TypeText("K");
    Press(Key::End);
    // "Kafé au lait" is twelve characters in thirteen bytes. Nine presses take off "é au lait" and
    // leave "Kaf"; removal by bytes would leave half of the é behind.
    for (int i = 0; i < 9; ++i)
        Press(Key::Backspace);
    EXPECT_EQ(name.Text(), "Kaf") << "é is one character to Backspace";
    // The caret goes from behind "f" to behind "a", and Shift+Left then selects the "a" it passes.
    // Typing replaces that selection, which gives "Keef" with the caret before the "f".
    Press(Key::Left);
    Press(Key::Left, true);
    EXPECT_EQ(name.SelectedText(), "a");
    driver.TypeText("ee");
    EXPECT_EQ(name.Text(), "Keef");
    Press(Key::Right);
    Press(Key::Right);
    EXPECT_EQ(name.Caret(), name.Text().size()) << "the caret stops at the end";
}

TEST_F(TextFields, SelectionCopiesCutsAndPastesThroughTheClipboardWithinTheLengthLimit) {
    auto& f = Field("Field", {0, 0});
    f.MaxLength = 10;
    f.Focus();
    driver.TypeText("hello world, long");
    EXPECT_EQ(f.Text(), "hello worl") << "cut at ten characters";
    Press(Key::Home);
    for (int i = 0; i < 5; ++i)
        Press(Key::Right, true);
    // Copy leaves both text and selection in place, so the Cut after it takes the same "hello".
    Press(Key::Copy);
    EXPECT_EQ(Platform().Clipboard(), "hello");
    Press(Key::Cut);
    EXPECT_EQ(f.Text(), " worl");
    Press(Key::End);
    Press(Key::Paste);
    EXPECT_EQ(f.Text(), " worlhello");
    Press(Key::Paste);
    EXPECT_EQ(f.Text(), " worlhello") << "a full field takes no more";
    // With the full text selected, its ten places count as free again: the paste is "line oneline
    // two" without the break, cut after ten characters.
    Press(Key::SelectAll);
    Platform().SetClipboard("line one\nline two");
    Press(Key::Paste);
    EXPECT_EQ(f.Text(), "line oneli") << "line breaks are dropped, the selection replaced";
}

TEST_F(TextFields, BytesThatAreNotUtf8AreReplacedWhereverTextComesIn) {
    auto& f = Field("Field", {0, 0});
    f.MaxLength = 12;
    f.Focus();
    const std::string bad = "\xEF\xBF\xBD";
    // The literals are split because "b" and "c" are hex digits and would be read into the escape
    // before them. Pasted, this makes three letters and six replacement characters, nine of the
    // twelve allowed.
    Platform().SetClipboard("a\xFF" "b\xC0\xAF" "c\xED\xA0\x80");
    Press(Key::Paste);
    EXPECT_EQ(f.Text(), "a" + bad + "b" + bad + bad + "c" + bad + bad + bad)
        << "a stray byte, an overlong '/', a surrogate";
    // Four bad bytes would give four replacements, but there is room for three.
    driver.TypeText("\xF4\x90\x80\x80");
    EXPECT_EQ(f.Text().substr(f.Text().size() - 3 * bad.size()), bad + bad + bad)
        << "past U+10FFFF, and cut at the length limit";
    // The two bytes of the torn sign are replaced one by one, and Backspace then removes one whole
    // replacement character of three bytes.
    f.SetText("\xE2\x82\xAC \xE2\x82");
    EXPECT_EQ(f.Text(), "\xE2\x82\xAC " + bad + bad) << "a euro sign kept, a torn one replaced";
    Press(Key::Backspace);
    EXPECT_EQ(f.Text(), "\xE2\x82\xAC " + bad);
}

TEST_F(TextFields, AnInputMethodsCompositionShowsUntilItIsCommitted) {
    auto& f = Field("Field", {0, 0});
    f.Focus();
    driver.TypeText("A");
    driver.Compose("\xE3\x81\xAB", 3);              // に
    // A new composition replaces the one before it. The number passed is the byte length of the
    // text so far, 3 for one character and 6 for two.
    driver.Compose("\xE3\x81\xAB\xE3\x81\xBB", 6); // にほ
    EXPECT_EQ(f.Text(), "A") << "a composition is not text yet";
    EXPECT_EQ(f.Composition(), "\xE3\x81\xAB\xE3\x81\xBB");
    Press(Key::Backspace); // the input method's own key while it composes
    EXPECT_EQ(f.Text(), "A");
    // Text that arrives during a composition takes its place and ends it.
    driver.TypeText("\xE6\x97\xA5\xE6\x9C\xAC"); // commits 日本
    EXPECT_EQ(f.Text(), "A\xE6\x97\xA5\xE6\x9C\xAC");
    EXPECT_TRUE(f.Composition().empty());
    Press(Key::Backspace);
    EXPECT_EQ(f.Text(), "A\xE6\x97\xA5");
}

TEST_F(TextFields, TabMovesBetweenFieldsEnterSubmitsAndATapElsewhereLetsGo) {
    auto& email = Field("Email", {0, 100});
    auto& password = Field("Password", {0, -100});
    std::vector<std::string> submitted;
    password.OnSubmit([&](const std::string& t) { submitted.push_back(t); });
    email.Focus();
    driver.TypeText("me@example.com");
    Press(Key::Tab);
    EXPECT_FALSE(email.Focused());
    EXPECT_TRUE(password.Focused());
    Press(Key::Tab, true);
    EXPECT_TRUE(email.Focused());
    EXPECT_EQ(email.SelectedText(), "me@example.com") << "a field reached by Tab is selected";
    Press(Key::Tab);
    driver.TypeText("pw");
    Press(Key::Enter);
    EXPECT_EQ(submitted, (std::vector<std::string>{"pw"}));
    // The point lies outside both fields, so the tap drops the focus, and text typed afterwards
    // reaches neither field.
    driver.TapAt({700, 400});
    EXPECT_FALSE(password.Focused());
    EXPECT_FALSE(Platform().Active()) << "the keyboard goes away";
    driver.TypeText("lost");
    EXPECT_EQ(password.Text(), "pw");
}

TEST_F(TextFields, APasswordNeverReachesTheLogTheClipboardOrTheScreen) {
    // Made before the field, so that it sees what is logged from the first key on.
    LogCapture log;
    auto& f = Field("Password", {0, 0});
    f.SetPassword(true);
    f.FontSize = 36;
    f.SetSize(600, 80);
    std::string submitted;
    f.OnSubmit([&](const std::string& t) { submitted = t; });
    ASSERT_TRUE(driver.Tap("Root/Password"));
    driver.TypeText("hunter2");
    driver.Compose("x", 1);
    driver.TypeText("x");
    Press(Key::SelectAll);
    Press(Key::Copy);
    Press(Key::Enter);
    EXPECT_EQ(submitted, "hunter2x");
    std::string bullets;
    for (int i = 0; i < 8; ++i)
        bullets += "\xE2\x80\xA2";
    EXPECT_EQ(f.DisplayText(), bullets);
    EXPECT_TRUE(Platform().Clipboard().empty());
    EXPECT_FALSE(log.Contains("hunter")) << log.All();

    // The screen shows the same bullets for any password of that length.
    f.Blur();
    // A frame runs first so that the pixels show the latest text. The points lie within the 600
    // wide field, at 194 x positions and three heights.
    auto row = [&] {
        driver.RunFrames(1);
        std::vector<Color> pixels;
        for (float x = -290; x < 290; x += 3)
            for (float y : {-8.f, 0.f, 8.f})
                pixels.push_back(driver.PixelAt({x, y}));
        return pixels;
    };
    const auto shown = row();
    f.SetText("abcdefgh");
    const auto other = row();
    // The control: with the bullets off, the same text has to change the row, or the equality of
    // the first two rows would prove nothing.
    f.SetPassword(false);
    const auto plain = row();
    // Walks the length of the first list, so both have to be equally long; they are, since row
    // samples the same points at each call.
    auto same = [](const std::vector<Color>& a, const std::vector<Color>& b) {
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!(a[i] == b[i]))
                return false;
        return true;
    };
    EXPECT_TRUE(same(shown, other));
    EXPECT_FALSE(same(other, plain)) << "the sampled row does show text";
}

} // namespace
} // namespace weekwise::engine::ui
