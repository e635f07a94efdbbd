/*
 * Draws two looks over a layer's pixels, a grey and an old-paper one, and drives them from scene
 * components. The components write named strengths into a band's effect through effects::Set,
 * which attaches the pixel pass while either look is on and detaches it when both are zero. When
 * the pass runs, it reads the strengths, rebuilds its tables if the size or a table strength has
 * changed, and picks the loop for the looks in use. BlackAndWhite fades the grey over time;
 * ApplyPaper sets up the paper and advances its frame number, which varies the grain and the
 * flicker.
 */
#include "game/activities/ScreenEffects.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/UiSystem.h"
#include "game/context/GameContext.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace weekwise::activities {

using engine::Routine;
using engine::render::EffectParams;
using engine::render::Pixels;
namespace Wait = engine::Wait;

namespace {

// Per context: the scene's black-and-white effect, and whether the warning has been given.
struct EffectState {
    BlackAndWhite* instance = nullptr;
    bool warned = false;
};
EffectState& State() {
    return GameContext::Current().Get<EffectState>();
}

// A strength that was never set counts as 0, that is, off.
float Param(const EffectParams& params, const char* name) {
    const auto it = params.find(name);
    return it == params.end() ? 0.f : it->second;
}

// A small, fast and repeatable noise source for the tables.
std::uint32_t Hash(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}
// Maps a seed to 0..1, both ends included. 24 bits are kept because a float holds whole numbers of
// that size exactly.
float Unit(std::uint32_t seed) {
    return static_cast<float>(Hash(seed) & 0xffffff) / static_cast<float>(0xffffff);
}

constexpr int GrainSide = 256;

// What the paper pass multiplies by, made for one layer size and one set of strengths: the
// vignette and blotches as a value per pixel (255 = unchanged), the grain as a wrapping tile.
struct PaperTables {
    int w = 0, h = 0;
    float vignette = -1, blotches = -1, grain = -1;
    std::vector<std::uint8_t> light;
    std::vector<std::int8_t> grainTile;

    // Frame and blink are left out: they are applied while drawing, so a new frame needs no new
    // tables.
    bool Fits(int width, int height, float v, float b, float g) const {
        return w == width && h == height && vignette == v && blotches == b && grain == g;
    }

    void Make(int width, int height, float v, float b, float g) {
        w = width, h = height, vignette = v, blotches = b, grain = g;
        // Blotches: thirty soft dark spots, worked out at a quarter of the size.
        const int bw = std::max(1, w / 4), bh = std::max(1, h / 4);
        std::vector<float> spots(static_cast<std::size_t>(bw) * bh, 1.f);
        for (std::uint32_t i = 0; i < 30; ++i) {
            const float cx = Unit(i * 3 + 1) * bw, cy = Unit(i * 3 + 2) * bh;
            // The radius is 3% to 10% of the reduced width and the depth 12% to 30% of b. The
            // seeds are fixed, so the spots keep their relative places each time the tables are
            // made.
            const float r = (0.03f + 0.07f * Unit(i * 3 + 3)) * static_cast<float>(bw);
            const float depth = b * (0.12f + 0.18f * Unit(i + 101));
            const int x0 = std::max(0, static_cast<int>(cx - r)),
                      x1 = std::min(bw, static_cast<int>(cx + r) + 1);
            const int y0 = std::max(0, static_cast<int>(cy - r)),
                      y1 = std::min(bh, static_cast<int>(cy + r) + 1);
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    const float d =
                        std::hypot(static_cast<float>(x) - cx, static_cast<float>(y) - cy) / r;
                    // Darkest at the centre and fading to nothing at the rim: depth 0.2 at half
                    // the radius gives 1 - 0.2 * 0.75 = 0.85. Overlapping spots multiply.
                    if (d < 1)
                        spots[static_cast<std::size_t>(y) * bw + x] *= 1 - depth * (1 - d * d);
                }
        }
        light.resize(static_cast<std::size_t>(w) * h);
        const float hx = static_cast<float>(w) / 2, hy = static_cast<float>(h) / 2;
        for (int y = 0; y < h; ++y) {
            const float dy = (static_cast<float>(y) - hy) / hy;
            for (int x = 0; x < w; ++x) {
                const float dx = (static_cast<float>(x) - hx) / hx;
                const float r = std::sqrt(dx * dx * 0.8f + dy * dy * 0.7f);
                // There is no darkening while r is below 0.45, then a smooth rise. In a corner r
                // is about 1.22, t is held at 1 and edge is 1 - v, so v = 0.4 leaves 0.6, or about
                // 153 of 255.
                const float t = std::clamp((r - 0.45f) / 0.75f, 0.f, 1.f);
                const float edge = 1 - v * t * t * (3 - 2 * t);
                const float spot = spots[static_cast<std::size_t>(std::min(bh - 1, y / 4)) * bw +
                                         std::min(bw - 1, x / 4)];
                light[static_cast<std::size_t>(y) * w + x] =
                    static_cast<std::uint8_t>(std::clamp(edge * spot, 0.f, 1.f) * 255);
            }
        }
        grainTile.resize(GrainSide * GrainSide);
        // Grain is signed and centred on 0; at g = 1 it lies between -28 and 28, in the same steps
        // as light.
        for (int i = 0; i < GrainSide * GrainSide; ++i)
            grainTile[i] = static_cast<std::int8_t>(
                (Unit(static_cast<std::uint32_t>(i) + 7919) - 0.5f) * 2 * g * 28);
    }
};

