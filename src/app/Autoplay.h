#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <map>
#include <string>

namespace weekwise::engine::ui {
class TestDriver;
}

namespace weekwise::app {

// How often each record of the content set was reached in a run, by resource path.
using HitCounts = std::map<std::string, int>;

// Starts counting every record the week reaches into `hits` (through the content hooks of the
// current game context); the counting ends when the returned object goes.
class HitCounter {
public:
    explicit HitCounter(HitCounts& hits);
    ~HitCounter();
    HitCounter(const HitCounter&) = delete;
    HitCounter& operator=(const HitCounter&) = delete;

private:
    HitCounts& hits_;
};

// Writes the counts as JSON ({"Actions/Bedroom/Nap": 3, ...}); false when it cannot.
bool WriteHitCounts(const HitCounts& hits, const std::filesystem::path& file);

// Why an autoplay ended.
struct AutoplayResult {
    int status = 0;      // 0 at the feedback screen, 1 stuck
    std::string ending;  // "concert", "missed-concert", "fired"; empty when stuck
    int actions = 0;     // transcript lines
};

// Plays the week through the driver's taps and drags only, from the scene that is loaded, with a
// policy seeded by `seed` that reads the screen: it prefers actions that lift its weakest
// statistic (and some chance), answers calls, takes or turns down offers, travels, plays the
// work shift by drags and sleeps. Prints the transcript to `out`: one line per action, the
// feedback screen's texts, then "ending: NAME". Stuck (exit status 1): no enabled button and the
// clock still for 5 s of frames, or a dialog that cannot be closed.
AutoplayResult RunAutoplay(engine::ui::TestDriver& driver, std::uint64_t seed, std::ostream& out);

} // namespace weekwise::app
