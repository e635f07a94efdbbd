#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace weekwise::engine {
class Engine;
}

namespace weekwise::app {

// One input as the input system queued it, and the frame it was queued before.
struct RecordedInput {
    std::uint64_t frame = 0;
    std::string kind; // "down", "move", "up", "cancel", "wheel", "key"
    float x = 0, y = 0;
    float wheelX = 0, wheelY = 0;
    bool touch = false;
    int key = 0;
    bool shift = false;
};

// A headless run that can be played back: the content set it ran on, its seed, the place its
// new week started in, how many frames it ran and every input.
struct Recording {
    std::string content; // ContentHash of the content folder
    std::uint64_t seed = 1;
    std::string place;
    std::uint64_t frames = 0;
    std::vector<RecordedInput> inputs;
};

// A hash of every file under the content folder (names and bytes), as 16 hex digits.
std::string ContentHash(const std::filesystem::path& contentFolder);

// Records every input the engine's input system queues into `recording`, with its frame,
// until it goes.
class InputRecorder {
public:
    InputRecorder(engine::Engine& engine, Recording& recording);
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

private:
    engine::Engine& engine_;
};

// The file is JSON with a check sum over its recording; false (with why) when it cannot be
// written.
bool WriteRecording(const Recording& recording, const std::filesystem::path& file,
                    std::string& error);
// Nothing, with why, when the file cannot be read, is damaged or is no recording. Every field
// is checked: a known place (or none), frames up to MaxRecordedFrames, inputs in the order of
// their frames, within the run and on the screen. Text from the file in `error` is escaped.
std::optional<Recording> ReadRecording(const std::filesystem::path& file, std::string& error);
// The file's text, and reading it back; `name` is what the fault message calls it.
std::string RecordingText(const Recording& recording);
std::optional<Recording> ParseRecording(std::string_view text, const std::string& name,
                                        std::string& error);

// A week of fixed-step frames, in real time: no run is longer.
inline constexpr std::uint64_t MaxRecordedFrames = 7ull * 24 * 60 * 60 * 60;
// Half the widest canvas (21:9 at 1080 high) and half its height: a point beyond is off any
// screen. A wheel turn's few steps are far below MaxWheel.
inline constexpr double MaxInputX = 1260, MaxInputY = 540, MaxWheel = 10000;

// Whether a recording can be written to `file` at the end of the run, asked before it runs.
bool CheckRecordingWritable(const std::filesystem::path& file, std::string& error);

// Control characters, quotes and backslashes written as escapes, so that text from a file is
// one line of the log and cannot pose as another.
std::string Escaped(std::string_view text);

// Plays the recording's inputs back into the engine, each before the frame it was queued
// before, until the recording's frame count; the week must have been started as recorded.
void PlayRecording(engine::Engine& engine, const Recording& recording);

// The save name a recorded or replayed run leaves its end state under, in the data folder.
inline constexpr const char* EndStateSave = "Replay.save";

} // namespace weekwise::app
