/*
 * Turns encoded picture bytes into ARGB pixels, directly or on a worker thread, and can write
 * those pixels out again as a bitmap file. DecodePicture picks the format from the bytes, checks
 * the header, lets SDL_image unpack the picture, then converts, shrinks and copies it. Decode
 * queues the same work and returns a shared job, whose result the worker fills before it sets the
 * done flag that Ready reads. One mutex guards the queue, the stop flag and the working count; a
 * job's result is guarded only by its flag, so read it after Ready returns true.
 */
#include "engine/render/PictureDecoder.h"

#include "engine/core/Engine.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace weekwise::engine::render {

namespace {

enum class Format { Unknown, Png, Jpeg, Svg };

// Does no bounds check: the caller must know that `at + bytes` lies within the view. The bytes 01
// 02 give 0x0102, which is 258.
std::uint32_t BigEndian(std::string_view b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    return v;
}

Format FormatOf(std::string_view b) {
    // 24 bytes cover the signature (8), the chunk length (4), "IHDR" (4), the width and the height
    // (4 each), so ClaimedSize can read a PNG's fields without checking the length again.
    if (b.size() >= 24 && b.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8))
        return Format::Png;
    if (b.size() >= 4 && static_cast<unsigned char>(b[0]) == 0xFF &&
        static_cast<unsigned char>(b[1]) == 0xD8)
        return Format::Jpeg;
    const auto head = b.substr(0, 1024);
    if (head.find("<svg") != std::string_view::npos)
        return Format::Svg;
    return Format::Unknown;
}

// The size a PNG or JPEG says it is, read from its header before anything is unpacked.
bool ClaimedSize(std::string_view b, Format format, std::int64_t& w, std::int64_t& h) {
    if (format == Format::Png) {
        if (b.substr(12, 4) != "IHDR")
            return false;
        w = BigEndian(b, 16, 4);
        h = BigEndian(b, 20, 4);
        return true;
    }
    // JPEG: walk the segments to the first frame header.
    std::size_t at = 2;
    while (at + 4 <= b.size()) {
        if (static_cast<unsigned char>(b[at]) != 0xFF)
            return false;
        const unsigned marker = static_cast<unsigned char>(b[at + 1]);
        // A marker may be preceded by extra 0xFF fill bytes, so move on one byte and look again.
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        const std::size_t length = BigEndian(b, at + 2, 2);
        // C0 to CF are frame headers except C4 (Huffman tables), C8 (reserved) and CC (arithmetic
        // coding conditioning), whose contents would be misread as a size.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                           marker != 0xCC;
        if (frame) {
            // The marker and length take 4 bytes, the precision 1, the height 2 and the width 2;
            // the height comes first.
            if (at + 9 > b.size())
                return false;
            h = BigEndian(b, at + 5, 2);
            w = BigEndian(b, at + 7, 2);
            return true;
        }
        if (length < 2)
            return false;
        // The length counts its own two bytes but not the marker's two: a segment at 2 with length
        // 16 puts the next marker at 20.
        at += 2 + length;
    }
    return false;
}

struct Surface {
    SDL_Surface* s = nullptr;
    explicit Surface(SDL_Surface* surface = nullptr) : s(surface) {}
    ~Surface() {
        if (s)
            SDL_FreeSurface(s);
    }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
};

// Fits w x h inside the box, aspect kept, never larger than it was.
void Fit(int w, int h, int maxW, int maxH, int& outW, int& outH) {
    // 4000 x 3000 in an 800 x 800 box scales by min(1, 0.2, 0.267) = 0.2, giving 800 x 600. The
    // floor of 1 below keeps a very thin picture from rounding to nothing: 2000 x 1 in 100 x 100
    // becomes 100 x 1.
    const double scale = std::min({1.0, static_cast<double>(maxW) / w, static_cast<double>(maxH) / h});
    outW = std::max(1, static_cast<int>(std::lround(w * scale)));
    outH = std::max(1, static_cast<int>(std::lround(h * scale)));
}

DecodedPicture Failed(std::string why) {
    DecodedPicture p;
    p.error = std::move(why);
    return p;
}

