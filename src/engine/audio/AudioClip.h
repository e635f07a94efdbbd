#pragma once

#include <memory>
#include <string>

namespace weekwise::engine::audio {

// A decoded sound, shared by every source that plays it. The backend that loaded it owns the
// meaning of Native(); a clip must not outlive that backend.
class AudioClip {
public:
    AudioClip(std::string name, double seconds, std::shared_ptr<void> native = {})
        : name_(std::move(name)), seconds_(seconds), native_(std::move(native)) {}

    // The resource path it was loaded from ("Songs/HomeSong").
    const std::string& Name() const { return name_; }
    // Length of one pass, in seconds.
    double Length() const { return seconds_; }
    void* Native() const { return native_.get(); }

private:
    std::string name_;
    double seconds_;
    std::shared_ptr<void> native_;
};

} // namespace weekwise::engine::audio
