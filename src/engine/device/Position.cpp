/*
 * Turns a configured latitude and longitude into a location service for the desktop. ParsePosition
 * reads the text form, and the two command-line functions keep one process-wide value under a
 * mutex. The service made by CreatePositionService gets its position from the `configured`
 * callback, so LastPosition holds a configured value only once a Start has ended in Running.
 */
#include "engine/device/Position.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <mutex>

namespace weekwise::engine::device {

namespace {

std::mutex commandLineMutex;
// Hold commandLineMutex for as long as the returned reference is in use.
std::optional<Position>& CommandLine() {
    static std::optional<Position> position;
    return position;
}

bool ReadNumber(const std::string& text, double& out) {
    std::size_t begin = text.find_first_not_of(' ');
    std::size_t end = text.find_last_not_of(' ');
    if (begin == std::string::npos)
        return false;
    const std::string number = text.substr(begin, end - begin + 1);
    char* stop = nullptr;
    // strtod sets errno on overflow but never clears it, so an older error would otherwise fail a
    // good number.
    errno = 0;
    out = std::strtod(number.c_str(), &stop);
    // The number must use up the whole text ("41.4x" stops at the x). "nan" has to be refused
    // here: comparisons with it are false, so the range check in ParsePosition would let it pass.
    return errno == 0 && stop && *stop == '\0' && std::isfinite(out);
}

class DesktopPositions final : public PositionService {
public:
    DesktopPositions(std::function<std::optional<Position>()> configured, bool granted)
        : configured_(std::move(configured)), granted_(granted) {}

    bool PermissionGranted() const override { return granted_; }
    void RequestPermission(std::function<void(bool)> answer) override {
        granted_ = true;
        if (answer)
            answer(true);
    }
    bool LocationEnabled() const override { return configured_ && configured_().has_value(); }
    // Asks `configured_` once and goes straight to Running or Failed. A position configured later
    // shows only after another Start, whereas LocationEnabled asks every time. A failed Start
    // leaves last_ as it was.
    void Start() override {
        auto position = configured_ ? configured_() : std::nullopt;
        if (position) {
            last_ = *position;
            status_ = PositionStatus::Running;
        } else {
            status_ = PositionStatus::Failed;
        }
    }
    void Stop() override { status_ = PositionStatus::Stopped; }
    PositionStatus Status() const override { return status_; }
    Position LastPosition() const override { return last_; }

private:
    std::function<std::optional<Position>()> configured_;
    bool granted_;
    PositionStatus status_ = PositionStatus::Stopped;
    Position last_;
};

} // namespace

std::optional<Position> ParsePosition(const std::string& text) {
    const auto comma = text.find(',');
    // A second comma is refused, so "41,4,2,17", written with decimal commas, is not taken for 41
    // and 4.
    if (comma == std::string::npos || text.find(',', comma + 1) != std::string::npos)
        return std::nullopt;
    Position p;
    if (!ReadNumber(text.substr(0, comma), p.latitude) ||
        !ReadNumber(text.substr(comma + 1), p.longitude))
        return std::nullopt;
    if (std::fabs(p.latitude) > 90 || std::fabs(p.longitude) > 180)
        return std::nullopt;
    return p;
}

void SetCommandLinePosition(std::optional<Position> position) {
    std::lock_guard lock(commandLineMutex);
    CommandLine() = position;
}

std::optional<Position> CommandLinePosition() {
    std::lock_guard lock(commandLineMutex);
    return CommandLine();
}

const char* ToString(PositionStatus status) {
    switch (status) {
    case PositionStatus::Stopped:
        return "Stopped";
    case PositionStatus::Initializing:
        return "Initializing";
    case PositionStatus::Running:
        return "Running";
    case PositionStatus::Failed:
        return "Failed";
    }
    return "Stopped";
}

std::unique_ptr<PositionService> CreatePositionService(
    std::function<std::optional<Position>()> configured, bool granted) {
    return std::make_unique<DesktopPositions>(std::move(configured), granted);
}

} // namespace weekwise::engine::device