// Writes the lowest byte first, as bitmap files need, whatever the machine's own byte order: 108
// becomes 6C 00 00 00.
void Put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xff);
}

} // namespace

DecodedPicture DecodePicture(std::string_view bytes, int maxWidth, int maxHeight) {
    if (maxWidth <= 0 || maxHeight <= 0)
        return Failed("no room to draw it in");
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX))
        return Failed("no picture");
    const Format format = FormatOf(bytes);
    if (format == Format::Unknown)
        return Failed("not a PNG, JPEG or SVG picture");
    // The stream reads straight from `bytes` without copying, so the view must stay valid until
    // the picture is loaded.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw)
        return Failed(SDL_GetError());
    Surface loaded;
    if (format == Format::Svg) {
        // nanosvg draws what it could parse of a truncated file; without its end the file is
        // broken rather than half a picture.
        if (bytes.find("</svg>") == std::string_view::npos) {
            SDL_RWclose(rw);
            return Failed("the SVG is cut short");
        }
        loaded.s = IMG_LoadSizedSVG_RW(rw, maxWidth, maxHeight);
        // The SVG loader leaves the stream open, so it is closed here; the loader in the other
        // branch is passed 1 and closes it itself, even on failure.
        SDL_RWclose(rw);
    } else {
        std::int64_t w = 0, h = 0;
        if (!ClaimedSize(bytes, format, w, h) || w <= 0 || h <= 0) {
            SDL_RWclose(rw);
            return Failed("the picture's header is unreadable");
        }
        if (w * h > MaxSourcePixels) {
            SDL_RWclose(rw);
            return Failed("the picture claims " + std::to_string(w) + " x " + std::to_string(h) +
                          " pixels, more than allowed");
        }
        loaded.s = IMG_LoadTyped_RW(rw, 1, format == Format::Png ? "PNG" : "JPG");
    }
    if (!loaded.s || loaded.s->w <= 0 || loaded.s->h <= 0)
        return Failed(std::string("cannot decode it: ") + IMG_GetError());
    // One common 32-bit format serves both the stretch, which needs source and target alike, and
    // the plain row copy at the end.
    Surface argb(SDL_ConvertSurfaceFormat(loaded.s, SDL_PIXELFORMAT_ARGB8888, 0));
    if (!argb.s)
        return Failed(SDL_GetError());
    int w = argb.s->w, h = argb.s->h;
    Fit(argb.s->w, argb.s->h, maxWidth, maxHeight, w, h);
    SDL_Surface* source = argb.s;
    Surface scaled;
    if (w != argb.s->w || h != argb.s->h) {
        scaled.s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!scaled.s || SDL_SoftStretchLinear(argb.s, nullptr, scaled.s, nullptr) != 0)
            return Failed(SDL_GetError());
        source = scaled.s;
    }
    DecodedPicture out;
    out.width = w;
    out.height = h;
    out.argb.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    SDL_LockSurface(source);
    // Copied row by row because a surface's pitch may be wider than `w * 4` bytes, while the
    // result has no padding.
    for (int y = 0; y < h; ++y)
        std::memcpy(out.argb.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w),
                    static_cast<const char*>(source->pixels) + static_cast<std::ptrdiff_t>(y) * source->pitch,
                    static_cast<std::size_t>(w) * 4);
    SDL_UnlockSurface(source);
    return out;
}

