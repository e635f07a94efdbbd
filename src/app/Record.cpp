/*
 * Captures a run's inputs, stores them as checksummed JSON and feeds them back frame by frame.
 * While an InputRecorder lives, its handlers append to the caller's Recording; RecordingText then
 * turns that into text through Body and adds a hash of it. Reading goes the other way:
 * ParseRecording checks each field it needs, rebuilds a Recording, runs it through the same Body
 * and compares the hashes. PlayRecording relies on those checks, above all on inputs sorted by
 * frame and on known kinds and keys.
 */
#include "app/Record.h"

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/storage/Files.h"
#include "engine/storage/JsonInput.h"
#include "engine/ui/UiSystem.h"
#include "game/world/Locations.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <map>
#include <system_error>

namespace weekwise::app {

namespace input = engine::input;

namespace {

// ParseRecording accepts only an equal Version, so raise it when Body changes shape; otherwise
// older files fail with a misleading check sum fault.
constexpr const char* Format = "weekwise-replay";
constexpr int Version = 1;

// 64-bit FNV-1a: xor first, then multiply, with overflow wrapping as unsigned arithmetic does.
// Passing one call's result as the next call's `h` chains several pieces into one hash.
std::uint64_t Fnv(std::uint64_t h, std::string_view bytes) {
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// Pads with zeros to a fixed width, so 255 becomes "00000000000000ff"; CheckFields refuses a
// content hash of any other length or with capitals. The buffer holds 16 digits and the
// terminating zero.
std::string Hex(std::uint64_t h) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

// Used in both directions: the recorder looks up a name by kind, while CheckInput and
// PlayRecording search the values. The names are stored in files, so renaming one makes existing
// recordings unreadable.
const std::map<input::PointerEvent::Kind, std::string>& KindNames() {
    using K = input::PointerEvent::Kind;
    static const std::map<K, std::string> names = {
        {K::Down, "down"}, {K::Move, "move"}, {K::Up, "up"}, {K::Cancel, "cancel"},
        {K::Wheel, "wheel"}};
    return names;
}

// The check sum covers exactly what this returns, on writing and on reading, so a field added here
// must also be restored in ParseRecording or no file will match. Only the fields that belong to an
// input's kind are written; a key has no point, for instance. JSON objects sort their keys, so the
// order of assignment does not affect the hash.
nlohmann::json Body(const Recording& r) {
    nlohmann::json inputs = nlohmann::json::array();
    for (const auto& in : r.inputs) {
        nlohmann::json j = {{"frame", in.frame}, {"kind", in.kind}};
        if (in.kind == "key") {
            j["key"] = in.key;
            j["shift"] = in.shift;
        } else {
            j["x"] = in.x;
            j["y"] = in.y;
            j["touch"] = in.touch;
            if (in.kind == "wheel") {
                j["wheelX"] = in.wheelX;
                j["wheelY"] = in.wheelY;
            }
        }
        inputs.push_back(std::move(j));
    }
    return {{"format", Format}, {"version", Version}, {"content", r.content},
            {"seed", r.seed},   {"place", r.place},   {"frames", r.frames},
            {"inputs", std::move(inputs)}};
}

} // namespace

// Hashes each file's path relative to the folder, then its bytes, so the same content gives the
// same hash wherever the folder lies. If the folder cannot be opened the list stays empty and the
// result is the bare starting value, "cbf29ce484222325".
std::string ContentHash(const std::filesystem::path& contentFolder) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(contentFolder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec))
            files.push_back(it->path());
    // Directory iteration has no guaranteed order; without sorting, equal folders could hash
    // differently.
    std::sort(files.begin(), files.end());
    std::uint64_t h = 14695981039346656037ull;
    for (const auto& file : files) {
        h = Fnv(h, file.lexically_relative(contentFolder).generic_string());
        const engine::ReadResult read = engine::ReadBoundedFile(file, engine::FileCap::Content);
        // A file that cannot be read still counts, as its name followed by "?".
        h = Fnv(h, read ? read.bytes : std::string("?"));
    }
    return Hex(h);
}

