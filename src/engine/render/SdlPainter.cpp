// The SDL2 painter: one implementation for the window (accelerated, or software with
// framebuffer acceleration off) and for the offscreen picture (a software renderer on a
// surface, which needs no display at all). It draws and knows nothing of events.

#include "engine/core/Log.h"
#include "engine/render/Fonts.h"
#include "engine/render/SdlPainter.h"
#include "engine/storage/Files.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace weekwise::engine::render {

namespace {

constexpr float CanvasW = ui::CanvasSize.x;
constexpr float CanvasH = ui::CanvasSize.y;
// Rasters not drawn for this many frames are dropped (checked every TrimEvery frames).
constexpr std::uint64_t KeepFrames = 600;
constexpr std::uint64_t TrimEvery = 120;

struct Raster {
    int kw = 0, kh = 0; // the size asked for (text: kw is the pixel size)
    SDL_Texture* texture = nullptr; // software: made from `pixels` when SDL first draws it
    int tw = 0, th = 0; // the texture's own size
    std::uint64_t used = 0;
    bool opaque = false; // every pixel fully covered: drawn without blending when untinted
    SDL_Surface* pixels = nullptr; // software only: the pixels the painter blends from itself
    // Translucent only in its outermost `solidInset` pixels (0: opaque, -1: not so): a
    // picture drawn a little larger than the screen, whose edges are partly covered, shows
    // only solid pixels.
    int solidInset = -1;
};

// Rasters of one source at the pixel sizes it is drawn at. A size is rasterised when it was
// also asked for in the previous frame, or when there is no raster at all; a size that
// changes every frame (a tween) borrows the nearest raster, scaled, until it stands still.
struct RasterSet {
    std::vector<Raster> rasters;
    std::vector<std::pair<int, int>> askedPrev, askedNow;
    std::uint64_t askedFrame = 0;

    void Ask(int w, int h, std::uint64_t frame) {
        if (askedFrame != frame) {
            askedPrev = askedFrame + 1 == frame ? std::move(askedNow) : decltype(askedNow){};
            askedNow.clear();
            askedFrame = frame;
        }
        askedNow.emplace_back(w, h);
    }
    bool Stable(int w, int h) const {
        return std::find(askedPrev.begin(), askedPrev.end(), std::make_pair(w, h)) !=
               askedPrev.end();
    }
    Raster* Exact(int w, int h) {
        for (auto& r : rasters)
            if (r.kw == w && r.kh == h)
                return &r;
        return nullptr;
    }
    Raster* Nearest(int w, int h) {
        Raster* best = nullptr;
        long bestScore = 0;
        for (auto& r : rasters) {
            const long score = std::labs(r.kw - w) + std::labs(r.kh - h);
            if (!best || score < bestScore) {
                best = &r;
                bestScore = score;
            }
        }
        return best;
    }
    void Release() {
        for (auto& r : rasters) {
            if (r.texture)
                SDL_DestroyTexture(r.texture);
            SDL_FreeSurface(r.pixels);
        }
        rasters.clear();
    }
    void Trim(std::uint64_t frame) {
        std::erase_if(rasters, [&](const Raster& r) {
            if (r.used + KeepFrames >= frame)
                return false;
            if (r.texture)
                SDL_DestroyTexture(r.texture);
            SDL_FreeSurface(r.pixels);
            return true;
        });
    }
};

// An SVG drawn at one size, with what the painter wants to know of its pixels.
struct Rastered {
    SDL_Surface* surface = nullptr;
    bool opaque = false;
    int solidInset = -1;
    bool kept = false; // `surface` is ARGB8888, for software to blend from
};

// Rasterises a window's SVGs on a thread of its own, so a new screen is shown at once and
// its large pictures come a frame or two later (a full-window background takes tens of
// milliseconds). Offscreen painters never use it: a headless frame draws what it asked for.
class RasterWorker {
public:
    struct Job {
        std::string svg;
        int w = 0, h = 0;
        bool keep = false;
        std::atomic<bool> done{false};
        Rastered result;
        ~Job() {
            if (result.surface)
                SDL_FreeSurface(result.surface);
        }
    };

    ~RasterWorker() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable())
            thread_.join();
    }

    template <typename Make>
    std::shared_ptr<Job> Start(std::string svg, int w, int h, bool keep, Make make) {
        auto job = std::make_shared<Job>();
        job->svg = std::move(svg);
        job->w = w;
        job->h = h;
        job->keep = keep;
        {
            std::lock_guard lock(mutex_);
            if (!thread_.joinable())
                thread_ = std::thread([this, make] { Run(make); });
            queue_.push_back(job);
        }
        wake_.notify_one();
        return job;
    }

    // Blocks until the job is done (a screenshot must show every picture).
    void Wait(const Job& job) {
        std::unique_lock lock(mutex_);
        finished_.wait(lock, [&] { return job.done.load(); });
    }

private:
    template <typename Make>
    void Run(Make make) {
        for (;;) {
            std::shared_ptr<Job> job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
                if (stopping_)
                    return;
                job = std::move(queue_.front());
                queue_.pop_front();
            }
            job->result = make(job->svg, job->w, job->h, job->keep);
            {
                std::lock_guard lock(mutex_);
                job->done = true;
            }
            finished_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, finished_;
    std::deque<std::shared_ptr<Job>> queue_;
    bool stopping_ = false;
    std::thread thread_;
};

struct Picture {
    enum class Kind { Svg, Bitmap, Broken };
    Kind kind = Kind::Broken;
    std::string svg;               // the file's text, rasterised per size
    SDL_Texture* bitmap = nullptr; // PNG: one texture at its own size, drawn scaled
    RasterSet sized;
    std::vector<std::shared_ptr<RasterWorker::Job>> rastering; // window only: sizes under way
    int naturalW = 0, naturalH = 0; // its own size in picture units (found when first sliced)
};

// Source over of ARGB8888 pixels in 8-bit integer steps: every channel c = round((s * a +
// d * (255 - a)) / 255), alpha a + round(da * (255 - a) / 255), where a is the source's alpha
// times `fade`. A tint first multiplies the source's colour channels: s = round(s * t / 255).
// `Step` 0 reads one source pixel for the whole span (a fill). The vector and the scalar paths
// give the same pixels; four source pixels that are all clear leave the row as it is, and
// four all opaque (no fade, no tint) are stored as they are, which is what the sum gives
// for them exactly (x * 255 / 255 and x * 0 / 255 need no rounding).
constexpr Uint32 Div255Lanes(Uint32 v) { // two 16-bit lanes at once, rounded to nearest
    v += 0x00800080;
    return ((v + ((v >> 8) & 0x00ff00ff)) >> 8) & 0x00ff00ff;
}

constexpr Uint32 White = 0x00ffffff;

Uint32 TintPixel(Uint32 s, Uint32 tint) {
    const auto ch = [&](int shift) {
        return (((s >> shift) & 0xff) * ((tint >> shift) & 0xff) + 127) / 255 << shift;
    };
    return (s & 0xff000000) | ch(16) | ch(8) | ch(0);
}

