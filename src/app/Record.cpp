#include "app/Record.h"

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/storage/Files.h"
#include "engine/storage/JsonInput.h"
#include "engine/ui/UiSystem.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <cstdio>
#include <map>
#include <system_error>

namespace weekwise::app {

namespace input = engine::input;

namespace {

constexpr const char* Format = "weekwise-replay";
constexpr int Version = 1;

std::uint64_t Fnv(std::uint64_t h, std::string_view bytes) {
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string Hex(std::uint64_t h) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

const std::map<input::PointerEvent::Kind, std::string>& KindNames() {
    using K = input::PointerEvent::Kind;
    static const std::map<K, std::string> names = {
        {K::Down, "down"}, {K::Move, "move"}, {K::Up, "up"}, {K::Cancel, "cancel"},
        {K::Wheel, "wheel"}};
    return names;
}

// A number that does not fit its field is a damaged file: converting it would be undefined.
struct WrongNumber : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::uint64_t Whole(const nlohmann::json& v, const char* name) {
    if (!v.is_number_unsigned())
        throw WrongNumber(std::string(name) + " is not a whole number of 0 or more");
    return v.get<std::uint64_t>();
}

float Coordinate(const nlohmann::json& v, const char* name) {
    if (!v.is_number() || !(std::fabs(v.get<double>()) <= std::numeric_limits<float>::max()))
        throw WrongNumber(std::string(name) + " is not a number a coordinate can hold");
    return static_cast<float>(v.get<double>());
}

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

std::string ContentHash(const std::filesystem::path& contentFolder) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(contentFolder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec))
            files.push_back(it->path());
    std::sort(files.begin(), files.end());
    std::uint64_t h = 14695981039346656037ull;
    for (const auto& file : files) {
        h = Fnv(h, file.lexically_relative(contentFolder).generic_string());
        const engine::ReadResult read = engine::ReadBoundedFile(file, engine::FileCap::Content);
        h = Fnv(h, read ? read.bytes : std::string("?"));
    }
    return Hex(h);
}

InputRecorder::InputRecorder(engine::Engine& engine, Recording& recording) : engine_(engine) {
    auto* ui = engine::ui::UiSystem::Of(engine);
    if (!ui)
        return;
    ui->Input().OnPointerQueued = [&engine, &recording](const input::PointerEvent& e) {
        RecordedInput in;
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

InputRecorder::~InputRecorder() {
    if (auto* ui = engine::ui::UiSystem::Of(engine_)) {
        ui->Input().OnPointerQueued = nullptr;
        ui->Input().OnKeyQueued = nullptr;
    }
}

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

std::optional<Recording> ReadRecording(const std::filesystem::path& file, std::string& error) {
    const engine::ReadResult read = engine::ReadBoundedFile(file, engine::FileCap::Save);
    if (!read) {
        error = read.error.empty() ? "cannot read " + file.string() : read.error;
        return std::nullopt;
    }
    return ParseRecording(read.bytes, file.string(), error);
}

std::optional<Recording> ParseRecording(std::string_view text, const std::string& name,
                                        std::string& error) {
    const auto damaged = [&](const std::string& why) {
        error = name + " is damaged (" + why + "); it is not replayed";
        return std::nullopt;
    };
    const nlohmann::json j = engine::ParseJson(text, "The recorded run");
    if (j.is_discarded() || !j.is_object())
        return damaged("not JSON");
    if (!j.contains("format") || j["format"] != Format)
        return damaged("not a recorded run");
    if (!j.contains("version") || !j["version"].is_number_integer() || j["version"] != Version)
        return damaged("a format version this program does not play");
    Recording r;
    try {
        r.content = j.at("content").get<std::string>();
        r.seed = Whole(j.at("seed"), "seed");
        r.place = j.at("place").get<std::string>();
        r.frames = Whole(j.at("frames"), "frames");
        std::uint64_t last = 0;
        for (const auto& in : j.at("inputs")) {
            RecordedInput e;
            e.frame = Whole(in.at("frame"), "frame");
            e.kind = in.at("kind").get<std::string>();
            if (e.frame < last || e.frame > r.frames)
                return damaged("an input out of order or past the end");
            last = e.frame;
            if (e.kind == "key") {
                e.key = static_cast<int>(std::min<std::uint64_t>(Whole(in.at("key"), "key"), 1u << 20));
                e.shift = in.at("shift").get<bool>();
                if (e.key < 0 || e.key > static_cast<int>(input::Key::Paste))
                    return damaged("an unknown key");
            } else {
                const auto& names = KindNames();
                if (std::none_of(names.begin(), names.end(),
                                 [&](const auto& n) { return n.second == e.kind; }))
                    return damaged("an unknown kind of input \"" + e.kind + "\"");
                e.x = Coordinate(in.at("x"), "x");
                e.y = Coordinate(in.at("y"), "y");
                e.touch = in.at("touch").get<bool>();
                if (e.kind == "wheel") {
                    e.wheelX = Coordinate(in.at("wheelX"), "wheelX");
                    e.wheelY = Coordinate(in.at("wheelY"), "wheelY");
                }
            }
            r.inputs.push_back(std::move(e));
        }
        if (j.at("check").get<std::string>() !=
            Hex(Fnv(14695981039346656037ull, Body(r).dump())))
            return damaged("its check sum does not match");
    } catch (const nlohmann::json::exception& e) {
        return damaged(std::string("a field is missing or of the wrong type: ") + e.what());
    } catch (const WrongNumber& e) {
        return damaged(e.what());
    }
    return r;
}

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
