/*
 * Checks the sound player and the choice of its audio output by driving the engine frame by frame
 * and reading back what was played. Requests go through SoundThing's static functions to its audio
 * sources, and the silent backend's record then gives the clip, volume and loop flag of a channel.
 * Song changes need frames to run before a result shows, so the tests either settle a mood with
 * frames to spare or count frames exactly. The last tests pick the output with ConfigureAudio,
 * which has to come before the player exists.
 */
#include "engine/audio/SilentBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/context/GameContext.h"
#include "game/sound/AudioSetup.h"
#include "game/sound/SoundThing.h"
#include "game/sound/VideoMute.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <string>
#include <vector>
#include "support/TestSupport.h"

using namespace weekwise;
using namespace weekwise::sound;
using engine::audio::SilentBackend;
using Mood = SoundThing::MusicTypes;
using Effect = SoundThing::SoundEffects;

namespace {

// A fresh context per test; the player runs on the silent backend, which records every clip.
class SoundTest : public ::testing::Test {
protected:
    ScopedGameContext context;
    // Initialised from context, so it must stay declared after it. The member shares its name with
    // the engine namespace, which still works in names such as engine::LogCapture because lookup
    // before :: ignores variables.
    engine::Engine& engine = context->Engine();

    SoundThing& Thing() { return SoundThing::Thing(); }
    // The sound:: prefix is needed because this member hides the free function. Casting to a
    // reference throws std::bad_cast if another backend is active, so a wrong set-up fails at
    // once.
    SilentBackend& Backend() { return dynamic_cast<SilentBackend&>(sound::Backend()); }
    int Channel(engine::audio::AudioSource* source) { return source->Channel(); }
    std::vector<std::string> PlayedOn(engine::audio::AudioSource* source) {
        return Backend().PlayedOn(source->Channel());
    }
    std::string Music() { return Backend().ClipOn(Thing().MainSong->Channel()); }
    float MusicVolume() { return Thing().MainSong->Volume(); }
    // A mood asked for and its cross-fade run to the end.
    void Settle(Mood mood) {
        SoundThing::SetSound(mood);
        // A full change takes 26 frames (12 out, one to swap, 12 in, one to finish), so 30 leaves
        // four spare.
        engine.RunFrames(30);
    }
};

TEST_F(SoundTest, ThePlayerIsMadeOnFirstUseAndSurvivesSceneLoads) {
    // Existing() only looks, while Click() creates the player on demand; calling Thing() here
    // would spoil the check.
    EXPECT_FALSE(SoundThing::Existing());
    SoundThing::Click();
    SoundThing* thing = SoundThing::Existing();
    ASSERT_TRUE(thing);
    engine.RegisterScene("Street", [](engine::Engine&) {});
    engine.LoadSceneNow("Street");
    EXPECT_EQ(SoundThing::Existing(), thing);

    // A second copy of the template gives way to the first.
    engine.resources().Instantiate(SoundThing::TEMPLATE_LOCATION);
    engine.RunFrames(1);
    EXPECT_EQ(SoundThing::Existing(), thing);
    EXPECT_EQ(engine.FindComponents<SoundThing>().size(), 1u);
}

// Frame by frame at 60 frames a second: 12 frames out, the new song, 12 frames in.
TEST_F(SoundTest, MusicCrossFadesFrameByFrame) {
    Settle(Mood::Main);
    ASSERT_EQ(Music(), "Songs/MainThemeSong");
    ASSERT_FLOAT_EQ(MusicVolume(), 1.0f);

    SoundThing::SetSound(Mood::Home);
    // The volume falls by 1/12 a frame: frame 6 reads 0.5 and frame 12 reads 0, with the old song
    // still on the channel.
    for (int k = 1; k <= 12; ++k) {
        engine.RunFrames(1);
        EXPECT_NEAR(MusicVolume(), 1 - k / 12.0, 1e-3) << "frame " << k;
        EXPECT_EQ(Music(), "Songs/MainThemeSong") << "frame " << k;
    }
    // Frame 13 swaps the clip while the volume is zero, so the cut is not heard.
    engine.RunFrames(1);
    EXPECT_EQ(Music(), "Songs/HomeSong");
    EXPECT_FLOAT_EQ(MusicVolume(), 0.0f);
    // Subtracting 13 skips the fade-out and the swap: frame 14 gives 1/12 and frame 25 gives
    // 12/12.
    for (int k = 14; k <= 25; ++k) {
        engine.RunFrames(1);
        EXPECT_NEAR(MusicVolume(), (k - 13) / 12.0, 1e-3) << "frame " << k;
    }
    engine.RunFrames(1);
    EXPECT_FLOAT_EQ(MusicVolume(), 1.0f);
    EXPECT_EQ(Thing().PlayingSource(), Thing().MainSong);
    EXPECT_TRUE(Backend().LoopOf(Channel(Thing().MainSong)));
}

TEST_F(SoundTest, EveryMoodPlaysItsSong) {
    struct Case {
        Mood mood;
        const char* song; // null: the music does not change
    };
    const Case cases[] = {
        {Mood::Main, "Songs/MainThemeSong"},    {Mood::Home, "Songs/HomeSong"},
        {Mood::FastFood, "Songs/FastFoodSong"}, {Mood::Friends, "Songs/FriendsSong"},
        {Mood::Mall, "Songs/MallSong"},         {Mood::NormalTask, nullptr},
        {Mood::Outdoors, "Songs/OutdoorsSong"}, {Mood::Venue, "Songs/VenueSong"},
        {Mood::ProblemTask, nullptr},           {Mood::Work, "Songs/WorkSong"},
        {Mood::Travel, "Songs/TravelSong"},     {Mood::EventBad, nullptr},
        {Mood::Win, "Songs/WinSong"},           {Mood::Lose, "Songs/LoseSong"},
    };
    // Carries the last song across the null rows, so the order of the rows matters: NormalTask
    // follows Mall and must still find MallSong, EventBad follows Travel and must find TravelSong.
    std::string playing;
    for (const auto& c : cases) {
        Settle(c.mood);
        if (c.song)
            playing = c.song;
        EXPECT_EQ(Music(), playing) << static_cast<int>(c.mood);
        // The mood is recorded even when it has no song of its own.
        EXPECT_EQ(Thing().CurrentMusic(), c.mood);
    }
}

TEST_F(SoundTest, TheSameMoodTwiceStartsItsSongOnce) {
    Settle(Mood::Home);
    Settle(Mood::Home);
    // The record gains an entry for each start, so a restart of the same song would show up as a
    // second one.
    EXPECT_EQ(PlayedOn(Thing().MainSong), std::vector<std::string>{"Songs/HomeSong"});
}

// A request is compared with the current mood, not with the song playing. NormalTask replaces Home
// as the mood, so asking for Home again counts as a change and restarts the song that never
// stopped.
TEST_F(SoundTest, ATaskMoodKeepsTheSongAndTheSameMoodThenStartsItAgain) {
    Settle(Mood::Home);
    Settle(Mood::NormalTask);
    EXPECT_EQ(Music(), "Songs/HomeSong");
    EXPECT_EQ(PlayedOn(Thing().MainSong).size(), 1u);
    SoundThing::SetSound(Mood::Home);
    // Six of the twelve fade-out frames leave 1 - 6/12. The 24 frames further down bring the total
    // to 30, past the 26 a change needs.
    engine.RunFrames(6);
    EXPECT_NEAR(MusicVolume(), 0.5, 1e-3) << "the home song fades out";
    engine.RunFrames(24);
    EXPECT_EQ(PlayedOn(Thing().MainSong),
              (std::vector<std::string>{"Songs/HomeSong", "Songs/HomeSong"}));
}

TEST_F(SoundTest, AMissingSongWarnsAndLeavesTheMusic) {
    Settle(Mood::Home);
    // Only the bare name is set; the folder is added at lookup, as the warning text shows. The
    // failed lookup leaves the song at full volume, yet the mood still moves on to Mall.
    Thing().MallSong = "NoSuchSong";
    engine::LogCapture log;
    Settle(Mood::Mall);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("Songs/NoSuchSong"));
    EXPECT_EQ(Music(), "Songs/HomeSong");
    EXPECT_FLOAT_EQ(MusicVolume(), 1.0f);
    EXPECT_EQ(Thing().CurrentMusic(), Mood::Mall);
}

