#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace weekwise::engine::render {

// A picture decoded into pixels: ARGB8888 with straight alpha, rows top first, no padding.
struct DecodedPicture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> argb;
    std::string error; // why nothing came out, when nothing did

    bool Ok() const { return width > 0 && height > 0 && error.empty(); }
    // The pixels as an uncompressed 32-bit bitmap file with its alpha, which any painter's
    // DrawEncodedImage takes: unpacking it on the frame is a copy, not a decode.
    std::string Bitmap() const;
};

// The largest picture a source may claim to be: a small download can unpack to gigabytes.
inline constexpr std::int64_t MaxSourcePixels = 4096LL * 4096LL;

// Decodes PNG, JPEG or SVG bytes into pixels that fit `maxWidth` x `maxHeight` with their
// aspect kept: an SVG is drawn at the fitted size, a larger bitmap is scaled down, a smaller
// one kept. Other formats, cut-short files and sources over MaxSourcePixels are refused.
// Safe on any thread.
DecodedPicture DecodePicture(std::string_view bytes, int maxWidth, int maxHeight);

// One worker thread that decodes pictures in the order asked, so the frame never waits for a
// decode. The main thread polls each job with `Ready()`; the result is complete once it is true.
// Fixed-step frames (headless, tests) take no real time, so how many of them a decode needs
// would depend on the machine: there a job's answer is due at the first frame after the one it
// was asked in, and a poll from then on waits for it, so every run of the same inputs is the
// same run. A job dropped when the decoder goes ends with an error, so no wait is left hanging.
class PictureDecoder {
public:
    struct Job {
        std::atomic<bool> done{false};
        DecodedPicture result;
        std::int64_t askedFrame = -1; // the fixed-step frame it was asked in; -1 on the real clock
        bool Ready() const;
    };

    PictureDecoder();
    ~PictureDecoder(); // drops what is still queued and joins the worker
    PictureDecoder(const PictureDecoder&) = delete;
    PictureDecoder& operator=(const PictureDecoder&) = delete;

    std::shared_ptr<const Job> Decode(std::string bytes, int maxWidth, int maxHeight);
    // Jobs queued or being decoded.
    std::size_t Pending() const;

private:
    struct Task {
        std::shared_ptr<Job> job;
        std::string bytes;
        int maxWidth, maxHeight;
    };
    void Run();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Task> queue_;
    bool stopping_ = false;
    std::size_t working_ = 0;
    std::thread worker_;
};

} // namespace weekwise::engine::render