// The handlers hold references to both arguments, so the engine and the recording must outlive
// this object. They are assigned, not added: a second recorder on the same engine would replace
// the first one's. Without a UiSystem nothing is recorded.
InputRecorder::InputRecorder(engine::Engine& engine, Recording& recording) : engine_(engine) {
    auto* ui = engine::ui::UiSystem::Of(engine);
    if (!ui)
        return;
    ui->Input().OnPointerQueued = [&engine, &recording](const input::PointerEvent& e) {
        RecordedInput in;
        // The count at the moment of queueing is the number of the frame about to run, which is
        // the point where PlayRecording pushes the input again.
        in.frame = static_cast<std::uint64_t>(engine.time().FrameCount());
        in.kind = KindNames().at(e.kind);
        in.x = e.position.x;
        in.y = e.position.y;
        in.wheelX = e.wheel.x;
        in.wheelY = e.wheel.y;
        in.touch = e.touch;
        recording.inputs.push_back(in);
    };
    ui->Input().OnKeyQueued = [&engine, &recording](input::Key key, input::KeyMods mods) {
        RecordedInput in;
        in.frame = static_cast<std::uint64_t>(engine.time().FrameCount());
        in.kind = "key";
        in.key = static_cast<int>(key);
        in.shift = mods.shift;
        recording.inputs.push_back(in);
    };
}

// Clears the handlers so that none is left referring to a recording that may be gone. The UiSystem
// is looked up anew because it may no longer exist.
InputRecorder::~InputRecorder() {
    if (auto* ui = engine::ui::UiSystem::Of(engine_)) {
        ui->Input().OnPointerQueued = nullptr;
        ui->Input().OnKeyQueued = nullptr;
    }
}

// The hash is taken over the compact dump without "check", while the file itself is indented;
// layout therefore plays no part in the check sum.
std::string RecordingText(const Recording& recording) {
    nlohmann::json j = Body(recording);
    j["check"] = Hex(Fnv(14695981039346656037ull, Body(recording).dump()));
    return j.dump(1) + "\n";
}