std::string DecodedPicture::Bitmap() const {
    if (!Ok())
        return {};
    // 14 bytes of file header and 108 of V4 header put the pixels at offset 122; a 2 x 2 picture
    // makes a file of 122 + 16 = 138 bytes.
    const std::uint32_t header = 14 + 108;
    const std::uint32_t size = static_cast<std::uint32_t>(argb.size() * 4);
    std::string out;
    out.reserve(header + size);
    out += "BM";
    Put32(out, header + size);
    Put32(out, 0);
    Put32(out, header);
    // BITMAPV4HEADER: 32 bits a pixel in bit fields, alpha included, rows top first.
    Put32(out, 108);
    Put32(out, static_cast<std::uint32_t>(width));
    // A negative height marks the rows as top first, so the pixels go out in the order they are
    // held.
    Put32(out, static_cast<std::uint32_t>(-height));
    // Two 16-bit fields, low byte first: 1 plane, then 32 bits a pixel (a space is 32).
    out += '\x01';
    out += '\0';
    out += ' ';
    out += '\0';
    Put32(out, 3); // BI_BITFIELDS
    Put32(out, size);
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    // The red, green, blue and alpha masks match the ARGB words that Put32 writes below.
    Put32(out, 0x00FF0000);
    Put32(out, 0x0000FF00);
    Put32(out, 0x000000FF);
    Put32(out, 0xFF000000);
    Put32(out, 0x73524742); // sRGB
    // Colour endpoints (36) and gamma (12), left at zero; they bring the V4 header to its full 108
    // bytes.
    out.append(36 + 12, '\0');
    for (std::uint32_t px : argb)
        Put32(out, px);
    return out;
}

PictureDecoder::PictureDecoder() {
    // The image library may load its codecs on first use; that happens here, on the thread
    // that makes the decoder, not on the worker while the painter decodes too.
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    worker_ = std::thread([this] { Run(); });
}

namespace {

// The current frame number under a fixed step, or -1 with no engine or on the real clock, which
// Ready takes as "never wait".
std::int64_t FixedStepFrame() {
    const Engine* engine = Engine::CurrentOrNull();
    return engine && engine->time().IsFixedStep() ? engine->time().FrameCount() : -1;
}

// The result must be complete before this call: the release store publishes it to whoever sees
// `done` through the acquire load in Ready.
void Finish(PictureDecoder::Job& job) {
    job.done.store(true, std::memory_order_release);
    job.done.notify_all();
}

} // namespace

bool PictureDecoder::Job::Ready() const {
    // A job asked for in frame 7 is waited for by a poll in frame 8 or later; a poll still in
    // frame 7 only reports the flag.
    if (!done.load(std::memory_order_acquire) && askedFrame >= 0 && FixedStepFrame() > askedFrame)
        done.wait(false, std::memory_order_acquire);
    return done.load(std::memory_order_acquire);
}

PictureDecoder::~PictureDecoder() {
    std::deque<Task> dropped;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // Emptied under the same lock that sets the flag, so the worker can take none of these. A
        // picture already being decoded is finished first, and the join waits for it.
        dropped.swap(queue_);
    }
    wake_.notify_all();
    worker_.join();
    for (Task& task : dropped) {
        task.job->result.error = "the decoder was closed before this picture";
        Finish(*task.job);
    }
}

std::shared_ptr<const PictureDecoder::Job> PictureDecoder::Decode(std::string bytes, int maxWidth,
                                                                  int maxHeight) {
    auto job = std::make_shared<Job>();
    job->askedFrame = FixedStepFrame();
    {
        std::lock_guard lock(mutex_);
        // The task owns the bytes, so the worker's view of them outlives the caller's buffer.
        queue_.push_back({job, std::move(bytes), maxWidth, maxHeight});
    }
    wake_.notify_one();
    return job;
}

std::size_t PictureDecoder::Pending() const {
    std::lock_guard lock(mutex_);
    // Run takes a task off the queue and raises the count under one lock, so a job is never missed
    // between the two.
    return queue_.size() + working_;
}

void PictureDecoder::Run() {
    for (;;) {
        Task task;
        {
            std::unique_lock lock(mutex_);
            // The condition is tested before sleeping, so a job queued while the worker was busy
            // is not missed, and a spurious wake-up goes back to sleep.
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_)
                return;
            task = std::move(queue_.front());
            queue_.pop_front();
            ++working_;
        }
        // Decoded without the lock, so Decode and Pending do not wait for a slow picture.
        task.job->result = DecodePicture(task.bytes, task.maxWidth, task.maxHeight);
        // Comes before the count drops, so Pending may still include a job that is already Ready.
        Finish(*task.job);
        std::lock_guard lock(mutex_);
        --working_;
    }
}

} // namespace weekwise::engine::render