Uint32 BlendPixel(Uint32 s, Uint32 d, Uint32 fade) {
    Uint32 a = s >> 24;
    if (fade != 255)
        a = (a * fade + 127) / 255;
    const Uint32 na = 255 - a;
    const Uint32 rb = Div255Lanes((s & 0x00ff00ff) * a + (d & 0x00ff00ff) * na);
    const Uint32 ag = Div255Lanes(((d >> 8) & 0x00ff00ff) * na + ((a * 255) << 16 | ((s >> 8) & 0xff) * a));
    return (ag << 8) | rb;
}

template <int Step, bool Tinted = false>
void BlendSpan(Uint32* __restrict row, const Uint32* __restrict in, int n, Uint32 fade,
               Uint32 tint = White) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255),
                  round = _mm_set1_epi16(128), f = _mm_set1_epi16(static_cast<short>(fade)),
                  alphaLanes = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0),
                  alphaMask = _mm_set1_epi32(static_cast<int>(0xff000000u));
    const auto lane = [&](int shift) { return static_cast<short>((tint >> shift) & 0xff); };
    const __m128i t16 = _mm_set_epi16(255, lane(16), lane(8), lane(0), 255, lane(16), lane(8),
                                      lane(0));
    const bool plain = fade == 255 && !Tinted;
    const auto div255 = [round](__m128i v) {
        v = _mm_add_epi16(v, round);
        return _mm_srli_epi16(_mm_add_epi16(v, _mm_srli_epi16(v, 8)), 8);
    };
    const auto half = [&](__m128i s16, __m128i d16) {
        if constexpr (Tinted)
            s16 = div255(_mm_mullo_epi16(s16, t16));
        __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xff), 0xff);
        if (fade != 255)
            a = div255(_mm_mullo_epi16(a, f));
        s16 = _mm_or_si128(s16, alphaLanes); // the alpha lane sums to a + da * na / 255
        return div255(_mm_add_epi16(_mm_mullo_epi16(s16, a),
                                    _mm_mullo_epi16(d16, _mm_sub_epi16(full, a))));
    };
    for (; x + 4 <= n; x += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x * Step));
        if constexpr (Step == 1) {
            const __m128i alpha = _mm_and_si128(s, alphaMask);
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xffff)
                continue;
            if (plain && _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaMask)) == 0xffff) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), s);
                continue;
            }
        }
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
        const __m128i lo = half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        const __m128i hi = half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; x < n; ++x)
        row[x] = BlendPixel(Tinted ? TintPixel(in[x * Step], tint) : in[x * Step], row[x], fade);
}

// SDL_memset4 compiles to a store of four bytes at a time here.
void FillSpan(Uint32* row, Uint32 value, int n) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i v = _mm_set1_epi32(static_cast<int>(value));
    for (; x + 4 <= n; x += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), v);
#endif
    for (; x < n; ++x)
        row[x] = value;
}

