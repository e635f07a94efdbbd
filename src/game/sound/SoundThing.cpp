/*
 * Plays the game's music and sound effects through one SoundThing per game context, built from a
 * template the first time a call needs it. The static methods fetch that instance with Thing() and
 * start routines on it. Music moods, minigame music and the bad-result sting all go through
 * changeSong on MainSong, and effects use the same routine on their own source with no fade.
 * changeSong records the source it drives in _playingSource, which playTick reads to know what to
 * dim under the clock. The mute switches live in the instance and, across runs, in the context's
 * settings.
 */
#include "game/sound/SoundThing.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/context/GameContext.h"
#include "game/sound/AudioSetup.h"

#include <algorithm>
#include <cassert>

namespace weekwise::sound {

using engine::Routine;
namespace Wait = engine::Wait;
using engine::audio::AudioClip;
using engine::audio::AudioSource;

namespace {

// PlayClip also uses this prefix to tell a song from an effect.
constexpr const char* SongFolder = "Songs/";
constexpr const char* EffectFolder = "Sounds/";
// The three clips the template gives its own sources.
constexpr const char* ClickClip = "Sounds/Click";
constexpr const char* TickClip = "Sounds/ClockTick";
constexpr const char* CountUpClip = "Sounds/CountUp";
// Frame times add up in floats; without slack the last step of a fade would fall a hair past
// its end and be skipped.
constexpr double TimeSlack = 1e-5;

std::shared_ptr<AudioClip> LoadClip(const std::string& name) {
    return engine::Engine::Current().resources().Load<AudioClip>(name);
}

// Fraction of a fade of length `total` after `t`; a fade of no length is over at once.
float Progress(double t, float total) {
    // The cap holds the result at 1 when a frame overshoots the end: t = 0.5 of total 2 gives
    // 0.25, and t = 2.3 gives 1. Testing total first avoids a division by zero.
    return total > 0 ? static_cast<float>(std::min(1.0, t / total)) : 1.0f;
}

float FrameTime() {
    return engine::Engine::Current().time().DeltaTime();
}

} // namespace

// --- the player ---

namespace {
// A stored switch counts as on for any value but 0. A missing key or a missing context reads as
// not muted.
bool Kept(const char* key) {
    auto* context = GameContext::CurrentOrNull();
    return context && context->Settings().GetInt(key, 0) != 0;
}
} // namespace

// Looks the instance up without creating it, so it can be called before any sound has played.
// Returns null when there is no context or no SoundThing yet.
SoundThing* SoundThing::Existing() {
    auto* context = GameContext::CurrentOrNull();
    return context ? context->Engine().Instance<SoundThing>() : nullptr;
}

// Gives the instance, building it on first use; this path needs a current GameContext. A template
// that is already registered under the location is kept, and the default one is registered only if
// there is none.
SoundThing& SoundThing::Thing() {
    if (auto* thing = Existing())
        return *thing;
    auto& resources = GameContext::Current().Engine().resources();
    if (!resources.HasTemplate(TEMPLATE_LOCATION))
        RegisterTemplate(resources);
    resources.Instantiate(TEMPLATE_LOCATION);
    auto* thing = Existing();
    assert(thing && "the template Sounds/SoundThing must hold a SoundThing");
    // The stored switches are applied only now because both setters do nothing until Existing()
    // finds an instance.
    SetMutedMusic(Kept(MuteMusicKey));
    SetMutedSound(Kept(MuteSoundKey));
    return *thing;
}

void SoundThing::RegisterTemplate(engine::Resources& resources) {
    resources.RegisterTemplate(TEMPLATE_LOCATION,
                               [](engine::GameObject* parent) -> engine::GameObject& {
                                   // Runs when the template is instantiated, not when it is
                                   // registered, so the backend is settled at the first sound
                                   // request.
                                   auto& backend = Backend();
                                   auto& object = engine::GameObject::Create("SoundThing", parent);
                                   auto& main = object.AddComponent<AudioSource>(backend);
                                   auto& click = object.AddComponent<AudioSource>(backend);
                                   auto& ticking = object.AddComponent<AudioSource>(backend);
                                   auto& effect = object.AddComponent<AudioSource>(backend);
                                   auto& countUp = object.AddComponent<AudioSource>(backend);
                                   // Only the music and the clock loop. MinigameMusic turns the
                                   // music's loop off for a while and ResetSoundAfterMinigame
                                   // turns it on again.
                                   main.SetLoop(true);
                                   ticking.SetLoop(true);
                                   click.SetClip(LoadClip(ClickClip));
                                   ticking.SetClip(LoadClip(TickClip));
                                   countUp.SetClip(LoadClip(CountUpClip));

                                   auto& thing = object.AddComponent<SoundThing>();
                                   thing.MainSong = &main;
                                   thing.ClickSound = &click;
                                   thing.TickingSound = &ticking;
                                   thing.SoundEffect = &effect;
                                   thing.CountUp = &countUp;
                                   const std::string effects = EffectFolder;
                                   // These clips are held by the instance from the start, so
                                   // playing an effect needs no load, unlike songs, which LoadSong
                                   // fetches when they are wanted.
                                   thing.ChaChing = LoadClip(effects + "ChaChing");
                                   thing.MoneyMeter = LoadClip(effects + "MoneyMeter");
                                   thing.OrderSlip = LoadClip(effects + "OrderSlip");
                                   thing.Plate = LoadClip(effects + "Plate");
                                   thing.PourWater = LoadClip(effects + "PourWater");
                                   thing.Tip = LoadClip(effects + "Tip");
                                   thing.WorkComplete = LoadClip(effects + "WorkComplete");
                                   return object;
                               });
}

// Registers the instance that Existing() looks up. The template fills in the sources and clips
// after adding this component, so nothing here may read them.
void SoundThing::Awake() {
    ClaimInstance<SoundThing>();
}

// Lists 23 clip paths: 13 songs, 7 effects and the 3 clips of the template's own sources. The
// names are written out here apart from the code that loads them, so a new clip has to be added in
// both places.
std::vector<std::string> SoundThing::ClipNames() {
    std::vector<std::string> names;
    for (const char* song : {"MainThemeSong", "HomeSong", "FastFoodSong", "FriendsSong", "MallSong",
                             "OutdoorsSong", "VenueSong", "WorkSong", "TravelSong", "WinSong",
                             "LoseSong", "BadEvent", "Work_Minigame"})
        names.push_back(std::string(SongFolder) + song);
    for (const char* effect :
         {"ChaChing", "MoneyMeter", "OrderSlip", "Plate", "PourWater", "Tip", "WorkComplete"})
        names.push_back(std::string(EffectFolder) + effect);
    for (const char* own : {ClickClip, TickClip, CountUpClip})
        names.emplace_back(own);
    return names;
}

// Points at the instance's own string, so the result is valid only as long as the instance. Null
// means the mood has no song and the music should stay as it is.
const std::string* SoundThing::SongFor(MusicTypes mood) const {
    switch (mood) {
    case MusicTypes::Main:
        return &MainThemeSong;
    case MusicTypes::Home:
        return &HomeSong;
    case MusicTypes::FastFood:
        return &FastFoodSong;
    case MusicTypes::Friends:
        return &FriendsSong;
    case MusicTypes::Mall:
        return &MallSong;
    case MusicTypes::Outdoors:
        return &OutdoorsSong;
    case MusicTypes::Venue:
        return &VenueSong;
    case MusicTypes::Work:
        return &WorkSong;
    case MusicTypes::Travel:
        return &TravelSong;
    case MusicTypes::Win:
        return &WinSong;
    case MusicTypes::Lose:
        return &LoseSong;
    case MusicTypes::NormalTask:
    case MusicTypes::ProblemTask:
    case MusicTypes::EventBad:
        return nullptr;
    }
    return nullptr;
}

// Returns a reference to the member, which may hold null if its clip did not load; PlaySoundEffect
// checks for that.
const std::shared_ptr<AudioClip>& SoundThing::EffectClip(SoundEffects effect) const {
    switch (effect) {
    case SoundEffects::ChaChing:
        return ChaChing;
    case SoundEffects::MoneyMeter:
        return MoneyMeter;
    case SoundEffects::OrderSlip:
        return OrderSlip;
    case SoundEffects::Plate:
        return Plate;
    case SoundEffects::PourWater:
        return PourWater;
    case SoundEffects::Tip:
        return Tip;
    case SoundEffects::WorkComplete:
        return WorkComplete;
    }
    return ChaChing;
}

std::shared_ptr<AudioClip> SoundThing::LoadSong(const std::string& name) {
    auto& resources = engine().resources();
    auto clip = resources.Load<AudioClip>(SongFolder + name);
    // The song being left stays loaded while its source still holds it.
    resources.ReleaseUnused();
    // Replaced only after a successful load, so a missing song leaves the previous clip held here.
    if (clip)
        _currentClip = clip;
    return clip;
}

// --- music ---

void SoundThing::SetSound(MusicTypes mood) {
    Thing().setSound(mood);
}

void SoundThing::setSound(MusicTypes mood) {
    if (mood == _currentMusic)
        return;
    // The mood is remembered even if it has no song. Going Home, EventBad, Home therefore leaves
    // the home song playing at the second step and fades it in anew at the third.
    _currentMusic = mood;
    const std::string* song = SongFor(mood);
    if (!song)
        return;
    if (auto clip = LoadSong(*song))
        crossFade(std::move(clip), MainSong, MusicTransition);
}

void SoundThing::crossFade(std::shared_ptr<AudioClip> clip, AudioSource* source,
                           float transitionTime) {
    StartRoutine(changeSong(std::move(clip), source, transitionTime));
}

// Fades the source out, swaps the clip at silence and fades it in again, one step a frame. The
// clip is taken by value so that the routine owns it until the swap. With a transition of 0 each
// loop normally makes a single pass, so an effect starts after a wait of one frame.
Routine SoundThing::changeSong(std::shared_ptr<AudioClip> clip, AudioSource* source,
                               float transitionTime) {
    _playingSource = source;
    double t = 0;
    while (t <= transitionTime + TimeSlack) {
        source->SetVolume(1 - Progress(t, transitionTime));
        co_await Wait::EndOfFrame();
        t += FrameTime();
    }
    // The loop rarely ends exactly on the mark: with a transition of 1 and frames of 0.4 its last
    // step is at 0.8, volume 0.2. This brings it to full silence before the swap.
    source->SetVolume(0);
    source->SetClip(std::move(clip));
    source->Play();
    t = 0;
    while (t <= transitionTime + TimeSlack) {
        source->SetVolume(Progress(t, transitionTime));
        co_await Wait::EndOfFrame();
        t += FrameTime();
    }
    source->SetVolume(1);
}

// Starting fades to the minigame song; ending fades to the WorkComplete clip on the music source,
// so that clip obeys the music switch and not the sound one. _currentMusic is left alone
// throughout.
void SoundThing::MinigameMusic(bool start) {
    auto& thing = Thing();
    if (start) {
        if (auto clip = thing.LoadSong(thing.Work_Minigame))
            thing.crossFade(std::move(clip), thing.MainSong, MusicTransition);
        return;
    }
    if (thing.WorkComplete)
        thing.crossFade(thing.WorkComplete, thing.MainSong, MusicTransition);
    // The closing clip should play once. The loop stays off until ResetSoundAfterMinigame.
    thing.MainSong->SetLoop(false);
}

void SoundThing::ResetSoundAfterMinigame() {
    auto& thing = Thing();
    thing.MainSong->SetLoop(true);
    // Loaded directly because setSound(Work) would return at once if the mood was still Work.
    if (auto clip = thing.LoadSong(thing.WorkSong))
        thing.crossFade(std::move(clip), thing.MainSong, MusicTransition);
}

void SoundThing::BadResult() {
    auto& thing = Thing();
    thing.StartRoutine(thing.badResult());
}

Routine SoundThing::badResult() {
    _playingSource = MainSong;
    // Taken before the sting replaces it; this copy keeps the interrupted song alive until it is
    // faded back in.
    auto remembered = MainSong->Clip();
    auto sting = LoadSong(BadEvent);
    if (!sting)
        co_return;
    co_await changeSong(std::move(sting), MainSong, MusicTransition);
    // The hold begins once the sting has faded in fully.
    co_await Wait::Seconds(StingHold);
    co_await changeSong(std::move(remembered), MainSong, MusicTransition);
}

// --- the ticking clock ---

void SoundThing::PlayTick() {
    auto& thing = Thing();
    thing.StartRoutine(thing.playTick());
}

// Fades the ticking in while the current source drops to half volume, holds, then reverses both
// and stops the clock.
Routine SoundThing::playTick() {
    TickingSound->SetVolume(0);
    TickingSound->Play();
    const float rate = 1.0f / TickRamp;
    float p = 0;
    while (p < 1) {
        co_await Wait::EndOfFrame();
        // The slack makes a sum that lands a hair under 1 finish on this frame instead of taking
        // one more.
        p = std::min(1.0f, p + rate * FrameTime() + static_cast<float>(TimeSlack));
        if (_playingSource)
            _playingSource->SetVolume((2 - p) / 2);
        TickingSound->SetVolume(p);
    }
    co_await Wait::Seconds(TickHold);
    p = 0;
    while (p < 1) {
        co_await Wait::EndOfFrame();
        p = std::min(1.0f, p + rate * FrameTime() + static_cast<float>(TimeSlack));
        if (_playingSource)
            _playingSource->SetVolume((1 + p) / 2);
        TickingSound->SetVolume(1 - p);
    }
    TickingSound->Stop();
}

// --- effects ---

void SoundThing::PlaySoundEffect(SoundEffects effect) {
    auto& thing = Thing();
    if (thing._mutedSound)
        return;
    if (const auto& clip = thing.EffectClip(effect))
        thing.crossFade(clip, thing.SoundEffect, 0);
}

void SoundThing::PlayCountUp() {
    auto& thing = Thing();
    if (!thing._mutedSound)
        thing.CountUp->Play();
}

void SoundThing::StopCountUp() {
    auto& thing = Thing();
    if (!thing._mutedSound)
        thing.CountUp->Stop();
}

void SoundThing::Click() {
    auto& thing = Thing();
    if (!thing._mutedSound)
        thing.ClickSound->Play();
}

// Takes a full path: "Songs/HomeSong" fades in on the music source, "Sounds/Tip" plays at once as
// an effect. The sound switch stops only the latter, since the music source carries its own mute.
// A name that does not load is ignored.
void SoundThing::PlayClip(std::string_view name) {
    auto& thing = Thing();
    const bool song = name.starts_with(SongFolder);
    if (!song && thing._mutedSound)
        return;
    auto clip = thing.engine().resources().Load<AudioClip>(std::string(name));
    if (!clip)
        return;
    if (song)
        thing.crossFade(std::move(clip), thing.MainSong, MusicTransition);
    else
        thing.crossFade(std::move(clip), thing.SoundEffect, 0);
}

// --- the switches ---

bool SoundThing::MutedMusic() {
    // Asking does not create the player; without one, the stored switch answers.
    auto* thing = Existing();
    return thing ? thing->_mutedMusic : Kept(MuteMusicKey);
}

void SoundThing::SetMutedMusic(bool muted) {
    if (auto* thing = Existing()) {
        thing->_mutedMusic = muted;
        // Muting leaves the song and its fades running silently, so unmuting needs no restart.
        thing->MainSong->SetMute(muted);
    }
}

bool SoundThing::MutedSound() {
    auto* thing = Existing();
    return thing ? thing->_mutedSound : Kept(MuteSoundKey);
}

void SoundThing::SetMutedSound(bool muted) {
    if (auto* thing = Existing())
        thing->_mutedSound = muted;
}

void SoundThing::SwitchMusic(bool muted) {
    // Makes sure an instance exists, as the setter would otherwise do nothing. Creating it applies
    // the old stored value, which the next line overrides.
    Thing();
    SetMutedMusic(muted);
    GameContext::Current().Settings().SetInt(MuteMusicKey, muted ? 1 : 0);
}

void SoundThing::SwitchSound(bool muted) {
    // Same order as in SwitchMusic: instance, live flag, then the stored 1 or 0 that Kept reads
    // next time.
    Thing();
    SetMutedSound(muted);
    GameContext::Current().Settings().SetInt(MuteSoundKey, muted ? 1 : 0);
}

} // namespace weekwise::sound
