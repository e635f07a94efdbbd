/*
 * Runs a shower scene: an emitter lets pooled sprites fall past its widget, a routine swaps
 * curtains and mirrors around it on a timetable, and the dialog's content starts that routine and
 * shows its film. The content reaches the animation through GetLast, which gives the instance that
 * woke last, and only while it is active. StartShower and StartStop each stop the running routine
 * first, so one timetable drives the scene at a time. The camera flag outlasts the dialog's Hide
 * and falls when Stopping ends, which takes the film away.
 */
#include "game/activities/Shower.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiSystem.h"
#include "game/world/TheWorld.h"

#include <algorithm>

namespace weekwise::activities {

using engine::Routine;
namespace Wait = engine::Wait;
using world::TheWorld;

// --- the water ---

void WaterParticles::Play() {
    _playing = true;
}

void WaterParticles::Stop() {
    _playing = false;
    // Without this a later Play would begin with part of a drop left over from this run.
    _owed = 0;
}

int WaterParticles::Alive() const {
    return static_cast<int>(
        std::count_if(_drops.begin(), _drops.end(), [](const Drop& d) { return d.alive; }));
}

// Hands out the first dead drop and makes a sprite only when none is dead, so the pool grows to
// the largest number in the air at once. The caller has to set alive itself, or the next call
// returns the same drop. The reference holds only until the next call, since push_back can move
// the vector's contents.
WaterParticles::Drop& WaterParticles::Free() {
    for (auto& d : _drops)
        if (!d.alive)
            return d;
    auto* self = gameObject().GetComponent<engine::ui::Widget>();
    auto& sprite =
        engine::GameObject::Create("Drop", &gameObject()).AddComponent<engine::ui::Sprite>();
    sprite.SetSize(DropSize);
    sprite.SetColor(DropColor);
    sprite.SetCornerRadius(DropSize.x / 2);
    sprite.SetDepth(self ? self->Depth() + 1 : 0);
    _drops.push_back(Drop{&sprite, {}, false});
    return _drops.back();
}

void WaterParticles::Update() {
    auto* self = gameObject().GetComponent<engine::ui::Widget>();
    if (!self)
        return;
    const float dt = engine().time().DeltaTime();
    const float top = self->Height() / 2;
    const float bottom = -self->Height() / 2;
    auto& random = engine().random();
    if (_playing) {
        // Carries the fraction of a drop over to the next frame, so the rate doesn't hang on the
        // frame length: 120 a second over 0.01 s owes 1.2, which gives one drop now and leaves
        // 0.2.
        _owed += Rate * dt;
        for (; _owed >= 1; _owed -= 1) {
            Drop& d = Free();
            d.alive = true;
            const float x = (random.Value() - 0.5f) * self->Width();
            d.sprite->SetPosition(x, top);
            d.velocity = {(random.Value() - 0.5f) * 2 * Spread,
                          -Speed * (0.8f + 0.4f * random.Value())};
            d.sprite->gameObject().SetActive(true);
        }
    }
    // True from the start while playing, since a frame may owe no whole drop yet and the next one
    // still has to come.
    bool falling = _playing;
    for (auto& d : _drops) {
        if (!d.alive)
            continue;
        falling = true;
        d.velocity.y -= Gravity * dt;
        const auto p = d.sprite->Position();
        d.sprite->SetPosition(p.x + d.velocity.x * dt, p.y + d.velocity.y * dt);
        // Tests the place before this frame's move, so a drop is retired on the frame after it
        // crosses the edge.
        if (p.y < bottom) {
            d.alive = false;
            d.sprite->gameObject().SetActive(false);
        }
    }
    // Drops move in Update, which a still window does not wait for: keep the frames coming.
    if (falling)
        if (auto* ui = engine::ui::UiSystem::Of(engine()))
            ui->RequestFrames(0.1);
}

// --- the shower ---

ShowerAnimation* ShowerAnimation::_shower = nullptr;

ShowerAnimation* ShowerAnimation::GetLast() {
    return _shower && _shower->IsActiveAndEnabled() ? _shower : nullptr;
}

void ShowerAnimation::Awake() {
    _shower = this;
    _camera = gameObject().GetComponent<engine::ui::View>();
    _cameraOn = false;
}

void ShowerAnimation::Start() {
    if (ParticleEffect)
        ParticleEffect->Stop();
    Shown(ShowerCurtain, false);
    Shown(ShowerMirror, false);
}

void ShowerAnimation::OnDestroy() {
    // A newer shower may have taken the pointer already, and then it must stay.
    if (_shower == this)
        _shower = nullptr;
}

void ShowerAnimation::Shown(engine::ui::Widget* w, bool on) {
    if (w)
        w->gameObject().SetActive(on);
}

void ShowerAnimation::StartShower() {
    StopRoutine(_currentRoutine);
    // The stopped routine can't clear this any more, so it is cleared here, before Showering sets
    // it again.
    _showering = false;
    _currentRoutine = StartRoutine(Showering());
}

void ShowerAnimation::StartStop() {
    StopRoutine(_currentRoutine);
    _showering = false;
    _currentRoutine = StartRoutine(Stopping());
}

// The water runs for 7.5 s, then Stopping takes five frames and 4.5 s more, about 12 s in all.
// Stopping is awaited inside this routine, so _currentRoutine stands for both stages.
Routine ShowerAnimation::Showering() {
    _showering = true;
    _cameraOn = true;
    Shown(NormalCurtain, false);
    Shown(ShowerCurtain, true);
    if (ParticleEffect)
        ParticleEffect->Play();
    co_await Wait::Seconds(2.5);
    Shown(NormalMirror, false);
    Shown(ShowerMirror, true);
    co_await Wait::Seconds(5);
    _showering = false;
    co_await Stopping();
}

Routine ShowerAnimation::Stopping() {
    for (int i = 0; i < 5; ++i)
        co_await Wait::NextFrame();
    if (ParticleEffect)
        ParticleEffect->Stop();
    co_await Wait::Seconds(0.5);
    Shown(ShowerCurtain, false);
    Shown(NormalCurtain, true);
    co_await Wait::Seconds(2);
    Shown(ShowerMirror, false);
    Shown(NormalMirror, true);
    co_await Wait::Seconds(2);
    _cameraOn = false;
    // Lets Busy turn false, whether this ran alone or at the end of Showering.
    _currentRoutine = 0;
}

// --- the content ---

void ShowerRender::Show() {
    if (auto* shower = ShowerAnimation::GetLast())
        shower->CameraOn(true);
}

void ShowerRender::Hide() {
    // The dialog moves its content out as soon as the shower starts: a shower under way ends
    // by itself.
    if (auto* shower = ShowerAnimation::GetLast(); shower && !shower->WaterRunning())
        shower->StartStop();
}

content::ActionPtr ShowerRender::DoTask() {
    TheWorld::SetState("Groomed", false);
    TheWorld::SetState("Sweaty", false);
    if (auto* shower = ShowerAnimation::GetLast())
        shower->StartShower();
    return nullptr;
}

// Polled each frame because the camera goes off inside Stopping, some time after Hide, with no
// call back to this content.
void ShowerRender::Update() {
    auto* shower = ShowerAnimation::GetLast();
    if (Film)
        Film->gameObject().SetActive(shower && shower->CameraOn());
}

} // namespace weekwise::activities
