#include "app/Storm.h"

#include "app/DriveScript.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/TestDriver.h"
#include "engine/ui/UiSystem.h"
#include "game/minigame/DraggableItem.h"
#include "game/minigame/Refs.h"

#include <array>
#include <atomic>
#include <charconv>
#include <csignal>
#include <cstring>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <ostream>
#include <unistd.h>
#include <vector>

namespace weekwise::app {

namespace {

namespace eui = engine::ui;

// The last inputs, kept where a signal handler can write them: two buffers, the one in use
// switched only once the other is whole.
constexpr int TailLines = 12;
std::array<std::array<char, 4096>, 2> crashTail{};
std::array<std::size_t, 2> crashTailSize{};
std::atomic<int> crashTailInUse{0};

void KeepTail(const std::deque<std::string>& tail) {
    const int next = 1 - crashTailInUse.load();
    std::size_t size = 0;
    for (const auto& line : tail) {
        const std::size_t n = std::min(line.size() + 1, crashTail[next].size() - size);
        std::memcpy(crashTail[next].data() + size, (line + "\n").data(), n);
        size += n;
    }
    crashTailSize[next] = size;
    crashTailInUse.store(next);
}

std::array<char, 1024> crashNote{};
std::size_t crashNoteSize = 0;

extern "C" void OnFatalSignal(int) {
    static const char header[] = "FAILED: the game crashed; the last inputs:\n";
    const int in = crashTailInUse.load();
    (void)!::write(1, header, sizeof header - 1);
    (void)!::write(1, crashTail[in].data(), crashTailSize[in]);
    (void)!::write(2, crashNote.data(), crashNoteSize);
    ::_exit(1);
}

// Shortest text that reads back as the same float, so a printed line replays exactly.
std::string Number(double v) {
    std::array<char, 32> buf{};
    auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), v);
    (void)ec;
    return std::string(buf.data(), end);
}

std::string Point(eui::Vec2 p) {
    return Number(p.x) + " " + Number(p.y);
}

// What a player types into a field: plain words, an address, accents, digits, and more than
// any field holds.
const std::vector<std::string> Typed = {
    "ada", "Ada Lovelace", "ada@example.org", "right horse", "94110", "caf\xC3\xA9 \xC3\xB1",
    std::string(300, 'w'),
};

class Storm {
public:
    Storm(eui::TestDriver& driver, std::uint64_t seed, std::ostream& out)
        : driver_(driver), input_(driver.Ui().Input()), chance_(seed), out_(out) {}

    StormResult Run(int count) {
        StormResult result;
        const int listener = engine::Log::AddListener([this](engine::LogLevel level,
                                                             std::string_view text) {
            if (level != engine::LogLevel::Error)
                return;
            std::lock_guard lock(errorMutex_);
            if (error_.empty())
                error_ = std::string(text);
        });
        lastChange_ = Now();
        scene_ = driver_.GetEngine().ActiveScene();
        try {
            for (int i = 0; i < count && result.why.empty(); ++i) {
                if (i % 10 == 0)
                    driver_.Ui().Draw(); // one frame in ten painted: painting is the slow part
                OneInput();
                ++result.inputs;
                // Where the storm went, as a comment a drive script skips.
                if (const auto& scene = driver_.GetEngine().ActiveScene(); scene != scene_) {
                    scene_ = scene;
                    out_ << "# in " << scene << "\n";
                }
                result.why = Fault();
            }
            if (result.why.empty()) {
                out_ << "wait 1\n"; // what the last inputs set off
                driver_.RunSeconds(1);
                result.why = Fault();
            }
        } catch (const std::exception& e) {
            result.why = std::string("an exception escaped: ") + e.what();
        }
        engine::Log::RemoveListener(listener);
        result.drags = drags_;
        result.dropped = dropped_;
        result.onGoal = onGoal_;
        if (!result.why.empty()) {
            result.status = 1;
            out_ << "FAILED: " << result.why << "\nthe last inputs:\n";
            for (const auto& line : tail_)
                out_ << "  " << line << "\n";
        }
        return result;
    }

private:
    double Now() const { return driver_.GetEngine().time().Seconds(); }

    void Send(const std::string& line) {
        out_ << line << "\n";
        tail_.push_back(line);
        if (tail_.size() > TailLines)
            tail_.pop_front();
        KeepTail(tail_);
    }

    eui::Vec2 AnyPoint() {
        return {static_cast<float>(chance_.Range(-960, 961)),
                static_cast<float>(chance_.Range(-540, 541))};
    }

    template <class T> const T& Pick(const std::vector<T>& from) {
        return from[static_cast<std::size_t>(chance_.Range(0, static_cast<int>(from.size())))];
    }

    // Centres of what is shown now; `touchable`: only what takes a touch.
    std::vector<eui::Vec2> Shown(bool touchable) {
        std::vector<eui::Vec2> out;
        for (const auto& item : driver_.Screen())
            if (!touchable || (item.hittable && item.enabled))
                out.push_back(item.rect.Center());
        return out;
    }

    void Tap(eui::Vec2 at) {
        Send("tap-at " + Point(at));
        driver_.TapAt(at);
    }

