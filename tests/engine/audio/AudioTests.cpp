#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipLoader.h"
#include "engine/audio/MixerFormat.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/audio/SilentBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/context/GameContext.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include "support/TestSupport.h"

using namespace weekwise;
using namespace weekwise::engine;
using namespace weekwise::engine::audio;

namespace {

// The backend is declared first so that it outlives the context's sources.
class AudioTest : public ::testing::Test {
protected:
    // The clock in seconds that the backend reads through its lambda. It moves only when a test
    // assigns it, so a test must set it before the call whose time it wants recorded.
    double now = 0;
    SilentBackend backend{[this] { return now; }};
    ScopedGameContext context;
    // Bound from the context, so it must stay declared below it: members are initialised in order
    // of declaration.
    Engine& engine = context->Engine();

    AudioSource& NewSource(const char* name = "Speaker") {
        return GameObject::Create(name).AddComponent<AudioSource>(backend);
    }
    // A clip with a name and a length but no sound data, which is enough for the silent backend to
    // work out when it ends.
    std::shared_ptr<AudioClip> Clip(const std::string& name, double seconds) {
        return std::make_shared<AudioClip>(name, seconds);
    }
};

TEST_F(AudioTest, SilentBackendRecordsWhatPlayedAndWhen) {
    auto& source = NewSource();
    source.SetClip(Clip("Sounds/Plate", 0.5));
    now = 1.0;
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    now = 1.4;
    EXPECT_TRUE(source.IsPlaying());
    now = 1.5;
    EXPECT_FALSE(source.IsPlaying()) << "a clip played once ends after its length";

    // The first play ended by itself at 1.0 + 0.5 = 1.5 and left no event. The looped play now
    // starts at that same 1.5, and at 9.0, far past one length, it still runs until it is stopped.
    source.SetLoop(true);
    source.Play();
    now = 9.0;
    EXPECT_TRUE(source.IsPlaying());
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());

    const auto& events = backend.Events();
    // Two plays and one explicit stop. The natural end of the first clip is not recorded, so the
    // stop at 9.0 is the third event and not the fourth.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].kind, SilentBackend::Event::Kind::Play);
    EXPECT_EQ(events[0].clip, "Sounds/Plate");
    EXPECT_FALSE(events[0].loop);
    EXPECT_DOUBLE_EQ(events[0].at, 1.0);
    EXPECT_TRUE(events[1].loop);
    EXPECT_EQ(events[2].kind, SilentBackend::Event::Kind::Stop);
    EXPECT_DOUBLE_EQ(events[2].at, 9.0);
}

TEST_F(AudioTest, TheRecordKeepsTheLatestPlays) {
    auto& source = NewSource();
    source.SetClip(Clip("Sounds/Click", 0.05));
    // Ten plays more than the record can hold, each stamped with its index. The last index is
    // MaxEvents + 9, so finding that time at the back shows that old entries give way and new ones
    // are not refused.
    for (std::size_t i = 0; i < SilentBackend::MaxEvents + 10; ++i) {
        now = static_cast<double>(i);
        source.Play();
    }
    EXPECT_LE(backend.Events().size(), SilentBackend::MaxEvents);
    EXPECT_DOUBLE_EQ(backend.Events().back().at, double(SilentBackend::MaxEvents + 9));
}