// The passes work in 16-bit steps on each channel (weights of 7 bits, so no product passes
// 65535) and without branches, so the compiler runs them on several pixels at once.
using u16 = std::uint16_t;

// On x86-64 the two passes are also built for AVX2 and the loader picks the copy the processor
// runs (three times as fast as the SSE2 baseline at 1920 x 1080); elsewhere the baseline's vector
// unit is used as it is.
#if defined(__x86_64__) && defined(__clang__) && defined(__ELF__)
#define WEEKWISE_WIDE_LOOPS __attribute__((target_clones("avx2", "default")))
#else
#define WEEKWISE_WIDE_LOOPS
#endif

// The weights add up to 128, so white stays 255 after the shift; pure red gives 255 * 38 >> 7 =
// 75.
inline u16 Luma(u16 r, u16 g, u16 b) {
    return static_cast<u16>((r * 38 + g * 75 + b * 15) >> 7);
}
// keep and take must add up to 128. With 64 each, 200 and 100 give 150.
inline u16 Mix(u16 c, u16 l, u16 keep, u16 take) {
    return static_cast<u16>((c * keep + l * take) >> 7);
}

// Greys by t/128.
WEEKWISE_WIDE_LOOPS void GreyOnly(Pixels& px, int t) {
    const u16 take = static_cast<u16>(t), keep = static_cast<u16>(128 - t);
    // Sizes in locals: the pixel writes could otherwise alias them, and the loop would not
    // know its count.
    const int width = px.width, height = px.height;
    for (int y = 0; y < height; ++y) {
        std::uint32_t* row = px.data + static_cast<std::ptrdiff_t>(y) * px.stride;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = row[x];
            const u16 r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            const u16 l = Luma(r, g, b);
            row[x] = (p & 0xff000000u) | static_cast<std::uint32_t>(Mix(r, l, keep, take)) << 16 |
                     static_cast<std::uint32_t>(Mix(g, l, keep, take)) << 8 | Mix(b, l, keep, take);
        }
    }
}

