#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/render/Painter.h"
#include "engine/ui/Widget.h"

#include <cstdint>
#include <vector>

namespace weekwise::engine::ui {
class UiSystem;
}

namespace weekwise::activities {

// The two full-screen looks of a scene, run over a band's layer (the world band: the place's
// background) by one pass of the CPU over its pixels. Both write named parameters into the
// band's effect; the pass reads them:
//   "_Amount"           0 in colour .. 1 all grey              (BlackAndWhite)
//   "_Paper"            0 off .. 1 the old-paper look in full  (ApplyPaper)
//   "_Vignette", "_MultiplyThirty", "_BlendFifteen"  strengths of the dark edges, the
//                       blotches and the grain; "_Blink" a flicker of the light;
//                       "_Frame" which grain pattern shows (changes every interval)
// With every look at zero the band has no effect at all, so it costs nothing.
namespace effects {

// The pass itself, with tables made once per layer size (the vignette and blotches as one
// multiplier per pixel, the grain as a tile that wraps).
void Run(engine::render::Pixels& px, const engine::render::EffectParams& params);

// Whether a layer effect can run here: a UI system with a renderer that draws. Off, the first
// look of the run that asks logs one warning and every look switches itself off.
bool Supported(const engine::ui::UiSystem* ui);

// Sets a parameter of a band's effect and keeps the effect on only while some look is on.
void Set(engine::ui::UiSystem& ui, engine::ui::Band band, const char* name, float value);

} // namespace effects

// The fade from grey to colour on entering a scene, and back on leaving it (the location
// change waits for RemoveColor before it loads the next scene).
class BlackAndWhite : public engine::Component {
public:
    engine::ui::Band Band = engine::ui::Band::World;
    static constexpr float FadeIn = 1.0f;
    static constexpr float FadeOut = 0.5f;

    static BlackAndWhite* _instance();
    // Greys the scene over half a second; ends at once without an active instance.
    static engine::Routine RemoveColor();

    float Amount() const { return _blackAndWhiteAmount; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine Fade(float from, float to, float seconds);
    void Apply();

    float _blackAndWhiteAmount = 1;
    bool _running = false;
};

// The old-paper look: dark edges, soft blotches and a grain that changes every Interval
// seconds with a slight flicker of the light.
class ApplyPaper : public engine::Component {
public:
    engine::ui::Band Band = engine::ui::Band::World;
    float Vignette = 0.55f;
    float Blotches = 0.35f;
    float Grain = 0.5f;
    float Blink = 0.04f;
    float Interval = 0.12f;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Apply();
    float _clock = 0;
    int _frame = 0;
    bool _running = false;
};

} // namespace weekwise::activities