SDL_Color ToSdl(Color c) {
    auto byte = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

bool LooksLikeSvg(std::string_view bytes) {
    return bytes.substr(0, 1024).find("<svg") != std::string_view::npos;
}

class SdlPainter final : public Renderer {
public:
    SdlPainter(SDL_Window* window, SDL_Renderer* renderer, SDL_Surface* surface,
                std::filesystem::path assetRoot, std::string font)
        : window_(window), renderer_(renderer), surface_(surface), assetRoot_(std::move(assetRoot)),
          fonts_(std::move(font)) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_RendererInfo info{};
        software_ =
            SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
        Fit();
    }

    ~SdlPainter() override {
        for (auto& [name, p] : pictures_) {
            p.sized.Release();
            if (p.bitmap)
                SDL_DestroyTexture(p.bitmap);
        }
        for (auto& [key, set] : texts_)
            set.Release();
        for (auto& [r, set] : corners_)
            set.Release();
        for (auto& t : targets_)
            SDL_DestroyTexture(t->texture);
        SDL_DestroyRenderer(renderer_);
        if (surface_)
            SDL_FreeSurface(surface_);
    }

    // --- frame ---

    void BeginFrame(Color clear) override {
        if (!layerStack_.empty()) { // a layer left open last frame
            SDL_SetRenderTarget(renderer_, nullptr);
            layerStack_.clear();
        }
        for (auto& t : targets_)
            t->busy = false;
        Fit();
        refresh_ = false;
        clips_.clear();
        transforms_.clear();
        SDL_RenderSetClipRect(renderer_, nullptr);
        clear_ = ToSdl(clear);
        clear_.a = 255;
        // In software the clear waits for the first draw: a full-screen opaque background
        // makes it needless (a 1920 x 1080 clear is 8 MB written for nothing).
        clearPending_ = true;
        if (!fillSurface_)
            ClearNow();
    }

    void EndFrame() override {
        ClearNow();
        SDL_RenderSetClipRect(renderer_, nullptr);
        if (window_) {
            if (!pendingShot_.empty()) {
                WriteWindowShot(pendingShot_);
                pendingShot_.clear();
            }
            SDL_RenderPresent(renderer_);
        }
        ++frame_;
    }

    void Trim() override {
        if (frame_ % TrimEvery != 0)
            return;
        for (auto& [n, p] : pictures_)
            p.sized.Trim(frame_);
        for (auto& [k, set] : texts_)
            set.Trim(frame_);
        std::erase_if(texts_, [](const auto& kv) { return kv.second.rasters.empty(); });
        std::erase_if(targets_, [this](const auto& t) {
            if (t->busy || t->used + KeepFrames >= frame_)
                return false;
            SDL_DestroyTexture(t->texture);
            return true;
        });
    }

    bool WantsRefresh() const override { return refresh_; }

    // --- screenshots and pixels ---

    bool SaveScreenshot(const std::filesystem::path& file) override {
        if (window_) {
            pendingShot_ = file;
            return true;
        }
        return WriteSurface(surface_, file);
    }

    Color ReadPixel(Vec2 p) override {
        if (!surface_)
            return Color::Clear();
        const SDL_FPoint px = ToPixel(p);
        const int x = std::clamp(static_cast<int>(px.x), 0, surface_->w - 1);
        const int y = std::clamp(static_cast<int>(px.y), 0, surface_->h - 1);
        SDL_LockSurface(surface_);
        const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
        const Uint32 value = reinterpret_cast<const Uint32*>(row)[x];
        SDL_UnlockSurface(surface_);
        Uint8 r, g, b, a;
        SDL_GetRGBA(value, surface_->format, &r, &g, &b, &a);
        return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
    }

    Vec2 PixelToCanvas(float x, float y) const override {
        return {(x - offX_) / scale_ - CanvasW / 2, CanvasH / 2 - (y - offY_) / scale_};
    }

    Vec2 PixelSize() const override { return {static_cast<float>(pw_), static_cast<float>(ph_)}; }

    // --- drawing ---

    void FillRect(const Rect& rect, Color color) override {
        if (color.a <= 0)
            return;
        const SDL_Rect r = Snap(ToPixels(Map(rect)));
        if (r.w <= 0 || r.h <= 0)
            return;
        Fill(r, color);
    }

    void FillRoundedRect(const Rect& rect, float radius, Color color) override {
        if (color.a <= 0)
            return;
        const SDL_Rect r = Snap(ToPixels(Map(rect)));
        int rad = static_cast<int>(std::lround(radius * scale_ * TransformScale().x));
        rad = std::min({rad, r.w / 2, r.h / 2});
        if (r.w <= 0 || r.h <= 0)
            return;
        if (rad < 1) {
            Fill(r, color);
            return;
        }
        Raster* circle = Corner(rad);
        // Middle column, then the two side bands between the corners; nothing overlaps.
        const SDL_Rect mid{r.x + rad, r.y, r.w - 2 * rad, r.h};
        const SDL_Rect left{r.x, r.y + rad, rad, r.h - 2 * rad};
        const SDL_Rect right{r.x + r.w - rad, r.y + rad, rad, r.h - 2 * rad};
        for (const SDL_Rect& band : {mid, left, right})
            if (band.w > 0 && band.h > 0)
                Fill(band, color);
        if (!circle)
            return;
        const SDL_Rect src[4] = {
            {0, 0, rad, rad}, {rad, 0, rad, rad}, {0, rad, rad, rad}, {rad, rad, rad, rad}};
        const SDL_Rect dst[4] = {{r.x, r.y, rad, rad},
                                 {r.x + r.w - rad, r.y, rad, rad},
                                 {r.x, r.y + r.h - rad, rad, rad},
                                 {r.x + r.w - rad, r.y + r.h - rad, rad, rad}};
        if (circle->pixels && fillSurface_) {
            for (int i = 0; i < 4; ++i) {
                Cover(dst[i], false);
                BlendRows(circle->pixels, dst[i], ToSdl(color), {src[i].x, src[i].y});
                Touch(dst[i]);
            }
            return;
        }
        SDL_Texture* texture = TextureOf(*circle);
        if (!texture)
            return;
        Tint(texture, color);
        for (int i = 0; i < 4; ++i)
            Copy(texture, &src[i], dst[i]);
    }

    void DrawPicture(std::string_view name, const Rect& rect, Color color) override {
        const std::string key(name);
        auto it = pictures_.find(key);
        if (it == pictures_.end())
            it = pictures_.emplace(key, LoadNamed(key)).first;
        DrawPictureEntry(it->second, rect, color);
    }

    void PreparePicture(std::string_view name, const Rect& rect) override {
        if (!window_)
            return; // an offscreen frame draws what it asks for when it asks
        const std::string key(name);
        auto it = pictures_.find(key);
        if (it == pictures_.end())
            it = pictures_.emplace(key, LoadNamed(key)).first;
        Picture& p = it->second;
        if (p.kind != Picture::Kind::Svg)
            return;
        const SDL_Rect dst = Snap(ToPixels(rect));
        const int w = std::abs(dst.w), h = dst.h;
        if (w <= 0 || h <= 0 || p.sized.Exact(w, h) ||
            std::any_of(p.rastering.begin(), p.rastering.end(),
                        [&](const auto& job) { return job->w == w && job->h == h; }))
            return;
        p.rastering.push_back(
            rasterWorker_.Start(p.svg, w, h, surface_ || software_, MakeRaster));
    }

    void DrawNineSlice(std::string_view name, const Rect& rect, const Insets& corners,
                       Vec2 cornerScale, Color color) override {
        if (color.a <= 0)
            return;
        const std::string key(name);
        auto it = pictures_.find(key);
        if (it == pictures_.end())
            it = pictures_.emplace(key, LoadNamed(key)).first;
        Picture& p = it->second;
        SDL_Rect dst = Snap(ToPixels(Map(rect)));
        if (dst.w <= 0 || dst.h <= 0)
            return;
        if (p.kind == Picture::Kind::Broken || !NaturalSize(p)) {
            DrawPlaceholder(dst, color.a);
            return;
        }
        // Pixels per picture unit: the corners' scale on the canvas, then the canvas's.
        const Vec2 ts = TransformScale();
        const float px = cornerScale.x * scale_ * ts.x, py = cornerScale.y * scale_ * ts.y;
        SDL_Texture* texture = p.bitmap;
        float sx = 1, sy = 1; // texture pixels per picture unit
        if (p.kind == Picture::Kind::Svg) {
            const int rw = std::max(1, static_cast<int>(std::lround(p.naturalW * px)));
            const int rh = std::max(1, static_cast<int>(std::lround(p.naturalH * py)));
            Raster* r = SvgRaster(p, rw, rh);
            texture = r ? TextureOf(*r) : nullptr;
            if (!texture)
                return;
            sx = static_cast<float>(rw) / static_cast<float>(p.naturalW);
            sy = static_cast<float>(rh) / static_cast<float>(p.naturalH);
        }
        // Source cuts in texture pixels, destination cuts in target pixels.
        const int s[4] = {static_cast<int>(std::lround(corners.left * sx)),
                          static_cast<int>(std::lround(corners.right * sx)),
                          static_cast<int>(std::lround(corners.top * sy)),
                          static_cast<int>(std::lround(corners.bottom * sy))};
        float d[4] = {corners.left * px, corners.right * px, corners.top * py,
                      corners.bottom * py};
        const float fitX = d[0] + d[1] > dst.w ? dst.w / (d[0] + d[1]) : 1.f;
        const float fitY = d[2] + d[3] > dst.h ? dst.h / (d[2] + d[3]) : 1.f;
        int di[4];
        for (int i = 0; i < 4; ++i)
            di[i] = static_cast<int>(std::lround(d[i] * (i < 2 ? fitX : fitY)));
        int tw = 0, th = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
        tw = std::min(tw, static_cast<int>(std::lround(p.naturalW * sx)));
        th = std::min(th, static_cast<int>(std::lround(p.naturalH * sy)));
        const int sxs[4] = {0, s[0], tw - s[1], tw};
        const int sys[4] = {0, s[2], th - s[3], th};
        const int dxs[4] = {dst.x, dst.x + di[0], dst.x + dst.w - di[1], dst.x + dst.w};
        const int dys[4] = {dst.y, dst.y + di[2], dst.y + dst.h - di[3], dst.y + dst.h};
        Tint(texture, color);
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col) {
                const SDL_Rect src{sxs[col], sys[row], sxs[col + 1] - sxs[col],
                                   sys[row + 1] - sys[row]};
                const SDL_Rect to{dxs[col], dys[row], dxs[col + 1] - dxs[col],
                                  dys[row + 1] - dys[row]};
                if (src.w > 0 && src.h > 0 && to.w > 0 && to.h > 0)
                    Copy(texture, &src, to);
            }
    }

    void DrawEncodedImage(std::string_view key, std::string_view bytes, const Rect& rect,
                          Color color) override {
        const std::string k = "#image:" + std::string(key);
        auto it = pictures_.find(k);
        if (it == pictures_.end())
            it = pictures_.emplace(k, Decode(std::string(key), bytes)).first;
        DrawPictureEntry(it->second, rect, color);
    }

    void DrawText(const FontSpec& font, float size, std::string_view text, Vec2 topLeft,
                  float scale, Color color) override {
        if (text.empty() || color.a <= 0)
            return;
        const float px = size * scale * scale_ * TransformScale().y;
        const int pxi = static_cast<int>(std::lround(px));
        if (pxi < 1)
            return;
        std::string key = font.family;
        key += font.bold ? "\x1f"
                           "b\x1f"
                         : "\x1f"
                           "r\x1f";
        key += text;
        RasterSet& set = texts_[key];
        set.Ask(pxi, 0, frame_);
        Raster* r = set.Exact(pxi, 0);
        if (!r && (set.rasters.empty() || set.Stable(pxi, 0)))
            r = RasterText(set, font, pxi, text);
        float shrink = 1;
        if (!r) {
            r = set.Nearest(pxi, 0);
            if (!r)
                return;
            refresh_ = true;
            shrink = static_cast<float>(pxi) / static_cast<float>(r->kw);
        }
        r->used = frame_;
        const SDL_FPoint at = ToPixel(MapPoint(topLeft));
        const SDL_Rect dst{static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y)),
                           static_cast<int>(std::lround(r->tw * shrink)),
                           static_cast<int>(std::lround(r->th * shrink))};
        if (shrink == 1 && r->pixels && fillSurface_) { // the painter's own rows, as pictures
            Cover(dst, false);
            BlendRows(r->pixels, dst, ToSdl(color));
            Touch(dst);
            return;
        }
        SDL_Texture* texture = TextureOf(*r);
        if (!texture)
            return;
        Tint(texture, color);
        Copy(texture, nullptr, dst);
    }

    void PushClip(const Rect& rect) override {
        SDL_Rect r = Snap(ToPixels(Map(rect)));
        if (!clips_.empty()) {
            SDL_Rect out{};
            if (!SDL_IntersectRect(&clips_.back(), &r, &out))
                out = {r.x, r.y, 0, 0};
            r = out;
        }
        clips_.push_back(r);
        ApplyClip();
    }

    void PopClip() override {
        if (!clips_.empty())
            clips_.pop_back();
        ApplyClip();
    }

    void PushTransform(Vec2 scale, Vec2 offset) override {
        // Composed with the transform in force: p -> outer(inner(p)).
        const auto [s0, o0] =
            transforms_.empty() ? std::pair{Vec2{1, 1}, Vec2{}} : transforms_.back();
        transforms_.push_back({s0 * scale, o0 + offset * s0});
    }

    void PopTransform() override {
        if (!transforms_.empty())
            transforms_.pop_back();
    }

    TextMetrics& Text() override { return fonts_; }

    // --- layers ---

    void BeginLayer(const Rect& area, bool opaque, const Rect* drawnAt) override {
        const Rect mapped = Map(area);
        const float density = scale_;
        const int w = std::max(1, static_cast<int>(std::lround(std::abs(mapped.Width()) * density)));
        const int h = std::max(1, static_cast<int>(std::lround(std::abs(mapped.Height()) * density)));
        if (opaque && drawnAt && BeginInPlace(area, *drawnAt, w, h))
            return;
        ClearNow(); // the frame's clear lands before the target changes
        LayerTarget* target = TakeTarget(w, h);
        layerStack_.push_back({target, SDL_GetRenderTarget(renderer_), offX_, offY_, scale_,
                               fillSurface_, std::move(clips_), std::move(transforms_), opaque});
        clips_.clear();
        transforms_.clear();
        fillSurface_ = nullptr; // rows go to the layer, not the window's surface
        SDL_RenderFlush(renderer_);
        SDL_SetRenderTarget(renderer_, target ? target->texture : nullptr);
        // The area's own coordinates map onto the layer's pixels.
        scale_ = static_cast<float>(w) / std::max(1e-3f, area.Width());
        offX_ = -(area.xMin + CanvasW / 2) * scale_;
        offY_ = -(CanvasH / 2 - area.yMax) * scale_;
        SDL_RenderSetClipRect(renderer_, nullptr);
        // A new target starts clear even when opaque: at worst it shows the last frame. A
        // used one is transparent outside what its last use drew, so only that is cleared.
        if (target && !target->fresh && !opaque) {
            if (!SDL_RectEmpty(&target->drawn)) {
                SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
                SDL_RenderFillRect(renderer_, &target->drawn);
            }
        } else if (!opaque || target == nullptr || target->fresh) {
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
            SDL_RenderClear(renderer_);
        }
        if (target)
            target->fresh = false;
    }

    void EndLayer(const Rect& dst, Color tint, const Effect* effect) override {
        if (layerStack_.empty())
            return;
        LayerState state = std::move(layerStack_.back());
        layerStack_.pop_back();
        if (state.inPlace) {
            EndInPlace(state, effect);
            return;
        }
        const bool effected = state.target && effect && effect->apply;
        if (effected)
            RunEffect(*state.target, *effect);
        SDL_SetRenderTarget(renderer_, state.previous);
        offX_ = state.offX;
        offY_ = state.offY;
        scale_ = state.scale;
        fillSurface_ = state.fillSurface;
        clips_ = std::move(state.clips);
        transforms_ = std::move(state.transforms);
        ApplyClip();
        if (!state.target) { // it was drawn straight into the target below
            Touch(state.drawn);
            return;
        }
        LayerTarget& target = *state.target;
        target.busy = false;
        // What may be other than transparent now. An effect may have painted anywhere.
        const SDL_Rect whole{0, 0, target.w, target.h};
        if (state.opaque || effected || !SDL_IntersectRect(&state.drawn, &whole, &target.drawn))
            target.drawn = state.opaque || effected ? whole : SDL_Rect{};
        if (tint.a <= 0 || SDL_RectEmpty(&target.drawn))
            return;
        const SDL_Rect to = Snap(ToPixels(Map(dst)));
        Tint(target.texture, tint);
        const bool copy = state.opaque && tint.a >= 1;
        SDL_SetTextureBlendMode(target.texture, copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        // A transparent layer is copied only where something was drawn: blending a whole
        // canvas of empty pixels costs more than a millisecond in software.
        if (SDL_RectEquals(&target.drawn, &whole)) {
            Copy(target.texture, nullptr, to);
            return;
        }
        const SDL_Rect& d = target.drawn;
        const double sx = static_cast<double>(to.w) / target.w;
        const double sy = static_cast<double>(to.h) / target.h;
        const int x0 = to.x + static_cast<int>(std::floor(d.x * sx));
        const int y0 = to.y + static_cast<int>(std::floor(d.y * sy));
        const int x1 = to.x + static_cast<int>(std::ceil((d.x + d.w) * sx));
        const int y1 = to.y + static_cast<int>(std::ceil((d.y + d.h) * sy));
        if (to.w == target.w && to.h == target.h) // one to one: the same pixels exactly
            Copy(target.texture, &d, {to.x + d.x, to.y + d.y, d.w, d.h});
        else
            Copy(target.texture, &d, {x0, y0, x1 - x0, y1 - y0});
    }

private:
    // --- layer targets ---

    struct LayerTarget {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        bool busy = false;
        std::uint64_t used = 0;
        bool fresh = true;
        SDL_Rect drawn{}; // pixels its last use may have left other than transparent
    };
    struct LayerState {
        LayerTarget* target;
        SDL_Texture* previous;
        float offX, offY, scale;
        SDL_Surface* fillSurface;
        std::vector<SDL_Rect> clips;
        std::vector<std::pair<Vec2, Vec2>> transforms;
        bool opaque;
        SDL_Rect drawn{}; // pixels drawn into the layer so far
        bool inPlace = false;
        SDL_Rect at{}; // in place: the frame's pixels the layer covers
    };

    // An opaque layer shown one to one on a software frame is drawn there directly: its
    // drawing lands on the pixels it would be copied to (clipped to them), and the effect
    // works on those. Not when an outer clip cuts into them or they leave the frame, since
    // the effect would then see other pixels than the layer's.
    bool BeginInPlace(const Rect& area, const Rect& drawnAt, int w, int h) {
        if (!fillSurface_)
            return false;
        const SDL_Rect to = Snap(ToPixels(Map(drawnAt)));
        const SDL_Rect frame{0, 0, fillSurface_->w, fillSurface_->h};
        SDL_Rect inside{};
        if (to.w != w || to.h != h || !SDL_IntersectRect(&to, &frame, &inside) ||
            !SDL_RectEquals(&inside, &to))
            return false;
        if (!clips_.empty() && (!SDL_IntersectRect(&clips_.back(), &to, &inside) ||
                                !SDL_RectEquals(&inside, &to)))
            return false;
        LayerState state{nullptr, SDL_GetRenderTarget(renderer_), offX_, offY_, scale_,
                         fillSurface_, std::move(clips_), std::move(transforms_), true};
        state.inPlace = true;
        state.at = to;
        layerStack_.push_back(std::move(state));
        clips_.assign(1, to);
        transforms_.clear();
        scale_ = static_cast<float>(w) / std::max(1e-3f, area.Width());
        offX_ = static_cast<float>(to.x) - (area.xMin + CanvasW / 2) * scale_;
        offY_ = static_cast<float>(to.y) - (CanvasH / 2 - area.yMax) * scale_;
        ApplyClip();
        return true;
    }

    void EndInPlace(LayerState& state, const Effect* effect) {
        if (effect && effect->apply) {
            SDL_RenderFlush(renderer_);
            const SDL_Rect& at = state.at;
            const int stride = fillSurface_->pitch / 4;
            Pixels px{static_cast<std::uint32_t*>(fillSurface_->pixels) + at.y * stride + at.x,
                      at.w, at.h, stride};
            effect->apply(px, effect->params);
        }
        offX_ = state.offX;
        offY_ = state.offY;
        scale_ = state.scale;
        clips_ = std::move(state.clips);
        transforms_ = std::move(state.transforms);
        ApplyClip();
        Touch(state.at);
    }

    // A free target of that pixel size, made when there is none (null when SDL cannot).
    LayerTarget* TakeTarget(int w, int h) {
        for (auto& t : targets_)
            if (!t->busy && t->w == w && t->h == h) {
                t->busy = true;
                t->used = frame_;
                return t.get();
            }
        SDL_Texture* texture =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!texture) {
            Log::Warning(std::string("Cannot make a layer: ") + SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        targets_.push_back(
            std::make_unique<LayerTarget>(LayerTarget{texture, w, h, true, frame_, true}));
        return targets_.back().get();
    }

    // Reads the layer back, lets the effect rework its pixels and writes them in again.
    void RunEffect(LayerTarget& target, const Effect& effect) {
        effectPixels_.resize(static_cast<std::size_t>(target.w) * target.h);
        if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                 effectPixels_.data(), target.w * 4) != 0)
            return;
        Pixels px{effectPixels_.data(), target.w, target.h, target.w};
        effect.apply(px, effect.params);
        SDL_UpdateTexture(target.texture, nullptr, effectPixels_.data(), target.w * 4);
    }

    // --- mapping ---

    void Fit() {
        if (surface_) {
            pw_ = surface_->w;
            ph_ = surface_->h;
        } else {
            SDL_GetRendererOutputSize(renderer_, &pw_, &ph_);
        }
        // Software drawing in a window goes to the window's surface: fills can go there
        // directly too (it is made anew when the window is resized, so ask each frame).
        fillSurface_ = surface_;
        if (!surface_ && software_)
            fillSurface_ = SDL_GetWindowSurface(window_);
        if (fillSurface_ && (fillSurface_->format->BytesPerPixel != 4 ||
                             (fillSurface_->format->format != SDL_PIXELFORMAT_ARGB8888 &&
                              fillSurface_->format->format != SDL_PIXELFORMAT_RGB888)))
            fillSurface_ = nullptr;
        scale_ = std::min(pw_ / CanvasW, ph_ / CanvasH);
        offX_ = (pw_ - CanvasW * scale_) / 2;
        offY_ = (ph_ - CanvasH * scale_) / 2;
    }

    Vec2 TransformScale() const {
        return transforms_.empty() ? Vec2{1, 1} : transforms_.back().first;
    }
    Vec2 MapPoint(Vec2 p) const {
        if (transforms_.empty())
            return p;
        return p * transforms_.back().first + transforms_.back().second;
    }
    Rect Map(const Rect& r) const {
        // Orientation is kept: a rectangle with xMin > xMax draws a picture mirrored.
        const Vec2 a = MapPoint({r.xMin, r.yMin});
        const Vec2 b = MapPoint({r.xMax, r.yMax});
        return {a.x, a.y, b.x, b.y};
    }
    SDL_FPoint ToPixel(Vec2 p) const {
        return {offX_ + (p.x + CanvasW / 2) * scale_, offY_ + (CanvasH / 2 - p.y) * scale_};
    }
    SDL_FRect ToPixels(const Rect& r) const {
        const SDL_FPoint tl = ToPixel({r.xMin, r.yMax});
        return {tl.x, tl.y, r.Width() * scale_, r.Height() * scale_};
    }
    // Whole pixels: the edges round, so neighbouring rectangles meet without a seam.
    static SDL_Rect Snap(const SDL_FRect& f) {
        const int x0 = static_cast<int>(std::lround(f.x));
        const int y0 = static_cast<int>(std::lround(f.y));
        const int x1 = static_cast<int>(std::lround(f.x + f.w));
        const int y1 = static_cast<int>(std::lround(f.y + f.h));
        return {x0, y0, x1 - x0, y1 - y0};
    }

    // Every draw goes through here or calls Touch with the pixels it covers, so an open
    // layer knows what it holds.
    void Copy(SDL_Texture* texture, const SDL_Rect* src, const SDL_Rect& dst) {
        Cover(dst, false);
        SDL_RenderCopy(renderer_, texture, src, &dst);
        Touch(dst);
    }
    void Touch(const SDL_Rect& r) {
        if (layerStack_.empty() || r.w <= 0 || r.h <= 0)
            return;
        SDL_Rect& drawn = layerStack_.back().drawn;
        if (SDL_RectEmpty(&drawn))
            drawn = r;
        else
            SDL_UnionRect(&drawn, &r, &drawn);
    }

    void ApplyClip() {
        if (clips_.empty())
            SDL_RenderSetClipRect(renderer_, nullptr);
        else if (clips_.back().w <= 0 || clips_.back().h <= 0) {
            // SDL treats an empty clip as none: clip to a pixel outside the target instead.
            const SDL_Rect off{-10, -10, 1, 1};
            SDL_RenderSetClipRect(renderer_, &off);
        } else
            SDL_RenderSetClipRect(renderer_, &clips_.back());
    }

    void ClearNow() {
        if (!clearPending_)
            return;
        clearPending_ = false;
        SDL_SetRenderDrawColor(renderer_, clear_.r, clear_.g, clear_.b, 255);
        SDL_RenderClear(renderer_); // the whole target, whatever the clip
    }

    // Called before every draw into the frame with the pixels it covers: the pending clear is
    // dropped when they are the whole frame, opaque, and done otherwise.
    void Cover(const SDL_Rect& r, bool opaque) {
        if (!clearPending_)
            return;
        if (opaque && fillSurface_) {
            const SDL_Rect frame{0, 0, fillSurface_->w, fillSurface_->h};
            SDL_Rect in{};
            const bool whole = SDL_IntersectRect(&r, &frame, &in) && SDL_RectEquals(&in, &frame) &&
                               (clips_.empty() || (SDL_IntersectRect(&clips_.back(), &frame, &in) &&
                                                   SDL_RectEquals(&in, &frame)));
            if (whole) {
                clearPending_ = false;
                return;
            }
        }
        ClearNow();
    }

    // A filled rectangle in pixels. On a software target the rows are written here: SDL's
    // software fill of mid-sized rectangles (streaming stores) costs about 5 ns a pixel, ten
    // times a plain loop.
    void Fill(const SDL_Rect& r, Color color) {
        Cover(r, ToSdl(color).a == 255);
        if (!fillSurface_) {
            SetDrawColor(color);
            SDL_RenderFillRect(renderer_, &r);
            Touch(r);
            return;
        }
        SDL_Rect area{0, 0, fillSurface_->w, fillSurface_->h};
        if (!clips_.empty() && !SDL_IntersectRect(&area, &clips_.back(), &area))
            return;
        SDL_Rect out{};
        if (!SDL_IntersectRect(&area, &r, &out))
            return;
        SDL_RenderFlush(renderer_); // queued draws land first: order is depth order
        const SDL_Color c = ToSdl(color);
        auto* base = static_cast<Uint8*>(fillSurface_->pixels);
        if (c.a == 255) {
            const Uint32 value = SDL_MapRGBA(fillSurface_->format, c.r, c.g, c.b, 255);
            for (int y = out.y; y < out.y + out.h; ++y) {
                auto* row = reinterpret_cast<Uint32*>(base + y * fillSurface_->pitch) + out.x;
                FillSpan(row, value, out.w);
            }
            return;
        }
        // Source over (BlendSpan), four of the same pixel so the vector path reads them.
        const Uint32 pixel = Uint32{c.a} << 24 | Uint32{c.r} << 16 | Uint32{c.g} << 8 | c.b;
        const Uint32 four[4] = {pixel, pixel, pixel, pixel};
        const int width = out.w, pitch = fillSurface_->pitch;
        for (int y = out.y; y < out.y + out.h; ++y)
            BlendSpan<0>(reinterpret_cast<Uint32*>(base + y * pitch) + out.x, four, width, 255);
    }

    void SetDrawColor(Color color) {
        const SDL_Color c = ToSdl(color);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        // Opaque fills need no blending; in software that is several times faster.
        SDL_SetRenderDrawBlendMode(renderer_,
                                   c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    }

    static void Tint(SDL_Texture* t, Color color) {
        const SDL_Color c = ToSdl(color);
        SDL_SetTextureColorMod(t, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(t, c.a);
    }

    // Every texture is ARGB8888, the format of the frame and of the layers: SVG rasters come
    // as ABGR8888, which the software renderer would convert pixel by pixel on every draw
    // (a full-screen background: 1.7 ms instead of a plain copy).
    SDL_Texture* Upload(SDL_Surface* surface) {
        SDL_Surface* argb = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                                ? nullptr
                                : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, argb ? argb : surface);
        SDL_FreeSurface(argb);
        if (t) {
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        }
        return t;
    }

    // --- pictures ---

    Picture LoadNamed(const std::string& name) {
        std::filesystem::path file;
        const std::filesystem::path given(name);
        if (given.has_extension())
            file = given.is_absolute() ? given : assetRoot_ / given;
        else {
            for (const char* ext : {".svg", ".png"}) {
                auto candidate = assetRoot_ / "pictures" / (name + ext);
                if (std::filesystem::exists(candidate)) {
                    file = candidate;
                    break;
                }
            }
        }
        std::string bytes;
        if (file.empty() || !ReadAll(file, bytes)) {
            Log::Warning("Missing picture \"" + name + "\": drawing a placeholder");
            return {};
        }
        return Decode(name, bytes);
    }

    static bool ReadAll(const std::filesystem::path& file, std::string& out) {
        if (auto text = ReadFile(file, FileCap::Asset)) {
            out = std::move(*text);
            return true;
        }
        return false;
    }

    Picture Decode(const std::string& name, std::string_view bytes) {
        Picture p;
        // nanosvg draws what it could parse of a truncated file: without its end tag a file
        // counts as broken rather than drawing half a picture.
        if (LooksLikeSvg(bytes)) {
            if (bytes.find("</svg>") == std::string_view::npos) {
                Log::Warning("Broken picture \"" + name +
                             "\" (the SVG is cut short): drawing a placeholder");
                return p;
            }
            p.svg.assign(bytes);
            // Rasterise once small to find out whether it parses at all.
            if (SDL_Surface* probe = RasterSvg(p.svg, 8, 8)) {
                SDL_FreeSurface(probe);
                p.kind = Picture::Kind::Svg;
                return p;
            }
        } else if (SDL_RWops* rw =
                       SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()))) {
            if (SDL_Surface* s = IMG_Load_RW(rw, 1)) {
                p.bitmap = Upload(s);
                SDL_FreeSurface(s);
                if (p.bitmap) {
                    p.kind = Picture::Kind::Bitmap;
                    return p;
                }
            }
        }
        Log::Warning("Broken picture \"" + name + "\" (" + IMG_GetError() +
                     "): drawing a placeholder");
        p.kind = Picture::Kind::Broken;
        p.svg.clear();
        return p;
    }

    static SDL_Surface* RasterSvg(const std::string& svg, int w, int h) {
        SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
        if (!rw)
            return nullptr;
        SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
        SDL_RWclose(rw);
        if (s && (s->w <= 0 || s->h <= 0)) {
            SDL_FreeSurface(s);
            return nullptr;
        }
        return s;
    }

    void DrawPictureEntry(Picture& p, const Rect& rect, Color color) {
        if (color.a <= 0)
            return;
        SDL_Rect dst = Snap(ToPixels(Map(rect)));
        if (dst.w == 0 || dst.h == 0)
            return;
        SDL_RendererFlip flip = SDL_FLIP_NONE;
        if (dst.w < 0) {
            dst.x += dst.w;
            dst.w = -dst.w;
            flip = SDL_FLIP_HORIZONTAL;
        }
        if (dst.h < 0)
            return;
        switch (p.kind) {
        case Picture::Kind::Broken:
            DrawPlaceholder(dst, color.a);
            return;
        case Picture::Kind::Bitmap:
            Cover(dst, false);
            Tint(p.bitmap, color);
            SDL_RenderCopyEx(renderer_, p.bitmap, nullptr, &dst, 0, nullptr, flip);
            Touch(dst);
            return;
        case Picture::Kind::Svg:
            break;
        }
        Raster* r = SvgRaster(p, dst.w, dst.h);
        if (!r || (!r->texture && !r->pixels))
            return;
        // The raster may be a pixel larger than asked: the destination decides the size. That
        // pixel is cut off rather than scaled away, so a raster of the size drawn is a plain
        // copy (scaling a full-screen picture costs milliseconds in software).
        const bool nearly = r->tw - dst.w >= 0 && r->tw - dst.w <= 1 && r->th - dst.h >= 0 &&
                            r->th - dst.h <= 1;
        const SDL_Rect src{0, 0, dst.w, dst.h};
        const SDL_Color tint = ToSdl(color);
        if (nearly && flip == SDL_FLIP_NONE && r->pixels && fillSurface_ && tint.a == 255 &&
            tint.r == 255 && tint.g == 255 && tint.b == 255) {
            const SDL_Rect solid = SolidShown(*r, dst);
            if (!SDL_RectEmpty(&solid)) {
                Cover(solid, true);
                CopyRows(r->pixels, dst, solid);
                Touch(dst);
                return;
            }
        }
        Cover(dst, r->opaque && tint.a == 255);
        if (nearly && flip == SDL_FLIP_NONE && r->pixels && fillSurface_) {
            BlendRows(r->pixels, dst, tint);
            Touch(dst);
            return;
        }
        SDL_Texture* texture = TextureOf(*r);
        if (!texture)
            return;
        Tint(texture, color);
        // A full-screen background is opaque: copying it unblended is several times faster
        // in software, and gives the same pixels.
        SDL_SetTextureBlendMode(texture, r->opaque && tint.a == 255 ? SDL_BLENDMODE_NONE
                                                                    : SDL_BLENDMODE_BLEND);
        SDL_RenderCopyEx(renderer_, texture, nearly ? &src : nullptr, &dst, 0, nullptr, flip);
        Touch(dst);
    }

    // Source over from a raster's own pixels straight into the window's rows: SDL's software
    // blended copy is the bulk of a busy frame, and this does the same sum several times
    // faster (two channels per multiply, as Fill does). A tinted picture too (the buttons'
    // colours): SDL's modulated blend is its slowest copy.
    void BlendRows(const SDL_Surface* from, const SDL_Rect& dst, SDL_Color tint,
                   SDL_Point srcAt = {0, 0}) {
        SDL_Rect area{0, 0, fillSurface_->w, fillSurface_->h};
        if (!clips_.empty() && !SDL_IntersectRect(&area, &clips_.back(), &area))
            return;
        SDL_Rect out{};
        if (!SDL_IntersectRect(&area, &dst, &out))
            return;
        SDL_RenderFlush(renderer_); // queued draws land first: order is depth order
        const int width = out.w, pitch = fillSurface_->pitch, fromPitch = from->pitch;
        auto* base = static_cast<Uint8*>(fillSurface_->pixels);
        const auto* source = static_cast<const Uint8*>(from->pixels);
        const Uint32 colour = Uint32{tint.r} << 16 | Uint32{tint.g} << 8 | tint.b;
        for (int y = out.y; y < out.y + out.h; ++y) {
            auto* row = reinterpret_cast<Uint32*>(base + y * pitch) + out.x;
            const auto* in =
                reinterpret_cast<const Uint32*>(source + (srcAt.y + y - dst.y) * fromPitch) +
                (srcAt.x + out.x - dst.x);
            if (colour == White)
                BlendSpan<1>(row, in, width, tint.a);
            else
                BlendSpan<1, true>(row, in, width, tint.a, colour);
        }
    }

    static bool Opaque(SDL_Surface* s, int inset = 0) {
        if (!s->format->Amask || SDL_MUSTLOCK(s) || s->format->BytesPerPixel != 4)
            return false;
        const Uint32 mask = s->format->Amask;
        for (int y = inset; y < s->h - inset; ++y) {
            const auto* row =
                reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
            for (int x = inset; x < s->w - inset; ++x)
                if ((row[x] & mask) != mask)
                    return false;
        }
        return true;
    }

    // Only large pictures are worth it; an icon's first clear pixel ends the look at once.
    static int SolidInset(SDL_Surface* s) {
        if (s->w < 64 || s->h < 64)
            return -1;
        for (int inset : {1, 2})
            if (Opaque(s, inset))
                return inset;
        return -1;
    }

    // Where a raster drawn at `dst` shows only solid pixels: the visible part of `dst`
    // (frame and clip) inside its solid inset. Empty when that is not all that shows.
    SDL_Rect SolidShown(const Raster& r, const SDL_Rect& dst) const {
        if (r.solidInset < 0 || !fillSurface_)
            return {};
        SDL_Rect shown{0, 0, fillSurface_->w, fillSurface_->h};
        if ((!clips_.empty() && !SDL_IntersectRect(&shown, &clips_.back(), &shown)) ||
            !SDL_IntersectRect(&shown, &dst, &shown))
            return {};
        const int k = r.solidInset;
        const SDL_Rect solid{dst.x + k, dst.y + k, dst.w - 2 * k, dst.h - 2 * k};
        SDL_Rect in{};
        if (!SDL_IntersectRect(&shown, &solid, &in) || !SDL_RectEquals(&in, &shown))
            return {};
        return shown;
    }

    // An opaque part of a raster copied into the frame's rows as it is.
    void CopyRows(const SDL_Surface* from, const SDL_Rect& dst, const SDL_Rect& out) {
        SDL_RenderFlush(renderer_);
        const int pitch = fillSurface_->pitch;
        auto* base = static_cast<Uint8*>(fillSurface_->pixels);
        const auto* source = static_cast<const Uint8*>(from->pixels);
        for (int y = out.y; y < out.y + out.h; ++y)
            std::memcpy(base + y * pitch + out.x * 4,
                        source + (y - dst.y) * from->pitch + (out.x - dst.x) * 4,
                        static_cast<std::size_t>(out.w) * 4);
    }

    // The raster of an SVG at a pixel size, or the nearest one while the size keeps changing.
    Raster* SvgRaster(Picture& p, int w, int h) {
        RasterSet& set = p.sized;
        set.Ask(w, h, frame_);
        // Software keeps every raster's pixels to copy and blend from itself, whatever its
        // size (a picture a little larger than the screen went through SDL's blended copy at
        // 1920 x 1080: 3 ms; SDL copies an opaque one with stores that bypass the cache, so
        // the blends after it read the frame from memory); its texture is made only when SDL
        // must draw it.
        const bool keep = surface_ || software_;
        for (auto& job : p.rastering)
            if (job->done)
                AddRaster(set, job->w, job->h, job->result);
        std::erase_if(p.rastering, [](const auto& job) { return job->done.load(); });
        Raster* r = set.Exact(w, h);
        if (!r && (set.rasters.empty() || set.Stable(w, h))) {
            if (!window_) {
                Rastered made = MakeRaster(p.svg, w, h, keep);
                r = AddRaster(set, w, h, made);
            } else {
                auto it = std::find_if(p.rastering.begin(), p.rastering.end(),
                                       [&](const auto& job) { return job->w == w && job->h == h; });
                // A size asked for the first time is drawn from the next frame on, however
                // quickly it comes, so a frame's content does not hang on the worker's pace.
                bool started = false;
                if (it == p.rastering.end()) {
                    p.rastering.push_back(rasterWorker_.Start(p.svg, w, h, keep, MakeRaster));
                    it = std::prev(p.rastering.end());
                    started = true;
                }
                if (!pendingShot_.empty())
                    rasterWorker_.Wait(**it);
                if ((*it)->done && (!started || !pendingShot_.empty())) {
                    r = AddRaster(set, w, h, (*it)->result);
                    p.rastering.erase(it);
                }
            }
        }
        if (!r) {
            r = set.Nearest(w, h);
            refresh_ = true;
        }
        if (r)
            r->used = frame_;
        return r;
    }

    // Safe on any thread: it only makes surfaces.
    static Rastered MakeRaster(const std::string& svg, int w, int h, bool keep) {
        Rastered out;
        SDL_Surface* s = RasterSvg(svg, w, h);
        if (!s)
            return out;
        out.opaque = Opaque(s);
        if (SDL_Surface* argb = keep ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0)
                                     : nullptr) {
            SDL_FreeSurface(s);
            s = argb;
            out.kept = true;
            out.solidInset = out.opaque ? 0 : SolidInset(s);
        }
        out.surface = s;
        return out;
    }

    // Takes `made`'s surface; null when there was none.
    Raster* AddRaster(RasterSet& set, int w, int h, Rastered& made) {
        SDL_Surface* s = std::exchange(made.surface, nullptr);
        if (!s)
            return nullptr;
        SDL_Texture* texture = made.kept ? nullptr : Upload(s);
        set.rasters.push_back(
            {w, h, texture, s->w, s->h, frame_, made.opaque, made.kept ? s : nullptr});
        set.rasters.back().solidInset = made.kept ? made.solidInset : -1;
        if (!made.kept)
            SDL_FreeSurface(s);
        return &set.rasters.back();
    }

    SDL_Texture* TextureOf(Raster& r) {
        if (!r.texture && r.pixels)
            r.texture = Upload(r.pixels);
        return r.texture;
    }

    // The picture's own size: an SVG's width and height (its viewBox), a bitmap's pixels.
    bool NaturalSize(Picture& p) {
        if (p.naturalW > 0)
            return true;
        if (p.kind == Picture::Kind::Bitmap) {
            SDL_QueryTexture(p.bitmap, nullptr, nullptr, &p.naturalW, &p.naturalH);
        } else if (SDL_RWops* rw =
                       SDL_RWFromConstMem(p.svg.data(), static_cast<int>(p.svg.size()))) {
            if (SDL_Surface* s = IMG_LoadSVG_RW(rw)) {
                p.naturalW = s->w;
                p.naturalH = s->h;
                SDL_FreeSurface(s);
            }
            SDL_RWclose(rw);
        }
        return p.naturalW > 0 && p.naturalH > 0;
    }

    void DrawPlaceholder(const SDL_Rect& r, float alpha) {
        Cover(r, false);
        SetDrawColor({1, 0, 1, alpha});
        SDL_RenderFillRect(renderer_, &r);
        SetDrawColor({1, 1, 1, alpha});
        SDL_RenderDrawLine(renderer_, r.x, r.y, r.x + r.w - 1, r.y + r.h - 1);
        SDL_RenderDrawLine(renderer_, r.x + r.w - 1, r.y, r.x, r.y + r.h - 1);
        SDL_RenderDrawRect(renderer_, &r);
        Touch(r);
    }

    // A white disc of the given radius, for the corners of rounded panels.
    Raster* Corner(int radius) {
        RasterSet& set = corners_[radius];
        if (!set.rasters.empty())
            return &set.rasters.front();
        const int d = radius * 2;
        const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                                std::to_string(d) + "\" height=\"" + std::to_string(d) +
                                "\"><circle cx=\"" + std::to_string(radius) + "\" cy=\"" +
                                std::to_string(radius) + "\" r=\"" + std::to_string(radius) +
                                "\" fill=\"#fff\"/></svg>";
        SDL_Surface* s = RasterSvg(svg, d, d);
        if (!s)
            return nullptr;
        // Software blends the quarters from the disc's own pixels.
        SDL_Surface* keep = surface_ || software_
                                ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0)
                                : nullptr;
        SDL_Texture* t = keep ? nullptr : Upload(s);
        SDL_FreeSurface(s);
        set.rasters.push_back({d, d, t, d, d, 0, false, keep});
        return &set.rasters.back();
    }

    Raster* RasterText(RasterSet& set, const FontSpec& font, int px, std::string_view text) {
        TTF_Font* f = fonts_.Open(font, px);
        if (!f)
            return nullptr;
        const std::string s(text);
        SDL_Surface* surface = TTF_RenderUTF8_Blended(f, s.c_str(), SDL_Color{255, 255, 255, 255});
        if (!surface)
            return nullptr;
        // Software keeps the line's pixels to blend from and makes a texture only if SDL
        // must draw it (a size still changing).
        SDL_Surface* keep = nullptr;
        if (surface_ || software_)
            keep = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                       ? std::exchange(surface, nullptr)
                       : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        const int w = keep ? keep->w : surface->w, h = keep ? keep->h : surface->h;
        set.rasters.push_back({px, 0, keep ? nullptr : Upload(surface), w, h, frame_, false, keep});
        SDL_FreeSurface(surface);
        return &set.rasters.back();
    }

    // --- screenshots ---

    static bool WriteSurface(SDL_Surface* surface, const std::filesystem::path& file) {
        if (!file.parent_path().empty()) {
            std::error_code ec;
            std::filesystem::create_directories(file.parent_path(), ec);
        }
        if (IMG_SavePNG(surface, file.c_str()) != 0) {
            Log::Warning("Cannot write screenshot " + file.string() + ": " + IMG_GetError());
            return false;
        }
        Log::Message("Screenshot written to " + file.string());
        return true;
    }

    void WriteWindowShot(const std::filesystem::path& file) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, pw_, ph_, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!s)
            return;
        if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels,
                                 s->pitch) == 0)
            WriteSurface(s, file);
        else
            Log::Warning(std::string("Cannot read the window's pixels: ") + SDL_GetError());
        SDL_FreeSurface(s);
    }

    SDL_Window* window_; // null offscreen; owned by the window
    SDL_Renderer* renderer_;
    SDL_Surface* surface_;
    SDL_Surface* fillSurface_ = nullptr; // where Fill writes rows itself, if anywhere
    bool software_ = false;
    std::filesystem::path assetRoot_;
    Fonts fonts_;
    std::unordered_map<std::string, Picture> pictures_;
    std::unordered_map<std::string, RasterSet> texts_;
    std::unordered_map<int, RasterSet> corners_;
    std::vector<SDL_Rect> clips_;
    std::vector<std::pair<Vec2, Vec2>> transforms_;
    std::vector<std::unique_ptr<LayerTarget>> targets_;
    std::vector<LayerState> layerStack_;
    std::vector<std::uint32_t> effectPixels_;
    std::filesystem::path pendingShot_;
    std::uint64_t frame_ = 1;
    RasterWorker rasterWorker_; // its jobs own their surfaces until a frame takes them
    int pw_ = 0, ph_ = 0;
    float scale_ = 1, offX_ = 0, offY_ = 0;
    bool refresh_ = false;
    SDL_Color clear_{0, 0, 0, 255};
    bool clearPending_ = false;
};

} // namespace

std::unique_ptr<Renderer> MakeSdlPainter(SDL_Window* window, SDL_Renderer* renderer,
                                         const std::filesystem::path& assetRoot,
                                         std::string font) {
    return std::make_unique<SdlPainter>(window, renderer, nullptr, assetRoot, std::move(font));
}

std::unique_ptr<Renderer> CreateOffscreenRenderer(const std::filesystem::path& assetRoot,
                                                  std::string font, int width, int height) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        Log::Error(std::string("Cannot make the offscreen picture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        Log::Error(std::string("Cannot make the offscreen renderer: ") + SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::make_unique<SdlPainter>(nullptr, renderer, surface, assetRoot, std::move(font));
}

} // namespace weekwise::engine::render