// Grey by t/128, then the paper's light (at `paper`/128 of its strength), its warm tint and the
// frame's flicker, all in one walk over the pixels.
template <bool Greyed>
[[gnu::always_inline]] inline void GreyAndPaper(Pixels& px, int t, int paper,
                                                const PaperTables& tables, int frame, float blink) {
    const u16 take = static_cast<u16>(t), keep = static_cast<u16>(128 - t);
    const u16 strength = static_cast<u16>(paper);
    // 256 means full brightness. A blink of 0.05 takes off up to 12 of the 256, by an amount drawn
    // from the frame number and the same for the whole layer.
    const int flicker =
        256 - static_cast<int>(blink * 256 * Unit(static_cast<std::uint32_t>(frame) + 17));
    // The tint lowers green a little and blue more: at full paper and no flicker the factors are
    // 256, 244 and 216.
    const u16 kr = static_cast<u16>(flicker),
              kg = static_cast<u16>(flicker * (256 - (12 * paper >> 7)) >> 8),
              kb = static_cast<u16>(flicker * (256 - (40 * paper >> 7)) >> 8);
    // An offset into the tile drawn from the frame number makes the grain jump about without
    // remaking it.
    const int ox = static_cast<int>(Hash(static_cast<std::uint32_t>(frame)) & 0xff);
    const int oy = static_cast<int>(Hash(static_cast<std::uint32_t>(frame) + 1) & 0xff);
    const int width = px.width, height = px.height;
    std::vector<std::int8_t> grainRow(static_cast<std::size_t>(width));
    for (int y = 0; y < height; ++y) {
        std::uint32_t* row = px.data + static_cast<std::ptrdiff_t>(y) * px.stride;
        const std::uint8_t* light = tables.light.data() + static_cast<std::ptrdiff_t>(y) * tables.w;
        const std::int8_t* tile =
            tables.grainTile.data() + ((y + oy) & (GrainSide - 1)) * GrainSide;
        // The tile's row from the frame's offset on, repeated across: whole runs, not a lookup
        // per pixel.
        for (int x = 0; x < width;) {
            const int from = (x + ox) & (GrainSide - 1);
            // With width 300 and ox = 200 the runs are 56 pixels from column 200, then 244 from
            // column 0.
            const int run = std::min(GrainSide - from, width - x);
            std::copy_n(tile + from, run, grainRow.data() + x);
            x += run;
        }
        const std::int8_t* grain = grainRow.data();
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = row[x];
            u16 r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            if constexpr (Greyed) {
                const u16 l = Luma(r, g, b);
                r = Mix(r, l, keep, take), g = Mix(g, l, keep, take), b = Mix(b, l, keep, take);
            }
            const int lit = std::clamp(light[x] + grain[x], 0, 255);
            // m is the light eased towards 255 by the paper's strength: lit 155 at strength 64
            // loses 100 * 64 >> 7 = 50, giving 205.
            const u16 m = static_cast<u16>(255 - (((255 - lit) * strength) >> 7));
            // Shifting between the two products keeps each within 16 bits, at most 255 * 255 and
            // 254 * 256. A white pixel in full light comes out as 254, 242, 214 at full paper with
            // no flicker.
            r = static_cast<u16>((static_cast<u16>(r * m >> 8) * kr) >> 8);
            g = static_cast<u16>((static_cast<u16>(g * m >> 8) * kg) >> 8);
            b = static_cast<u16>((static_cast<u16>(b * m >> 8) * kb) >> 8);
            row[x] = (p & 0xff000000u) | static_cast<std::uint32_t>(r) << 16 |
                     static_cast<std::uint32_t>(g) << 8 | b;
        }
    }
}

// The shared body is forced inline so that its loop is compiled inside each of these functions,
// and with them for each processor copy.
WEEKWISE_WIDE_LOOPS void GreyOnPaper(Pixels& px, int t, int paper, const PaperTables& tables,
                                     int frame, float blink) {
    GreyAndPaper<true>(px, t, paper, tables, frame, blink);
}
WEEKWISE_WIDE_LOOPS void PaperOnly(Pixels& px, int paper, const PaperTables& tables, int frame,
                                   float blink) {
    GreyAndPaper<false>(px, 0, paper, tables, frame, blink);
}

void RunWith(Pixels& px, const EffectParams& params, PaperTables& tables) {
    // Strengths become whole steps of 1/128: 0.5 gives 64, and anything under 1/128 rounds down to
    // off.
    const int t = static_cast<int>(std::clamp(Param(params, "_Amount"), 0.f, 1.f) * 128);
    const int paper = static_cast<int>(std::clamp(Param(params, "_Paper"), 0.f, 1.f) * 128);
    if (paper <= 0) {
        if (t > 0)
            GreyOnly(px, t);
        return;
    }
    const float v = Param(params, "_Vignette"), b = Param(params, "_MultiplyThirty"),
                g = Param(params, "_BlendFifteen");
    if (!tables.Fits(px.width, px.height, v, b, g))
        tables.Make(px.width, px.height, v, b, g);
    const int frame = static_cast<int>(Param(params, "_Frame"));
    if (t > 0)
        GreyOnPaper(px, t, paper, tables, frame, Param(params, "_Blink"));
    else // the trip once its colour has come in
        PaperOnly(px, paper, tables, frame, Param(params, "_Blink"));
}

bool AnyLookOn(const EffectParams& params) {
    return Param(params, "_Amount") > 0 || Param(params, "_Paper") > 0;
}

} // namespace

namespace effects {

void Run(Pixels& px, const EffectParams& params) {
    PaperTables tables;
    RunWith(px, params, tables);
}

bool Supported(const engine::ui::UiSystem* ui) {
    if (ui && ui->GetRenderer())
        return true;
    auto& state = State();
    if (!state.warned)
        engine::Log::Warning("Screen effects are off: nothing here draws layers");
    state.warned = true;
    return false;
}

void Set(engine::ui::UiSystem& ui, engine::ui::Band band, const char* name, float value) {
    auto& effect = ui.BandEffect(band);
    effect.params[name] = value;
    // The grey and paper amounts alone decide this; the other strengths stay in the map and do
    // nothing by themselves.
    if (!AnyLookOn(effect.params)) {
        effect.apply = nullptr;
        return;
    }
    // The tables are shared by copies of this function object, so a copy does not make its own
    // set. An effect already attached is kept, and its tables with it.
    if (!effect.apply)
        effect.apply = [tables = std::make_shared<PaperTables>()](
                           Pixels& px, const EffectParams& p) { RunWith(px, p, *tables); };
}

} // namespace effects

