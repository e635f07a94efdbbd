#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Resources.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace weekwise::sound {

// The game's one sound player: music by mood, effects, the click, the ticking clock, the
// money count-up and the two mute switches. Every operation is static and makes the player
// (from the template "Sounds/SoundThing") on first use; it then survives scene loads, and its
// switches last for the run. Its instance is the engine's single SoundThing instance of the
// current game context.
//
// Cross-fades are routines of the player, stepped at the end of each frame with t the frame
// time since the fade began. At 60 frames a second a music fade (0.2 s each way), counted in
// frames after a call made between frames (a call during a frame makes that frame the first):
//
//   frame    1..12   old clip, volume 1 - k/12
//   frame   13       new clip starts from its beginning, volume 0
//   frame   14..25   volume (k - 13)/12
//   frame   26       volume 1, done
//
// An effect's fade is 0 s: silent for one frame, then the new clip at full volume.
// Several fades may run on one source at once; each writes the volume every frame and the
// last one to run wins.
class SoundThing final : public engine::Component {
public:
    enum class MusicTypes {
        Main = 0,
        Home = 1,
        FastFood = 2,
        Friends = 3,
        Mall = 4,
        Outdoors = 5,
        Venue = 6,
        Work = 7,
        NormalTask = 8,
        ProblemTask = 9,
        Travel = 10,
        Win = 11,
        Lose = 12,
        EventBad = 13,
    };
    enum class SoundEffects {
        ChaChing = 0,
        MoneyMeter = 1,
        OrderSlip = 2,
        Plate = 3,
        PourWater = 4,
        Tip = 5,
        WorkComplete = 6,
    };

    static constexpr const char* TEMPLATE_LOCATION = "Sounds/SoundThing";
    static constexpr float MusicTransition = 0.2f;
    static constexpr float StingHold = 1.0f;
    static constexpr float TickRamp = 0.5f;
    static constexpr float TickHold = 4.0f;

    // --- the facade ---
    // Switches the music to the mood's song, unless the mood is the one asked for last.
    static void SetSound(MusicTypes mood);
    // Start: the minigame song. Stop: the shift's closing jingle, played once.
    static void MinigameMusic(bool start);
    // Looping again, and the work song.
    static void ResetSoundAfterMinigame();
    static void PlaySoundEffect(SoundEffects effect);
    static void PlayCountUp();
    static void StopCountUp();
    // The bad-news sting on the music, then the music from its beginning.
    static void BadResult();
    // The ticking clock for five seconds over the ducked music.
    static void PlayTick();
    static void Click();
    // Read: the switch is on (before the player exists: as the settings keep it). Write: only
    // if the player exists, for this run (the web view's mute).
    static bool MutedMusic();
    static void SetMutedMusic(bool muted);
    static bool MutedSound();
    static void SetMutedSound(bool muted);
    // The options' switches: set as above and kept in the settings for the next run. A new
    // player starts with what they keep.
    static constexpr const char* MuteMusicKey = "MuteMusic";
    static constexpr const char* MuteSoundKey = "MuteSound";
    static void SwitchMusic(bool muted);
    static void SwitchSound(bool muted);

    // Every clip the player uses, by resource path ("Songs/HomeSong", "Sounds/Click").
    static std::vector<std::string> ClipNames();
    // Plays a clip by resource path: a song on the music source (the mood stays as it was),
    // anything else on the effect source. For the gallery.
    static void PlayClip(std::string_view name);

    // The player, made if there is none yet.
    static SoundThing& Thing();
    // The player if it exists.
    static SoundThing* Existing();
    // Registers the template "Sounds/SoundThing" (done by Thing() when missing).
    static void RegisterTemplate(engine::Resources& resources);

    // --- what the template sets up ---
    engine::audio::AudioSource* MainSong = nullptr; // loops
    engine::audio::AudioSource* ClickSound = nullptr;
    engine::audio::AudioSource* TickingSound = nullptr; // loops
    engine::audio::AudioSource* SoundEffect = nullptr;
    engine::audio::AudioSource* CountUp = nullptr;

    // Songs, loaded from "Songs/" + name when asked for.
    std::string FastFoodSong = "FastFoodSong";
    std::string FriendsSong = "FriendsSong";
    std::string MainThemeSong = "MainThemeSong";
    std::string OutdoorsSong = "OutdoorsSong";
    std::string MallSong = "MallSong";
    std::string VenueSong = "VenueSong";
    std::string WorkSong = "WorkSong";
    std::string HomeSong = "HomeSong";
    std::string TravelSong = "TravelSong";
    std::string WinSong = "WinSong";
    std::string LoseSong = "LoseSong";
    std::string BadEvent = "BadEvent";
    std::string Work_Minigame = "Work_Minigame";

    // Effects, held for the whole run.
    std::shared_ptr<engine::audio::AudioClip> ChaChing;
    std::shared_ptr<engine::audio::AudioClip> MoneyMeter;
    std::shared_ptr<engine::audio::AudioClip> OrderSlip;
    std::shared_ptr<engine::audio::AudioClip> Plate;
    std::shared_ptr<engine::audio::AudioClip> PourWater;
    std::shared_ptr<engine::audio::AudioClip> Tip;
    std::shared_ptr<engine::audio::AudioClip> WorkComplete;

    MusicTypes CurrentMusic() const { return _currentMusic; }
    engine::audio::AudioSource* PlayingSource() const { return _playingSource; }
    const std::shared_ptr<engine::audio::AudioClip>& CurrentClip() const { return _currentClip; }

protected:
    void Awake() override;

private:
    const std::string* SongFor(MusicTypes mood) const;
    const std::shared_ptr<engine::audio::AudioClip>& EffectClip(SoundEffects effect) const;
    std::shared_ptr<engine::audio::AudioClip> LoadSong(const std::string& name);
    void setSound(MusicTypes mood);
    void crossFade(std::shared_ptr<engine::audio::AudioClip> clip,
                   engine::audio::AudioSource* source, float transitionTime);

    engine::Routine changeSong(std::shared_ptr<engine::audio::AudioClip> clip,
                               engine::audio::AudioSource* source, float transitionTime);
    engine::Routine badResult();
    engine::Routine playTick();

    engine::audio::AudioSource* _playingSource = nullptr;
    std::shared_ptr<engine::audio::AudioClip> _currentClip;
    MusicTypes _currentMusic = MusicTypes::EventBad; // so that the first request always plays
    bool _mutedMusic = false;
    bool _mutedSound = false;
};

} // namespace weekwise::sound