TEST_F(SoundTest, AnEffectCutsInOnTheNextFrameAtFullVolume) {
    struct Case {
        Effect effect;
        const char* clip;
    };
    const Case cases[] = {
        {Effect::ChaChing, "Sounds/ChaChing"},         {Effect::MoneyMeter, "Sounds/MoneyMeter"},
        {Effect::OrderSlip, "Sounds/OrderSlip"},       {Effect::Plate, "Sounds/Plate"},
        {Effect::PourWater, "Sounds/PourWater"},       {Effect::Tip, "Sounds/Tip"},
        {Effect::WorkComplete, "Sounds/WorkComplete"},
    };
    auto* source = Thing().SoundEffect;
    for (const auto& c : cases) {
        SoundThing::PlaySoundEffect(c.effect);
        // The volume drops inside the call, before any frame runs. The new clip follows one frame
        // later with no fade-in.
        EXPECT_FLOAT_EQ(source->Volume(), 0.0f) << c.clip << ": the old effect is cut";
        engine.RunFrames(1);
        EXPECT_EQ(Backend().ClipOn(source->Channel()), c.clip);
        EXPECT_FLOAT_EQ(source->Volume(), 1.0f);
        EXPECT_FALSE(Backend().LoopOf(source->Channel()));
    }
    // All rows share one source, so seven requests must leave seven entries in its record.
    EXPECT_EQ(PlayedOn(source).size(), std::size(cases));
    EXPECT_EQ(Thing().PlayingSource(), source);
}