// --- BlackAndWhite ---

BlackAndWhite* BlackAndWhite::_instance() {
    return GameContext::CurrentOrNull() ? State().instance : nullptr;
}

void BlackAndWhite::Awake() {
    // Grey from the scene's very first frame, which is drawn before anything starts.
    auto* ui = engine::ui::UiSystem::Of(engine());
    if (ui && ui->GetRenderer()) {
        // Set here as well as in Start, so that OnDestroy takes the grey off even if Start never
        // ran.
        _running = true;
        Apply();
    }
}

void BlackAndWhite::Start() {
    auto* ui = engine::ui::UiSystem::Of(engine());
    if (!effects::Supported(ui)) {
        SetEnabled(false);
        return;
    }
    State().instance = this;
    _running = true;
    StartRoutine(Fade(1, 0, FadeIn));
}

void BlackAndWhite::OnDestroy() {
    if (GameContext::CurrentOrNull() && State().instance == this)
        State().instance = nullptr;
    if (_running)
        if (auto* ui = engine::ui::UiSystem::Of(engine()))
            effects::Set(*ui, Band, "_Amount", 0);
}

void BlackAndWhite::Apply() {
    if (auto* ui = engine::ui::UiSystem::Of(engine()))
        effects::Set(*ui, Band, "_Amount", _blackAndWhiteAmount);
}

// Sets the first value at once and then moves by elapsed time, so the length does not depend on
// the frame rate. p is capped at 1, so a long last frame cannot carry the amount past its target.
Routine BlackAndWhite::Fade(float from, float to, float seconds) {
    _blackAndWhiteAmount = from;
    Apply();
    float p = 0;
    while (p < 1) {
        co_await Wait::NextFrame();
        p = std::min(1.f, p + engine().time().DeltaTime() / seconds);
        _blackAndWhiteAmount = from + (to - from) * p;
        Apply();
    }
}

Routine BlackAndWhite::RemoveColor() {
    auto* self = _instance();
    if (!self || !self->IsActiveAndEnabled())
        co_return;
    // Ends the opening fade, which would otherwise go on writing the same amount.
    self->StopAllRoutines();
    float p = 0;
    while (p < 1) {
        // Looked up again after each wait, since the scene's effect may have been destroyed in
        // between.
        self = _instance();
        if (!self)
            co_return;
        p = std::min(1.f, p + self->engine().time().DeltaTime() / FadeOut);
        self->_blackAndWhiteAmount = p;
        self->Apply();
        co_await Wait::NextFrame();
    }
}

// --- ApplyPaper ---

void ApplyPaper::Awake() {
    // On from the scene's first frame, as the grey is.
    auto* ui = engine::ui::UiSystem::Of(engine());
    if (ui && ui->GetRenderer()) {
        _running = true;
        Apply();
    }
}

void ApplyPaper::Start() {
    if (!effects::Supported(engine::ui::UiSystem::Of(engine()))) {
        SetEnabled(false);
        return;
    }
    _running = true;
    Apply(); // with the strengths the scene gave it
}

void ApplyPaper::Apply() {
    auto* ui = engine::ui::UiSystem::Of(engine());
    if (!ui)
        return;
    effects::Set(*ui, Band, "_Vignette", Vignette);
    effects::Set(*ui, Band, "_MultiplyThirty", Blotches);
    effects::Set(*ui, Band, "_BlendFifteen", Grain);
    effects::Set(*ui, Band, "_Blink", Blink);
    effects::Set(*ui, Band, "_Frame", 0);
    // Last, so the other strengths are in place when the paper is turned on.
    effects::Set(*ui, Band, "_Paper", 1);
}

void ApplyPaper::Update() {
    _clock += engine().time().DeltaTime();
    if (Interval <= 0 || _clock < Interval)
        return;
    // Keeps the remainder, so time left over counts towards the next change: an interval of 0.1
    // and a clock of 0.25 leave 0.05, and the frame number moves by one.
    _clock = std::fmod(_clock, Interval);
    if (auto* ui = engine::ui::UiSystem::Of(engine()))
        effects::Set(*ui, Band, "_Frame", static_cast<float>(++_frame % 64));
}

// Turns off the paper amount alone; a grey on the same band stays.
void ApplyPaper::OnDestroy() {
    if (_running)
        if (auto* ui = engine::ui::UiSystem::Of(engine()))
            effects::Set(*ui, Band, "_Paper", 0);
}

} // namespace weekwise::activities
