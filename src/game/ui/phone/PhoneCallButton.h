#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/content/Dialogs.h"
#include "game/ui/phone/PhoneRouting.h"

#include <deque>

namespace weekwise::engine::ui {
class Button;
class Sprite;
} // namespace weekwise::engine::ui

namespace weekwise::ui {

// The call button of a scene: shown while a call rings, wobbling, until it is tapped (the
// phone opens on the call) or the call times out (it becomes a missed call).
//
// Wobble, per frame: t = (t + frame time x 16 pi) mod 32 pi; for t > 16 pi the button is
// turned by sin(t) x 10 degrees, else it rests: one second still, one second of eight shakes.
//
// Time-out: the call rings while (less than 15 s of frame time have passed, or the tutorial
// has not been shown yet) and less than 36 game minutes have passed since it started.
//
// A call that comes while another rings waits, and rings once that one is over and the
// phone has been put down: calls never ring on top of each other. A call waits, unrung, while
// a dialog shows, and a ringing one steps aside when a dialog comes over it.
class PhoneCallButton : public engine::Component {
public:
    static constexpr float RingSeconds = 15;
    static constexpr int RingGameMinutes = 36;
    static constexpr const char* CELL_PHONE_CALL = "UI/CellPhoneCall";

    // The picture that shows the wobble (turned versions of the call picture).
    engine::ui::Sprite* Icon = nullptr;

    static PhoneCallButton* _last();
    static void Ring(const content::DialogPtr& call);
    // Rings a call of the content with its offer pending (the routing's ShowYesOrNoChoicePhone).
    static void Ring(const CallPtr& call, const OfferPtr& offer);
    static void MissCall();

    void Show(const content::DialogPtr& call);
    void OnClick_Button();

    bool ringing = false;
    const content::DialogPtr& Data() const { return _data; }
    bool Shown() const;
    float Rotation() const { return _rotation; }
    std::size_t Waiting() const { return _waiting.size(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct Call {
        content::DialogPtr dialog;
        CallPtr call;
        OfferPtr offer;
        bool fromContent = false;
    };
    void Enqueue(Call call);
    void StartRinging(const Call& call);
    void RingNext();
    // Rings the next waiting call once no call and no dialog shows.
    void RingWhenFree();
    void HideButton();
    void SetRotation(float degrees);
    engine::Routine Wobble();
    engine::Routine Timeout();
    engine::Routine RingNextWhenFree();

    content::DialogPtr _data;
    Call _current;
    std::deque<Call> _waiting;
    engine::ui::Button* _fun = nullptr;
    engine::RoutineId _wobble = 0, _timeout = 0, _next = 0;
    float _rotation = 0;
};

} // namespace weekwise::ui