    void Drag(eui::Vec2 from, eui::Vec2 to) {
        const int frames = chance_.Range(1, 41);
        Send("drag-at " + Point(from) + " " + Point(to) + " " + Number(frames / 60.0));
        driver_.Press(from);
        for (int i = 1; i <= frames; ++i)
            driver_.MoveTo(from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
        // The shift's items follow the finger on their own, outside the engine's drag.
        std::vector<minigame::Ref<minigame::DraggableItem>> held;
        for (auto* item : driver_.GetEngine().FindComponents<minigame::DraggableItem>())
            if (item->Dragging() && !item->Returning()) // one flying home was let go before
                held.emplace_back(item);
        const bool dragging = input_.Dragging();
        const bool onWidget = dragging && !WidgetUnder(driver_, to).empty();
        driver_.Release(to);
        int onGoal = 0;
        for (const auto& ref : held) {
            // On a goal the icon is used up at once (the item may go with it); elsewhere it flies home.
            const auto* item = ref.get();
            onGoal += !item || item->InGoalPosition() || (!item->Dragging() && !item->Returning());
        }
        drags_ += dragging || !held.empty();
        dropped_ += onWidget || onGoal > 0;
        onGoal_ += onGoal;
    }

    void OneInput() {
        // A player who opened a field mostly types into it.
        if (dynamic_cast<engine::input::TextReceiver*>(input_.Focused()) && chance_.Range(0, 2)) {
            Type();
            return;
        }
        const int roll = chance_.Range(0, 100);
        const auto touchable = roll < 60 ? Shown(true) : std::vector<eui::Vec2>{};
        if (roll < 28 && !touchable.empty()) {
            Tap(Pick(touchable));
        } else if (roll < 53 && !touchable.empty()) {
            // From something that takes a touch onto anything shown, or anywhere.
            const auto shown = Shown(false);
            Drag(Pick(touchable), chance_.Range(0, 2) ? Pick(shown) : AnyPoint());
        } else if (roll < 60 && !touchable.empty()) {
            const eui::Vec2 at = Pick(touchable);
            const double held = chance_.Range(1, 121) / 60.0;
            Send("press-at " + Point(at));
            driver_.Press(at);
            Send("wait " + Number(held));
            driver_.RunSeconds(held);
            Send("release");
            driver_.Release(input_.PointerPosition());
        } else if (roll < 72) {
            Tap(AnyPoint());
        } else if (roll < 84) {
            Drag(AnyPoint(), AnyPoint());
        } else if (roll < 97) {
            const double seconds = chance_.Range(1, 181) / 60.0;
            Send("wait " + Number(seconds));
            driver_.RunSeconds(seconds);
        } else {
            // Rarely: the options cover every screen, and their Quit leaves it.
            Send("key Escape");
            driver_.PressKey(engine::input::Key::Escape);
        }
    }

    void Type() {
        using engine::input::Key;
        switch (chance_.Range(0, 4)) {
        case 0:
            Send("key Backspace");
            driver_.PressKey(Key::Backspace);
            return;
        case 1:
            Send("key Enter");
            driver_.PressKey(Key::Enter);
            return;
        case 2:
            Send("key Tab");
            driver_.PressKey(Key::Tab);
            return;
        default: {
            const std::string& text = Pick(Typed);
            Send("type " + text);
            driver_.TypeText(text);
        }
        }
    }

    // Why the storm must stop now; empty while the game holds up.
    std::string Fault() {
        {
            std::lock_guard lock(errorMutex_);
            if (!error_.empty())
                return "logged an error: " + error_;
        }
        if (driver_.Stopped())
            return "the frames stopped";
        // A wedge: nothing to touch, and nothing on screen moves or changes.
        bool touchable = false;
        std::string look = driver_.GetEngine().ActiveScene();
        for (const auto& item : driver_.Screen()) {
            touchable = touchable || (item.hittable && item.enabled);
            look += item.path + "\x1f" + item.text + "\x1f" + Point(item.rect.Center()) + " " +
                    Point({item.rect.Width(), item.rect.Height()}) + "\n";
        }
        if (touchable || look != lastLook_) {
            lastLook_ = std::move(look);
            lastChange_ = Now();
            return {};
        }
        if (Now() - lastChange_ >= StormWedgeSeconds)
            return "wedged: nothing shown takes a touch and nothing changed for " +
                   Number(Now() - lastChange_) + " s in " + driver_.GetEngine().ActiveScene();
        return {};
    }

    eui::TestDriver& driver_;
    engine::input::InputSystem& input_;
    engine::Random chance_;
    std::ostream& out_;
    std::deque<std::string> tail_;
    std::mutex errorMutex_;
    std::string error_;
    std::string lastLook_;
    std::string scene_;
    double lastChange_ = 0;
    int drags_ = 0;
    int dropped_ = 0;
    int onGoal_ = 0;
};

} // namespace

StormResult RunStorm(eui::TestDriver& driver, std::uint64_t seed, int count, std::ostream& out) {
    return Storm(driver, seed, out).Run(count);
}

void CatchStormCrashes(const std::string& temporaryFolder) {
    if (!temporaryFolder.empty()) {
        const std::string note = "weekwise: the storm's data folder is kept: " + temporaryFolder + "\n";
        crashNoteSize = std::min(note.size(), crashNote.size());
        std::memcpy(crashNote.data(), note.data(), crashNoteSize);
    }
    struct sigaction action {};
    action.sa_handler = OnFatalSignal;
    action.sa_flags = static_cast<int>(SA_RESETHAND);
    sigemptyset(&action.sa_mask);
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WEEKWISE_STORM_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(WEEKWISE_STORM_ASAN)
    // The sanitizer's own report of a bad access says far more than the inputs would.
    for (int s : {SIGABRT})
#else
    for (int s : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL})
#endif
        sigaction(s, &action, nullptr);
}

} // namespace weekwise::app