bool WriteRecording(const Recording& recording, const std::filesystem::path& file,
                    std::string& error) {
    if (!engine::WriteFileAtomic(file, RecordingText(recording))) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

std::string Escaped(std::string_view text) {
    std::string out;
    // Unsigned, so that UTF-8 bytes from 0x80 up are not negative and taken for control
    // characters; they pass through unchanged.
    for (const unsigned char c : text) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\\' || c == '"')
            out += {'\\', static_cast<char>(c)};
        else if (c < 0x20 || c == 0x7f) {
            // Room for a backslash, an x, two digits and the terminating zero: the escape
            // character 0x1b becomes \x1b.
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else
            out += static_cast<char>(c);
    }
    return out;
}

namespace {

using Json = nlohmann::json;

// The parser stores only non-negative integers as unsigned, so -1 and 5.0 both fail. The type test
// must come first, since get throws on a value that is not a number.
bool WholeNumber(const Json& j, std::uint64_t max) {
    return j.is_number_unsigned() && j.get<std::uint64_t>() <= max;
}

bool Coordinate(const Json& j, double limit) {
    return j.is_number() && std::isfinite(j.get<double>()) && std::fabs(j.get<double>()) <= limit;
}

// Returns the first fault, or empty. `last` carries the previous input's frame from call to call:
// frames 5, 5, 9 pass, but 5, 9, 7 fails at the 7. PlayRecording walks the list once and would
// push a late entry at the wrong frame.
std::string CheckInput(const Json& in, std::uint64_t frames, std::uint64_t& last) {
    if (!in.is_object())
        return "an input that is not an object";
    if (!in.contains("frame") || !WholeNumber(in["frame"], frames))
        return "an input whose frame is not a whole number within the run's frames";
    const std::uint64_t frame = in["frame"].get<std::uint64_t>();
    if (frame < last)
        return "an input out of order";
    last = frame;
    if (!in.contains("kind") || !in["kind"].is_string())
        return "an input without a kind";
    const std::string kind = in["kind"].get<std::string>();
    if (kind == "key") {
        // Bounds the number before PlayRecording casts it to a Key; one placed after F5 would be
        // refused here. An unsigned value too big for long long turns negative and fails the first
        // bound.
        const bool known = in.contains("key") && in["key"].is_number_integer() &&
                           in["key"].get<long long>() >= 0 &&
                           in["key"].get<long long>() <= static_cast<long long>(input::Key::F5);
        if (!known)
            return "an unknown key";
        if (!in.contains("shift") || !in["shift"].is_boolean())
            return "a key without its shift";
        return {};
    }
    const auto& names = KindNames();
    if (std::none_of(names.begin(), names.end(), [&](const auto& n) { return n.second == kind; }))
        return "an unknown kind of input \"" + Escaped(kind) + "\"";
    if (!in.contains("x") || !in.contains("y") || !Coordinate(in["x"], MaxInputX) ||
        !Coordinate(in["y"], MaxInputY))
        return "a point off the screen";
    if (!in.contains("touch") || !in["touch"].is_boolean())
        return "a point without its touch";
    if (kind == "wheel" &&
        (!in.contains("wheelX") || !in.contains("wheelY") || !Coordinate(in["wheelX"], MaxWheel) ||
         !Coordinate(in["wheelY"], MaxWheel)))
        return "a wheel turn out of range";
    return {};
}

// Every field of a recording, checked before anything runs: the first fault, or empty.
std::string CheckFields(const Json& j) {
    if (!j.contains("content") || !j["content"].is_string() ||
        j["content"].get<std::string>().size() != 16 ||
        j["content"].get<std::string>().find_first_not_of("0123456789abcdef") != std::string::npos)
        return "its content hash is not 16 hex digits";
    if (!j.contains("seed") || !j["seed"].is_number_unsigned())
        return "its seed is not a whole number";
    if (!j.contains("place") || !j["place"].is_string())
        return "it names no place";
    // Empty: the week was not started in a place (the start screen opened).
    const std::string place = j["place"].get<std::string>();
    if (!place.empty() && !world::ParseLocation(place))
        return "an unknown place \"" + Escaped(place) + "\"";
    if (!j.contains("frames") || !WholeNumber(j["frames"], MaxRecordedFrames))
        return "its frames are not a whole number up to a week's worth";
    if (!j.contains("inputs") || !j["inputs"].is_array())
        return "it has no list of inputs";
    std::uint64_t last = 0;
    for (const auto& in : j["inputs"])
        if (std::string fault = CheckInput(in, j["frames"].get<std::uint64_t>(), last);
            !fault.empty())
            return fault;
    // Only its presence is tested here; ParseRecording compares the value once the recording is
    // rebuilt.
    if (!j.contains("check") || !j["check"].is_string())
        return "it has no check sum";
    return {};
}

} // namespace

std::optional<Recording> ReadRecording(const std::filesystem::path& file, std::string& error) {
    const engine::ReadResult read = engine::ReadBoundedFile(file, engine::FileCap::Save);
    if (!read) {
        error = read.error.empty() ? "cannot read " + file.string() : read.error;
        return std::nullopt;
    }
    return ParseRecording(read.bytes, file.string(), error);
}

// Checks run from general to specific, so a foreign file is named as such before its fields are
// examined. `j` is const, where indexing a missing key is undefined, so each lookup must follow a
// contains test.
std::optional<Recording> ParseRecording(std::string_view text, const std::string& name,
                                        std::string& error) {
    const auto damaged = [&](const std::string& why) {
        error = name + " is damaged (" + why + "); it is not replayed";
        return std::nullopt;
    };
    const Json j = engine::ParseJson(text, "The recorded run");
    if (j.is_discarded() || !j.is_object())
        return damaged("not JSON");
    if (!j.contains("format") || j["format"] != Format)
        return damaged("not a recorded run");
    // The integer test matters because JSON comparison treats 1.0 and 1 as equal.
    if (!j.contains("version") || !j["version"].is_number_integer() || j["version"] != Version)
        return damaged("a format version this program does not play");
    if (const std::string fault = CheckFields(j); !fault.empty())
        return damaged(fault);
    Recording r;
    r.content = j["content"].get<std::string>();
    r.seed = j["seed"].get<std::uint64_t>();
    r.place = j["place"].get<std::string>();
    r.frames = j["frames"].get<std::uint64_t>();
    for (const auto& in : j["inputs"]) {
        RecordedInput e;
        e.frame = in["frame"].get<std::uint64_t>();
        e.kind = in["kind"].get<std::string>();
        if (e.kind == "key") {
            e.key = in["key"].get<int>();
            e.shift = in["shift"].get<bool>();
        } else {
            e.x = in["x"].get<float>();
            e.y = in["y"].get<float>();
            e.touch = in["touch"].get<bool>();
            if (e.kind == "wheel") {
                e.wheelX = in["wheelX"].get<float>();
                e.wheelY = in["wheelY"].get<float>();
            }
        }
        r.inputs.push_back(std::move(e));
    }
    // Hashes the rebuilt recording, not the file's text, so reformatting does no harm but a
    // changed value does. Floats survive the trip: each is widened to double, printed so that it
    // reads back exactly, and narrowed to the same float.
    if (j["check"].get<std::string>() != Hex(Fnv(14695981039346656037ull, Body(r).dump())))
        return damaged("its check sum does not match");
    return r;
}

// A file that does not exist yet passes the first test; an existing one is left untouched.
bool CheckRecordingWritable(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        error = "cannot record into " + file.string() + ": it is not a regular file";
        return false;
    }
    // The file is written at the end as a temporary beside it, renamed over it: that needs a
    // file made in its folder.
    const std::filesystem::path folder =
        file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    // mkstemp replaces the X's in place, so `name` must be writable and afterwards holds the real
    // path to unlink. Actually creating a file also reveals a missing folder or a read-only disk.
    std::string name = (folder / (file.filename().string() + ".check-XXXXXX")).string();
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        error = "cannot record into " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    ::close(fd);
    ::unlink(name.c_str());
    return true;
}

