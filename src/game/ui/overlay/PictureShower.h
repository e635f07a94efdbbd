#pragma once

#include "engine/core/Component.h"
#include "engine/render/PictureDecoder.h"
#include "engine/ui/Widget.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace weekwise::engine::ui {
class Texture;
}
namespace weekwise::platform {
struct BadgePicture;
}

namespace weekwise::overlay {

// The one picture decoder of the run, on an object that survives scene loads; its worker
// stops with the engine.
class PictureShower;
class PictureWorker final : public engine::Component {
public:
    static PictureWorker& Ensure();
    engine::render::PictureDecoder& Decoder() { return decoder_; }
    // Showers waiting for a picture are polled here each frame, so a picture for a hidden
    // window is ready when the window shows.
    void Watch(PictureShower* shower);
    void Unwatch(PictureShower* shower);

protected:
    void Awake() override;
    void Update() override;

private:
    engine::render::PictureDecoder decoder_;
    std::vector<PictureShower*> waiting_;
};

// Shows a downloaded picture (sponsors', badges') on the texture of its object, decoded on the
// picture worker: the frame only takes the finished pixels. The picture fits the texture's
// box as it was first laid out, whole and centred; until it is decoded, and when it cannot
// be, the texture shows nothing.
class PictureShower final : public engine::Component {
public:
    // `done` hears whether the picture is shown now (false: none, or it could not be decoded).
    void Show(std::shared_ptr<const platform::BadgePicture> picture,
              std::function<void(bool shown)> done = {});
    void Clear();
    bool Pending() const { return job_ != nullptr; }
    // What is shown: the picture's source, or empty.
    const std::string& Shown() const { return shown_; }

    // Takes the finished picture, if it is; true once the job is over.
    bool Poll();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::ui::Texture* texture_ = nullptr;
    std::function<void(bool)> done_;
    engine::ui::Vec2 box_;
    float scale_ = 1; // target pixels a canvas unit when the job was asked
    std::shared_ptr<const engine::render::PictureDecoder::Job> job_;
    std::string source_, shown_;
};

// The shower on `texture`'s object (made on first use).
PictureShower& ShowerOf(engine::ui::Texture& texture);

} // namespace weekwise::overlay