TEST_F(SoundTest, ClickAndCountUpPlayOnTheirOwnSources) {
    SoundThing::Click();
    SoundThing::PlayCountUp();
    // No frame has run yet: unlike songs and effects, these two start inside the call.
    EXPECT_EQ(Backend().ClipOn(Channel(Thing().ClickSound)), "Sounds/Click");
    EXPECT_EQ(Backend().ClipOn(Channel(Thing().CountUp)), "Sounds/CountUp");
    SoundThing::StopCountUp();
    EXPECT_FALSE(Thing().CountUp->IsPlaying());
}

TEST_F(SoundTest, MutedSoundSilencesEffectsButNotMusicTickOrSting) {
    // The player has to exist first, because the mute switches do nothing without one.
    SoundThing::Thing();
    SoundThing::SetMutedSound(true);
    EXPECT_TRUE(SoundThing::MutedSound());
    SoundThing::PlaySoundEffect(Effect::Plate);
    SoundThing::PlayCountUp();
    SoundThing::Click();
    Settle(Mood::Home);
    SoundThing::PlayTick();
    SoundThing::BadResult();
    // Twenty frames let the sting replace the song in frame 13 but are too few for the song to
    // return, hence exactly two entries in the music record.
    engine.RunFrames(20);
    EXPECT_TRUE(PlayedOn(Thing().SoundEffect).empty());
    EXPECT_TRUE(PlayedOn(Thing().CountUp).empty());
    EXPECT_TRUE(PlayedOn(Thing().ClickSound).empty());
    EXPECT_EQ(PlayedOn(Thing().TickingSound), std::vector<std::string>{"Sounds/ClockTick"});
    EXPECT_EQ(PlayedOn(Thing().MainSong),
              (std::vector<std::string>{"Songs/HomeSong", "Songs/BadEvent"}));
}

TEST_F(SoundTest, MutedMusicKeepsPlayingAtVolumeZero) {
    Settle(Mood::Home);
    SoundThing::SetMutedMusic(true);
    EXPECT_TRUE(SoundThing::MutedMusic());
    const int channel = Channel(Thing().MainSong);
    // Read from the backend rather than the source, since this is the volume that reaches the
    // output.
    EXPECT_FLOAT_EQ(Backend().VolumeOf(channel), 0.0f);
    Settle(Mood::Mall); // fades write volumes; the switch still holds
    EXPECT_EQ(Music(), "Songs/MallSong");
    EXPECT_FLOAT_EQ(Backend().VolumeOf(channel), 0.0f);
    SoundThing::SetMutedMusic(false);
    // Full volume is back without running a frame, because the fade to the new song ended while
    // the music was muted.
    EXPECT_FLOAT_EQ(Backend().VolumeOf(channel), 1.0f);
}

TEST_F(SoundTest, SwitchesNeedAPlayerAndDoNotMakeOne) {
    SoundThing::SetMutedMusic(true);
    SoundThing::SetMutedSound(true);
    // The requests are dropped, not remembered, and the getters answer false without creating a
    // player.
    EXPECT_FALSE(SoundThing::MutedMusic());
    EXPECT_FALSE(SoundThing::MutedSound());
    EXPECT_FALSE(SoundThing::Existing());
}