TEST_F(AudioTest, EndingALoopLetsTheCurrentPassFinish) {
    auto& source = NewSource();
    source.SetClip(Clip("Songs/WorkSong", 2.0));
    source.SetLoop(true);
    source.Play();
    // Passes of 2 seconds start at 0, 2 and 4, so clearing the loop flag at 5 leaves one more
    // second to play.
    now = 5.0; // in the third pass, which ends at 6
    source.SetLoop(false);
    now = 5.9;
    EXPECT_TRUE(source.IsPlaying());
    now = 6.0;
    EXPECT_FALSE(source.IsPlaying());

    // Looping switched on during a single pass counts from the next Play.
    source.Play();
    // This play began at 6 with looping off, so it ends at 6 + 2 = 8 although the flag is on by
    // then. Play takes the flag as it stands, and only switching it off acts on a running clip.
    source.SetLoop(true);
    now = 8.0;
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioTest, EachSourceHasAChannelAndAVolumeOfItsOwn) {
    auto& music = NewSource("Music");
    auto& effect = NewSource("Effect");
    ASSERT_NE(music.Channel(), effect.Channel());
    music.SetVolume(0.25f);
    effect.SetVolume(2.0f);
    EXPECT_FLOAT_EQ(music.Volume(), 0.25f);
    EXPECT_FLOAT_EQ(effect.Volume(), 1.0f) << "volume is clamped to 0..1";
    EXPECT_FLOAT_EQ(backend.VolumeOf(music.Channel()), 0.25f);
    EXPECT_FLOAT_EQ(backend.VolumeOf(effect.Channel()), 1.0f);

    music.SetMute(true);
    EXPECT_FLOAT_EQ(music.Volume(), 0.25f) << "muting keeps the volume";
    // The source keeps the volume it was given while the backend gets the effective one, which is
    // 0 during mute. That is why 0.5 set while muted reaches the backend only on unmuting.
    EXPECT_FLOAT_EQ(backend.VolumeOf(music.Channel()), 0.0f);
    music.SetVolume(0.5f);
    EXPECT_FLOAT_EQ(backend.VolumeOf(music.Channel()), 0.0f) << "a muted source stays silent";
    music.SetMute(false);
    EXPECT_FLOAT_EQ(backend.VolumeOf(music.Channel()), 0.5f);
}

TEST_F(AudioTest, ANewClipStopsTheOldAndNoClipPlaysNothing) {
    auto& source = NewSource();
    // Playing comes before any clip is set, so an empty record here proves that this call reached
    // no channel.
    source.Play();
    EXPECT_TRUE(backend.Events().empty());
    source.SetClip(Clip("Songs/HomeSong", 10));
    source.SetLoop(true);
    source.Play();
    // Setting another clip stops the running loop but does not start the new one; that takes a
    // second Play.
    source.SetClip(Clip("Songs/MallSong", 10));
    EXPECT_FALSE(source.IsPlaying());
    source.Play();
    EXPECT_EQ(backend.PlayedOn(source.Channel()),
              (std::vector<std::string>{"Songs/HomeSong", "Songs/MallSong"}));
    EXPECT_EQ(backend.ClipOn(source.Channel()), "Songs/MallSong");
}

TEST_F(AudioTest, DisablingStopsAndDestroyingClosesTheChannel) {
    auto& source = NewSource();
    source.SetClip(Clip("Songs/HomeSong", 10));
    source.Play();
    // Deactivating the object ends the sound but keeps the channel open, so the source can play
    // again. Only destruction gives the channel back, and since Destroy is deferred, the count
    // drops to 0 after the next frame.
    source.gameObject().SetActive(false);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(backend.OpenChannels(), 1u);
    source.gameObject().Destroy();
    engine.RunFrames(1);
    EXPECT_EQ(backend.OpenChannels(), 0u);
}

TEST_F(AudioTest, ClipsLoadByNameFromTheAssets) {
    // The loader has to be installed before the first Load of a clip, since it is what turns a
    // clip name into a file and a length.
    InstallClipLoader(engine.resources(), backend);
    auto click = engine.resources().Load<AudioClip>("Sounds/Click");
    ASSERT_TRUE(click);
    EXPECT_EQ(click->Name(), "Sounds/Click");
    EXPECT_NEAR(click->Length(), 0.08, 0.001);
    EXPECT_EQ(engine.resources().Load<AudioClip>("Sounds/Click"), click) << "loaded once";
}

TEST_F(AudioTest, AMissingClipWarnsAndPlaysNothing) {
    InstallClipLoader(engine.resources(), backend);
    // Capturing starts after the loader is installed, so the count of one warning covers the
    // failed load and the null clip played after it.
    LogCapture log;
    auto clip = engine.resources().Load<AudioClip>("Songs/NoSuchSong");
    EXPECT_FALSE(clip);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("Songs/NoSuchSong"));
    auto& source = NewSource();
    source.SetClip(clip);
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(backend.Events().empty());
}

