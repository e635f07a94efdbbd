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
            const float r = (0.03f + 0.07f * Unit(i * 3 + 3)) * static_cast<float>(bw);
            const float depth = b * (0.12f + 0.18f * Unit(i + 101));
            const int x0 = std::max(0, static_cast<int>(cx - r)), x1 = std::min(bw, static_cast<int>(cx + r) + 1);
            const int y0 = std::max(0, static_cast<int>(cy - r)), y1 = std::min(bh, static_cast<int>(cy + r) + 1);
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    const float d = std::hypot(static_cast<float>(x) - cx, static_cast<float>(y) - cy) / r;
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
                const float t = std::clamp((r - 0.45f) / 0.75f, 0.f, 1.f);
                const float edge = 1 - v * t * t * (3 - 2 * t);
                const float spot = spots[static_cast<std::size_t>(std::min(bh - 1, y / 4)) * bw +
                                         std::min(bw - 1, x / 4)];
                light[static_cast<std::size_t>(y) * w + x] =
                    static_cast<std::uint8_t>(std::clamp(edge * spot, 0.f, 1.f) * 255);
            }
        }
        grainTile.resize(GrainSide * GrainSide);
        for (int i = 0; i < GrainSide * GrainSide; ++i)
            grainTile[i] = static_cast<std::int8_t>((Unit(static_cast<std::uint32_t>(i) + 7919) - 0.5f) * 2 * g * 28);
    }
};

// The grey mix of one pixel by t/256.
inline std::uint32_t Grey(std::uint32_t p, int t) {
    const int r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
    const int l = (r * 77 + g * 150 + b * 29) >> 8;
    const int rr = r + (((l - r) * t) >> 8), gg = g + (((l - g) * t) >> 8), bb = b + (((l - b) * t) >> 8);
    return (p & 0xff000000u) | static_cast<std::uint32_t>(rr << 16 | gg << 8 | bb);
}

void GreyOnly(Pixels& px, int t) {
    for (int y = 0; y < px.height; ++y) {
        std::uint32_t* row = px.data + static_cast<std::ptrdiff_t>(y) * px.stride;
        for (int x = 0; x < px.width; ++x)
            row[x] = Grey(row[x], t);
    }
}

// Grey by t, then the paper's light (at `paper`/256 of its strength), its warm tint and the
// frame's flicker, all in one walk over the pixels.
void GreyAndPaper(Pixels& px, int t, int paper, const PaperTables& tables, int frame, float blink) {
    const int flicker = 256 - static_cast<int>(blink * 256 * Unit(static_cast<std::uint32_t>(frame) + 17));
    const int kr = flicker, kg = flicker * (256 - (12 * paper >> 8)) >> 8,
              kb = flicker * (256 - (40 * paper >> 8)) >> 8;
    const int ox = static_cast<int>(Hash(static_cast<std::uint32_t>(frame)) & 0xff);
    const int oy = static_cast<int>(Hash(static_cast<std::uint32_t>(frame) + 1) & 0xff);
    for (int y = 0; y < px.height; ++y) {
        std::uint32_t* row = px.data + static_cast<std::ptrdiff_t>(y) * px.stride;
        const std::uint8_t* light = tables.light.data() + static_cast<std::ptrdiff_t>(y) * tables.w;
        const std::int8_t* grain = tables.grainTile.data() + ((y + oy) & (GrainSide - 1)) * GrainSide;
        for (int x = 0; x < px.width; ++x) {
            const std::uint32_t p = t > 0 ? Grey(row[x], t) : row[x];
            const int full = std::clamp(light[x] + grain[(x + ox) & (GrainSide - 1)], 0, 255) + 1;
            const int m = 256 - (((256 - full) * paper) >> 8);
            const int r = (((p >> 16) & 0xff) * m >> 8) * kr >> 8;
            const int g = (((p >> 8) & 0xff) * m >> 8) * kg >> 8;
            const int b = ((p & 0xff) * m >> 8) * kb >> 8;
            row[x] = (p & 0xff000000u) | static_cast<std::uint32_t>(r << 16 | g << 8 | b);
        }
    }
}

void RunWith(Pixels& px, const EffectParams& params, PaperTables& tables) {
    const int t = static_cast<int>(std::clamp(Param(params, "_Amount"), 0.f, 1.f) * 256);
    const int paper = static_cast<int>(std::clamp(Param(params, "_Paper"), 0.f, 1.f) * 256);
    if (paper <= 0) {
        if (t > 0)
            GreyOnly(px, t);
        return;
    }
    const float v = Param(params, "_Vignette"), b = Param(params, "_MultiplyThirty"),
                g = Param(params, "_BlendFifteen");
    if (!tables.Fits(px.width, px.height, v, b, g))
        tables.Make(px.width, px.height, v, b, g);
    GreyAndPaper(px, t, paper, tables, static_cast<int>(Param(params, "_Frame")),
                 Param(params, "_Blink"));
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
    if (!AnyLookOn(effect.params)) {
        effect.apply = nullptr;
        return;
    }
    if (!effect.apply)
        effect.apply = [tables = std::make_shared<PaperTables>()](Pixels& px, const EffectParams& p) {
            RunWith(px, p, *tables);
        };
}

} // namespace effects

// --- BlackAndWhite ---

BlackAndWhite* BlackAndWhite::_instance() {
    return GameContext::CurrentOrNull() ? State().instance : nullptr;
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
    self->StopAllRoutines();
    float p = 0;
    while (p < 1) {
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

void ApplyPaper::Start() {
    auto* ui = engine::ui::UiSystem::Of(engine());
    if (!effects::Supported(ui)) {
        SetEnabled(false);
        return;
    }
    _running = true;
    effects::Set(*ui, Band, "_Vignette", Vignette);
    effects::Set(*ui, Band, "_MultiplyThirty", Blotches);
    effects::Set(*ui, Band, "_BlendFifteen", Grain);
    effects::Set(*ui, Band, "_Blink", Blink);
    effects::Set(*ui, Band, "_Frame", 0);
    effects::Set(*ui, Band, "_Paper", 1);
}

void ApplyPaper::Update() {
    _clock += engine().time().DeltaTime();
    if (Interval <= 0 || _clock < Interval)
        return;
    _clock = std::fmod(_clock, Interval);
    if (auto* ui = engine::ui::UiSystem::Of(engine()))
        effects::Set(*ui, Band, "_Frame", static_cast<float>(++_frame % 64));
}

void ApplyPaper::OnDestroy() {
    if (_running)
        if (auto* ui = engine::ui::UiSystem::Of(engine()))
            effects::Set(*ui, Band, "_Paper", 0);
}

} // namespace weekwise::activities