// Runs until the engine's own count reaches `frames`, so an engine already there does nothing.
// Starting at 0 with inputs at frames 0, 0 and 3 and `frames` 5, two go in before the first frame,
// one before the fourth, and five frames run. Without a UiSystem the inputs are skipped but the
// frames still run.
void PlayRecording(engine::Engine& engine, const Recording& recording) {
    auto* ui = engine::ui::UiSystem::Of(engine);
    std::size_t next = 0;
    while (static_cast<std::uint64_t>(engine.time().FrameCount()) < recording.frames) {
        const auto frame = static_cast<std::uint64_t>(engine.time().FrameCount());
        for (; next < recording.inputs.size() && recording.inputs[next].frame <= frame; ++next) {
            const RecordedInput& in = recording.inputs[next];
            if (!ui)
                continue;
            if (in.kind == "key") {
                ui->Input().PushKey(static_cast<input::Key>(in.key), input::KeyMods{in.shift});
                continue;
            }
            input::PointerEvent e;
            // CheckInput has limited kinds to these names, so a recording that was read from a
            // file finds its match.
            for (const auto& [kind, name] : KindNames())
                if (name == in.kind)
                    e.kind = kind;
            e.position = {in.x, in.y};
            e.wheel = {in.wheelX, in.wheelY};
            e.touch = in.touch;
            ui->Input().Push(e);
        }
        engine.Frame();
    }
}

} // namespace weekwise::app