TEST_F(AudioTest, ABrokenClipFileWarns) {
    // The bad file goes into the context's own data folder, laid out as the loader expects: the
    // clip name "Sounds/Broken" maps to audio/Sounds/Broken.wav under the asset root. The root
    // must be switched before the load, or the lookup would go to the shipped assets.
    const auto root = context.DataFolder() / "assets";
    std::filesystem::create_directories(root / "audio" / "Sounds");
    std::ofstream(root / "audio" / "Sounds" / "Broken.wav") << "RIFF but not really a wave";
    engine.resources().SetAssetRoot(root);
    InstallClipLoader(engine.resources(), backend);
    LogCapture log;
    EXPECT_FALSE(engine.resources().Load<AudioClip>("Sounds/Broken"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("Sounds/Broken"));
}

// --- the sound card, through SDL's dummy driver ---

using weekwise::testing::ScopedEnv;

TEST(SdlMixer, PlaysStopsAndSetsVolumesPerChannel) {
    // SDL reads this variable when audio is opened, so it must be set before Open. The dummy
    // driver accepts sound without needing a device.
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    std::string why;
    auto backend = SdlMixerBackend::Open(why);
    ASSERT_TRUE(backend) << why;
    // Declared after the backend, so it is destroyed first and no source is left holding a dead
    // backend.
    ScopedGameContext context;
    {
        auto& engine = context->Engine();
        InstallClipLoader(engine.resources(), *backend);
        auto song = engine.resources().Load<AudioClip>("Songs/HomeSong");
        ASSERT_TRUE(song);
        EXPECT_NEAR(song->Length(), 17.142, 0.01);

        auto& object = GameObject::Create("Speakers");
        auto& music = object.AddComponent<AudioSource>(*backend);
        auto& effect = object.AddComponent<AudioSource>(*backend);
        music.SetClip(song);
        music.SetLoop(true);
        music.Play();
        EXPECT_TRUE(music.IsPlaying());
        EXPECT_FALSE(effect.IsPlaying());
        music.SetVolume(0.5f);
        effect.SetVolume(0.25f);
        // A volume of -1 asks SDL_mixer for the current value without changing it. Its scale runs
        // from 0 to 128, so 0.5 reads as 64 and 0.25 as 32.
        EXPECT_EQ(Mix_Volume(music.Channel(), -1), 64);
        EXPECT_EQ(Mix_Volume(effect.Channel(), -1), 32);
        music.SetMute(true);
        EXPECT_EQ(Mix_Volume(music.Channel(), -1), 0);
        music.Stop();
        EXPECT_FALSE(music.IsPlaying());
        object.Destroy();
        engine.RunFrames(1);
    }
}

TEST(MixerFormat, MonoIsRaisedToStereoAtTwiceTheRateBetweenItsSamples) {
    const std::vector<std::int16_t> mono{0, 100, -100, 32767};
    const auto out = RaiseToMixer(mono, 1, 22050, 2, 44100);
    ASSERT_TRUE(out);
    // Each source frame, then the point halfway to the next; both channels alike; the last
    // frame held.
    const std::vector<std::int16_t> expected{0,    0,    50,   50,   100,   100,   0,     0,
                                             -100, -100, 16333, 16333, 32767, 32767, 32767, 32767};
    EXPECT_EQ(*out, expected);

    const std::vector<std::int16_t> stereo{10, -10, 30, -30};
    EXPECT_EQ(*RaiseToMixer(stereo, 2, 11025, 2, 44100),
              (std::vector<std::int16_t>{10, -10, 15, -15, 20, -20, 25, -25, 30, -30, 30, -30,
                                         30, -30, 30, -30}));
}

TEST(MixerFormat, OtherShapesAreLeftToTheGeneralConverter) {
    const std::vector<std::int16_t> some{1, 2, 3, 4};
    EXPECT_FALSE(RaiseToMixer(some, 1, 48000, 2, 44100)); // not a whole multiple
    EXPECT_FALSE(RaiseToMixer(some, 1, 32000, 2, 44100));
    EXPECT_FALSE(RaiseToMixer(some, 6, 22050, 2, 44100)); // more channels than the mixer
    EXPECT_FALSE(RaiseToMixer(some, 2, 22050, 1, 44100));
    EXPECT_FALSE(RaiseToMixer(some, 1, 0, 2, 44100));
    EXPECT_TRUE(RaiseToMixer(some, 1, 44100, 2, 44100));
}

// A clip the quick way and one the mixer converts itself last as long and sound alike.
TEST(SdlMixer, QuickAndGeneralConversionsAgree) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    std::string why;
    auto backend = SdlMixerBackend::Open(why);
    ASSERT_TRUE(backend) << why;
    const auto file = DefaultAssetRoot() / "audio" / "Songs" / "HomeSong.wav";
    auto quick = backend->LoadClip(file, "Songs/HomeSong");
    ASSERT_TRUE(quick);
    Mix_Chunk* general = Mix_LoadWAV(file.string().c_str());
    ASSERT_TRUE(general);
    const auto* q = static_cast<Mix_Chunk*>(quick->Native());
    EXPECT_EQ(q->alen, general->alen);
    EXPECT_NEAR(quick->Length(), 17.142, 0.01);
    // The two resamplers differ a little between samples, never by much on average.
    const auto* a = reinterpret_cast<const std::int16_t*>(q->abuf);
    const auto* b = reinterpret_cast<const std::int16_t*>(general->abuf);
    const std::size_t n = std::min(q->alen, general->alen) / 2;
    double diff = 0, level = 0;
    for (std::size_t i = 0; i < n; ++i) {
        diff += std::abs(a[i] - b[i]);
        level += std::abs(b[i]);
    }
    Mix_FreeChunk(general);
    ASSERT_GT(level, 0);
    EXPECT_LT(diff / level, 0.05);
}

