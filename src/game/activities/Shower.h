#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/View.h"
#include "engine/ui/Widget.h"
#include "game/ui/dialogs/Things.h"

#include <vector>

namespace weekwise::engine::ui {
class Sprite;
}

namespace weekwise::activities {

// A small emitter of falling drops: plain rounded panels made under its widget, pooled, each
// falling from the emitter's top edge with a little spread until it passes its bottom edge.
class WaterParticles : public engine::Component {
public:
    float Rate = 120;    // drops a second while playing
    float Speed = 420;   // units a second at the start
    float Gravity = 900; // units a second, each second
    float Spread = 60;   // sideways speed, either way
    engine::ui::Vec2 DropSize{6, 22};
    engine::Color DropColor{0.62f, 0.84f, 0.96f, 0.9f};

    void Play();
    void Stop();
    bool Playing() const { return _playing; }
    // Drops in the air now (stopping lets them fall out).
    int Alive() const;

protected:
    void Update() override;

private:
    struct Drop {
        engine::ui::Sprite* sprite = nullptr;
        engine::ui::Vec2 velocity;
        bool alive = false;
    };
    Drop& Free();

    std::vector<Drop> _drops;
    bool _playing = false;
    float _owed = 0;
};

// The bathroom's shower, filmed by a view that the shower's content shows: curtain, mirror and
// the water change while the player showers.
class ShowerAnimation : public engine::Component {
public:
    engine::ui::Widget* NormalCurtain = nullptr;
    engine::ui::Widget* NormalMirror = nullptr;
    engine::ui::Widget* ShowerCurtain = nullptr;
    engine::ui::Widget* ShowerMirror = nullptr;
    WaterParticles* ParticleEffect = nullptr;

    static ShowerAnimation* GetLast();

    void CameraOn(bool on) { _cameraOn = on; }
    bool CameraOn() const { return _cameraOn; }
    engine::ui::View* Camera() const { return _camera; }
    // The shower from the start, replacing whatever runs.
    void StartShower();
    // The water off and everything back, replacing whatever runs.
    void StartStop();
    bool Busy() const { return _currentRoutine != 0; }
    // The water runs (before the stop routine takes over).
    bool WaterRunning() const { return _showering; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine Showering();
    engine::Routine Stopping();
    static void Shown(engine::ui::Widget* w, bool on);

    static ShowerAnimation* _shower;
    engine::ui::View* _camera = nullptr;
    bool _cameraOn = false;
    bool _showering = false;
    engine::RoutineId _currentRoutine = 0;
};

// The shower's dialog content: the film of the shower.
class ShowerRender : public engine::Component, public ui::IThing, public ui::ITask {
public:
    engine::ui::Widget* Film = nullptr;

    void Show() override;
    void Hide() override;
    content::ActionPtr DoTask() override;

protected:
    void Update() override;
};

} // namespace weekwise::activities
