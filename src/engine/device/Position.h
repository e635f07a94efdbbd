#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace weekwise::engine::device {

struct Position {
    double latitude = 0, longitude = 0;
};

// "LAT,LON" in decimal degrees (blanks around either allowed), within the globe's ranges.
std::optional<Position> ParsePosition(const std::string& text);

// The position given on the command line (--location LAT,LON), for the desktop backend.
void SetCommandLinePosition(std::optional<Position> position);
std::optional<Position> CommandLinePosition();

enum class PositionStatus { Stopped, Initializing, Running, Failed };
const char* ToString(PositionStatus status);

// The device's location service and its permission.
class PositionService {
public:
    virtual ~PositionService() = default;
    virtual bool PermissionGranted() const = 0;
    // Asks the system for the permission; the answer comes later on the main thread (or at
    // once where there is nothing to ask).
    virtual void RequestPermission(std::function<void(bool granted)> answer) = 0;
    // Whether the user has the device's location switched on.
    virtual bool LocationEnabled() const = 0;
    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual PositionStatus Status() const = 0;
    virtual Position LastPosition() const = 0;
};

// The desktop has no position sensor and no permission prompt of its own: the position is the
// one `configured` gives when asked (the settings, else the command line), the location is
// "off" while it gives none, and the permission is what the player answered in the game's own
// window (`granted` at start; a request grants it, since that window was the prompt).
std::unique_ptr<PositionService> CreatePositionService(
    std::function<std::optional<Position>()> configured, bool granted);

} // namespace weekwise::engine::device