// Waits (bounded) for the watcher thread to close the device.
bool ClosesSoon(const SdlMixerBackend& backend) {
    for (int i = 0; i < 3000 && backend.DeviceOpen(); ++i)
        SDL_Delay(1);
    return !backend.DeviceOpen();
}

TEST(SdlMixer, TheDeviceClosesWhileNothingPlaysAndReopensForTheNextSound) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    std::string why;
    auto backend = SdlMixerBackend::Open(why, 0.05);
    ASSERT_TRUE(backend) << why;
    const auto file = DefaultAssetRoot() / "audio" / "Sounds" / "Click.wav";
    auto click = backend->LoadClip(file, "Sounds/Click");
    auto song = backend->LoadClip(DefaultAssetRoot() / "audio" / "Songs" / "HomeSong.wav",
                                  "Songs/HomeSong");
    ASSERT_TRUE(click && song);
    const int effect = backend->OpenChannel();
    const int music = backend->OpenChannel();
    backend->SetVolume(effect, 0.5f);
    EXPECT_TRUE(ClosesSoon(*backend));
    EXPECT_EQ(SDL_GetAudioStatus(), SDL_AUDIO_STOPPED);

    // A volume set while closed, and the one set before, hold once it opens again.
    backend->SetVolume(music, 0.25f);
    backend->Play(effect, *click, false);
    EXPECT_TRUE(backend->DeviceOpen());
    EXPECT_TRUE(backend->IsPlaying(effect));
    EXPECT_EQ(Mix_Volume(effect, -1), 64);
    EXPECT_EQ(Mix_Volume(music, -1), 32);
    int rate = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_TRUE(Mix_QuerySpec(&rate, &format, &channels));
    EXPECT_EQ(rate, 44100);
    EXPECT_EQ(channels, 2);
    // The click ends by itself (0.08 s); then the device goes again.
    EXPECT_TRUE(ClosesSoon(*backend));
    EXPECT_FALSE(backend->IsPlaying(effect));

    // A looping song keeps it open, even at volume 0; stopping it lets it close.
    backend->Play(music, *song, true);
    backend->SetVolume(music, 0);
    SDL_Delay(200);
    EXPECT_TRUE(backend->DeviceOpen());
    EXPECT_TRUE(backend->IsPlaying(music));
    backend->Stop(music);
    EXPECT_TRUE(ClosesSoon(*backend));
}

TEST(SdlMixer, WithoutASoundDeviceTheGameRunsSilently) {
    // No driver has this name, so opening the device fails even on a machine with a sound card.
    // The fallback is expected to be logged, but not as an error.
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    LogCapture log;
    auto backend = OpenBackend(false);
    ASSERT_TRUE(backend);
    EXPECT_EQ(backend->Kind(), "silent");
    EXPECT_TRUE(log.Contains("no sound device"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST(SdlMixer, MutedOpensNoDevice) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    // The dummy driver would open here, as the next line shows, so it is the argument that picks
    // the silent backend and not a failed device.
    EXPECT_EQ(OpenBackend(true)->Kind(), "silent");
    EXPECT_EQ(OpenBackend(false)->Kind(), "SDL_mixer");
}

} // namespace