TEST_F(SoundTest, VideoMuteGivesBackOnlyWhatItTook) {
    Settle(Mood::Home);
    VideoMute::Mute();
    EXPECT_TRUE(SoundThing::MutedMusic());
    // The flag tells whether the music was already muted when Mute() was called. Here it is false,
    // so UnMute() turns the music on again; in the second round it is true and UnMute() leaves the
    // music muted.
    EXPECT_FALSE(VideoMute::MutedOnVideoLaunch());
    VideoMute::UnMute();
    EXPECT_FALSE(SoundThing::MutedMusic());

    SoundThing::SetMutedMusic(true);
    VideoMute::Mute();
    EXPECT_TRUE(VideoMute::MutedOnVideoLaunch());
    VideoMute::UnMute();
    EXPECT_TRUE(SoundThing::MutedMusic()) << "muted before the page opened, muted after";
}

// Frame by frame: 30 frames of ducking, 4 s held, 30 frames back, then the tick stops.
TEST_F(SoundTest, TheTickingClockDucksTheMusic) {
    Settle(Mood::Home);
    SoundThing::PlayTick();
    auto* tick = Thing().TickingSound;
    EXPECT_EQ(Backend().ClipOn(tick->Channel()), "Sounds/ClockTick");
    EXPECT_TRUE(Backend().LoopOf(tick->Channel()));
    EXPECT_FLOAT_EQ(tick->Volume(), 0.0f);
    // The music loses 1/60 a frame down to half volume while the tick gains 1/30 up to full: at
    // frame 15 they stand at 0.75 and 0.5.
    for (int k = 1; k <= 30; ++k) {
        engine.RunFrames(1);
        EXPECT_NEAR(MusicVolume(), 1 - k / 60.0, 1e-3) << "frame " << k;
        EXPECT_NEAR(tick->Volume(), k / 30.0, 1e-3) << "frame " << k;
    }
    engine.RunFrames(238); // frame 268, still held
    EXPECT_FLOAT_EQ(MusicVolume(), 0.5f);
    EXPECT_FLOAT_EQ(tick->Volume(), 1.0f);
    EXPECT_TRUE(tick->IsPlaying());
    // The hold ends 4 s after the ramp: the way back starts in frame 270.
    engine.RunFrames(2);
    // Frame 270 is the first of 30 steps back: the music is at about 0.517 and the tick at 29/30.
    EXPECT_NEAR(MusicVolume(), (1 + 1 / 30.0) / 2, 1e-3);
    EXPECT_NEAR(tick->Volume(), 1 - 1 / 30.0, 1e-3);
    // Frame 285 is step 16 of the way back, with the music at about 0.767.
    engine.RunFrames(15);
    EXPECT_NEAR(MusicVolume(), (1 + 16 / 30.0) / 2, 1e-3);
    EXPECT_NEAR(tick->Volume(), 1 - 16 / 30.0, 1e-3);
    // Frame 299 is step 30. The tick is stopped here, not left looping at volume zero.
    engine.RunFrames(14);
    EXPECT_FLOAT_EQ(MusicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(tick->Volume(), 0.0f);
    EXPECT_FALSE(tick->IsPlaying());
    EXPECT_EQ(Music(), "Songs/HomeSong");
}

TEST_F(SoundTest, TheStingInterruptsTheSongWhichThenStartsAgain) {
    Settle(Mood::Home);
    SoundThing::BadResult();
    // The sting borrows the music source and its fade: silent after frame 12, swapped in with
    // frame 13.
    engine.RunFrames(12);
    EXPECT_NEAR(MusicVolume(), 0.0f, 1e-3);
    engine.RunFrames(1);
    EXPECT_EQ(Music(), "Songs/BadEvent");
    engine.RunFrames(13); // faded in
    EXPECT_FLOAT_EQ(MusicVolume(), 1.0f);
    engine.RunFrames(59); // held for a second
    EXPECT_FLOAT_EQ(MusicVolume(), 1.0f);
    EXPECT_EQ(Music(), "Songs/BadEvent");
    // Frame 99 since the request: the hold is over, a second fade-out has run and the home song
    // has been started afresh, which adds a third entry to the record.
    engine.RunFrames(14);
    EXPECT_EQ(Music(), "Songs/HomeSong");
    engine.RunFrames(13);
    EXPECT_FLOAT_EQ(MusicVolume(), 1.0f);
    EXPECT_EQ(PlayedOn(Thing().MainSong),
              (std::vector<std::string>{"Songs/HomeSong", "Songs/BadEvent", "Songs/HomeSong"}));
    // The sting does not count as a mood, so Home stays current throughout.
    EXPECT_EQ(Thing().CurrentMusic(), Mood::Home);
}

TEST_F(SoundTest, TheShiftHasItsSongThenAJingleOnceThenTheWorkSong) {
    Settle(Mood::Work);
    SoundThing::MinigameMusic(true);
    engine.RunFrames(30);
    EXPECT_EQ(Music(), "Songs/Work_Minigame");
    EXPECT_TRUE(Backend().LoopOf(Channel(Thing().MainSong)));

    SoundThing::MinigameMusic(false);
    engine.RunFrames(30);
    EXPECT_EQ(Music(), "Sounds/WorkComplete");
    const auto& played = Backend().Events().back();
    EXPECT_EQ(played.clip, "Sounds/WorkComplete");
    EXPECT_FALSE(played.loop) << "the jingle plays once";
    // The jingle began before this wait, so waiting its whole length is sure to reach its end. As
    // it does not loop, the music source then stays silent until ResetSoundAfterMinigame() brings
    // back the song of the current mood.
    engine.RunSeconds(Thing().WorkComplete->Length());
    EXPECT_FALSE(Thing().MainSong->IsPlaying());

    SoundThing::ResetSoundAfterMinigame();
    engine.RunFrames(30);
    EXPECT_EQ(Music(), "Songs/WorkSong");
    EXPECT_TRUE(Backend().LoopOf(Channel(Thing().MainSong)));
    EXPECT_EQ(Thing().CurrentMusic(), Mood::Work) << "the shift does not change the mood";
}

TEST_F(SoundTest, EveryClipExistsAndPlaysByName) {
    const auto names = SoundThing::ClipNames();
    // The set counts distinct names, so a repeated one would not raise the total. The clips named
    // in these tests come to the same number: 13 under Songs/ and 10 under Sounds/.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 23u);
    engine::LogCapture log;
    for (const auto& name : names) {
        SoundThing::PlayClip(name);
        // An effect needs one frame to start, but a song has to wait for the old one to fade out.
        engine.RunFrames(30);
        // The folder in the name decides the source: Songs/ clips use the music source and the
        // others the effect source.
        auto* source = name.starts_with("Songs/") ? Thing().MainSong : Thing().SoundEffect;
        EXPECT_EQ(Backend().Events().back().clip, name);
        EXPECT_EQ(Backend().Events().back().channel, source->Channel());
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0) << log.All();
}

// --- where the sound goes ---

using weekwise::testing::ScopedEnv;

TEST(AudioSetup, MuteAndAMissingDeviceBothPlaySilently) {
    {
        ScopedGameContext context;
        ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
        // The dummy driver would open the mixer, as the next test shows, so the silence here comes
        // from the argument alone.
        ConfigureAudio(true);
        EXPECT_EQ(sound::Backend().Kind(), "silent");
    }
    {
        ScopedGameContext context;
        // SDL knows no driver of this name, so opening the device fails and the silent backend
        // takes over; the player must work on it as usual.
        ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
        ConfigureAudio(false);
        EXPECT_EQ(sound::Backend().Kind(), "silent");
        SoundThing::SetSound(Mood::Home);
        context->Engine().RunFrames(30);
        EXPECT_TRUE(SoundThing::Existing()->MainSong->IsPlaying());
    }
}

TEST(AudioSetup, TheSoundCardPlaysThePlayer) {
    // SDL's dummy driver accepts sound without a card, so the mixer path also runs on machines
    // with no audio. Locals are destroyed in reverse order, so the setting outlives the context.
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    ScopedGameContext context;
    ConfigureAudio(false);
    ASSERT_EQ(sound::Backend().Kind(), "SDL_mixer");
    SoundThing::SetSound(Mood::Home);
    context->Engine().RunFrames(30);
    EXPECT_TRUE(SoundThing::Existing()->MainSong->IsPlaying());

    engine::LogCapture log;
    ConfigureAudio(true); // too late: the player holds the card's channels
    // The late request is turned down with one warning and the output in use stays.
    EXPECT_EQ(sound::Backend().Kind(), "SDL_mixer");
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
}

} // namespace
