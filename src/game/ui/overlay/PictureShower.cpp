/*
 * Decodes badge and sponsor pictures away from the frame and puts the result on a texture. Show
 * works out the size in pixels, hands the bytes to the shared worker's decoder and registers the
 * shower; the worker's Update then polls the registered showers until their jobs are over. Poll
 * places the finished picture and calls the callback. The worker keeps plain pointers, so a shower
 * has to unregister when it is destroyed.
 */
#include "game/ui/overlay/PictureShower.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Texture.h"
#include "engine/ui/UiSystem.h"
#include "game/platform/BadgeController.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace weekwise::overlay {

namespace {

// Target pixels a canvas unit: the window may be smaller or larger than the canvas.
float PixelScale(const engine::Engine& engine) {
    auto* ui = engine::ui::UiSystem::Of(engine);
    auto* renderer = ui ? ui->GetRenderer() : nullptr;
    if (!renderer)
        return 1;
    const auto px = renderer->PixelSize();
    // The smaller ratio counts: 2 across and 1.5 down give 1.5. The result is capped at 4, and a
    // target without size falls back to 1.
    const float scale = std::min(px.x / engine::ui::CanvasSize.x, px.y / engine::ui::CanvasSize.y);
    return scale > 0 ? std::min(scale, 4.0f) : 1.0f;
}

} // namespace

PictureWorker& PictureWorker::Ensure() {
    auto& engine = engine::Engine::Current();
    // An instance whose object is already destroyed is not reused; a new one is made instead.
    if (auto* existing = engine.Instance<PictureWorker>(); existing && !existing->gameObject().IsDestroyed())
        return *existing;
    auto& object = engine.CreateObject("PictureWorker");
    object.DontDestroyOnLoad();
    return object.AddComponent<PictureWorker>();
}

void PictureWorker::Awake() {
    ClaimInstance<PictureWorker>(true);
}

void PictureWorker::Watch(PictureShower* shower) {
    // A shower asked twice before its first picture is ready must still be polled once a frame.
    if (std::find(waiting_.begin(), waiting_.end(), shower) == waiting_.end())
        waiting_.push_back(shower);
}

void PictureWorker::Unwatch(PictureShower* shower) {
    waiting_.erase(std::remove(waiting_.begin(), waiting_.end(), shower), waiting_.end());
}

void PictureWorker::Update() {
    // A shower's callback may start or end other showers: poll a copy.
    const auto waiting = waiting_;
    for (auto* shower : waiting)
        if (std::find(waiting_.begin(), waiting_.end(), shower) != waiting_.end() && shower->Poll())
            Unwatch(shower);
}

void PictureShower::Awake() {
    texture_ = gameObject().GetComponent<engine::ui::Texture>();
    if (texture_)
        box_ = texture_->Size();
}

void PictureShower::OnDestroy() {
    // Asks for the existing worker instead of using Ensure, which would create one during
    // teardown.
    if (auto* worker = engine().Instance<PictureWorker>())
        worker->Unwatch(this);
}

void PictureShower::Show(std::shared_ptr<const platform::BadgePicture> picture,
                         std::function<void(bool)> done) {
    // Drops a job still running along with its callback, so a picture that has been replaced
    // neither appears nor reports.
    Clear();
    if (!texture_ || !picture || picture->bytes.empty()) {
        if (done)
            done(false);
        return;
    }
    done_ = std::move(done);
    scale_ = PixelScale(engine());
    // A box of 100 by 50 units at scale 1.5 asks for 150 by 75 pixels. The lower bound of 1 keeps
    // a tiny or empty box from asking for none.
    const int w = std::max(1, static_cast<int>(std::lround(box_.x * scale_)));
    const int h = std::max(1, static_cast<int>(std::lround(box_.y * scale_)));
    source_ = picture->source;
    auto& worker = PictureWorker::Ensure();
    job_ = worker.Decoder().Decode(picture->bytes, w, h);
    jobFrame_ = engine().time().FrameCount();
    worker.Watch(this);
}

void PictureShower::Clear() {
    job_.reset();
    done_ = nullptr;
    source_.clear();
    shown_.clear();
    if (texture_) {
        texture_->Clear();
        texture_->SetSize(box_);
    }
}

bool PictureShower::Poll() {
    if (!job_)
        return true;
    if (!job_->done.load(std::memory_order_acquire)) {
        // In fixed-step time a later frame waits for the decode: a headless run shows the
        // picture at the same frame however fast the frames run and however loaded the machine.
        const auto& time = engine().time();
        if (!time.IsFixedStep() || time.FrameCount() <= jobFrame_)
            return false;
        while (!job_->done.load(std::memory_order_acquire))
            std::this_thread::yield();
    }
    // Job and callback are moved out first, so Pending() is already false when the callback runs.
    const auto job = std::move(job_);
    job_.reset();
    auto done = std::move(done_);
    done_ = nullptr;
    const auto& picture = job->result;
    if (!picture.Ok()) {
        engine::Log::Warning("Cannot show the picture: " + picture.error);
        if (done)
            done(false);
        return true;
    }
    // Goes back to canvas units with the scale in force when the job was asked: 150 pixels at 1.5
    // are 100 units, even if the window has been resized since.
    const engine::ui::Vec2 size{static_cast<float>(picture.width) / scale_,
                                static_cast<float>(picture.height) / scale_};
    // The key names this raster: the same address decoded for another box is another entry.
    texture_->SetImage(source_ + "#" + std::to_string(picture.width) + "x" +
                           std::to_string(picture.height),
                       picture.Bitmap());
    texture_->SetSize(size);
    shown_ = source_;
    if (done)
        done(true);
    return true;
}

PictureShower& ShowerOf(engine::ui::Texture& texture) {
    if (auto* shower = texture.gameObject().GetComponent<PictureShower>())
        return *shower;
    return texture.gameObject().AddComponent<PictureShower>();
}

} // namespace weekwise::overlay
