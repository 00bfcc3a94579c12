/*
 * Plays real tone files through the audio manager and judges emitters by the mix that comes out,
 * or by channel state where the mix is not needed. Most listening tests build a scene, let it run
 * for a fraction of a second and measure the level of the captured samples. Volume and distance
 * results are divided by the level of one full-volume tone, so they do not depend on the tone's
 * own amplitude. Other tests change emitters between frames, feed them unusable files, or check
 * that their settings survive writing, reading and cloning.
 */
#include "AudioSceneFixture.h"
#include "engine/core/Console.h"
#include "engine/serialization/XMLSerializer.h"

#include <cmath>
#include <fstream>

namespace Testing
{
using namespace Engine;
namespace
{

// Levels below this count as silence. It is far under the 0.2 that a test below demands of an
// audible tone.
constexpr double Silent = 1e-6;

class SoundEmitterTest : public AudioSceneFixture
{
  protected:
    // Level of the steady tone at the listener at full volume, the reference for every ratio.
    double FullLevel()
    {
        // Measured once and kept for every later test in the process, with 0.0 meaning not yet
        // measured. The first call runs a whole scene of its own, so it must be made before a test
        // starts building one.
        static double level = 0.0;
        if (level == 0.0)
        {
            const auto mix = ListenToScene(0.3,
                                           [this]
                                           {
                                               AddEmitter(0, 0,
                                                          [](SoundEmitter& e)
                                                          {
                                                              e.Track = tone;
                                                              e.Looping = true;
                                                              e.Paused = false;
                                                              // Type 2 ignores both the master and the effects
                                                              // volume, so neither can shift the reference.
                                                              e.Type = 2;
                                                          });
                                           });
            level = TailRms(mix, 0.1);
        }
        return level;
    }
};

TEST_F(SoundEmitterTest, CategoriesScaleTheVolumeAndTypeTwoEscapesBoth)
{
    struct Case
    {
        int type;
        float volume, master, sfx;
        double expected;
    };
    // Type 1 is scaled by master, type 0 by effects and type 2 by neither. In the first case 1.5 *
    // 0.5 gives 0.75, where clamping the volume to 1 beforehand would give 0.5. In the second, 0.5
    // * 0.5 gives 0.25. A master of 1.1 still gives 1.0, not 1.1.
    const Case cases[] = {
        {1, 1.5f, 0.5f, 1.0f, 0.75},                             // Volume is not clamped before the scaling
        {0, 0.5f, 1.0f, 0.5f, 0.25}, {0, 1.0f, 0.2f, 1.0f, 1.0}, // effects ignore the master volume
        {1, 1.0f, 1.1f, 0.3f, 1.0},                              // the default master volume clamps to full
        {2, 1.0f, 0.5f, 0.5f, 1.0},  {2, 0.5f, 0.1f, 0.1f, 0.5},
    };
    const double full = FullLevel();
    for (const Case& c : cases)
    {
        const auto mix = ListenToScene(0.3,
                                       [&]
                                       {
                                           audio->masterVolume = c.master;
                                           audio->sfxVolume = c.sfx;
                                           // The volumes above were written straight to the
                                           // fields, so the flag is cleared for the manager to
                                           // apply them.
                                           audio->volumesApplied = false;
                                           AddEmitter(0, 0,
                                                      [&](SoundEmitter& e)
                                                      {
                                                          e.Track = tone;
                                                          e.Looping = true;
                                                          e.Paused = false;
                                                          e.Type = c.type;
                                                          e.Volume = c.volume;
                                                      });
                                       });
        // The margin is a share of full level, so an expected 0.75 accepts anything from 0.73 to
        // 0.77.
        EXPECT_NEAR(TailRms(mix, 0.1) / full, c.expected, 0.02)
            << "type " << c.type << ", volume " << c.volume << ", master " << c.master << ", effects "
            << c.sfx;
    }
} // namespace Testing

TEST_F(SoundEmitterTest, DistanceToTheListenerAttenuatesBetweenMinimumAndMaximum)
{
    struct Case
    {
        float minimum, maximum, distance;
        double expected;
    };
    // The expected level is the minimum divided by the distance, with the distance first held
    // between minimum and maximum. For range 1 to 4, distance 0.5 counts as 1 and gives 1.0,
    // distance 2 gives 1/2, and distance 8 counts as 4 and gives 0.25. For range 2 to 4, distance
    // 3 gives 2/3.
    const Case cases[] = {
        {1, 4, 0.5f, 1.0}, {1, 4, 2, 0.5}, {2, 4, 3, 2 / 3.0}, {1, 4, 8, 0.25}, {1, 4, 4, 0.25}};
    const double full = FullLevel();
    for (const Case& c : cases)
    {
        const auto mix = ListenToScene(0.3,
                                       [&]
                                       {
                                           // The listener stands away from the origin, so the
                                           // result shows that distance is measured from it and
                                           // not from (0, 0). It is set in every pass because the
                                           // previous transform was destroyed with its scene.
                                           audio->listener = AddPlace(10, 5);
                                           AddEmitter(10 + c.distance, 5,
                                                      [&](SoundEmitter& e)
                                                      {
                                                          e.Track = tone;
                                                          e.Looping = true;
                                                          e.Paused = false;
                                                          e.Type = 2;
                                                          e.Minimum_Distance = c.minimum;
                                                          e.Maximum_Distance = c.maximum;
                                                      });
                                       });
        EXPECT_NEAR(TailRms(mix, 0.1) / full, c.expected, 0.02)
            << "range " << c.minimum << " to " << c.maximum << ", distance " << c.distance;
    }
}

TEST_F(SoundEmitterTest, PausedEmitterIsSilentUntilGameCodeUnpausesIt)
{
    SoundEmitter* emitter = nullptr;
    const auto paused = ListenToScene(0.3,
                                      [&]
                                      {
                                          // Paused is not set here, so the test relies on an
                                          // emitter being paused by default.
                                          emitter = AddEmitter(0, 0,
                                                               [](SoundEmitter& e)
                                                               {
                                                                   e.Track = tone;
                                                                   e.Looping = true;
                                                               });
                                      });
    // The whole mix is measured, not just its tail, so that a short burst at the start would also
    // be caught.
    EXPECT_LT(Rms(paused, 0, paused.size()), Silent);

    int frames = 0;
    const auto unpaused = ListenToScene(
        0.4,
        [&]
        {
            emitter = AddEmitter(0, 0,
                                 [](SoundEmitter& e)
                                 {
                                     e.Track = tone;
                                     e.Looping = true;
                                 });
        },
        [&]
        {
            // The equality makes this happen once, on the fifth frame. With 5 ms sleeps that is
            // early in the 0.4 s run, leaving plenty of tone for the tail.
            if (++frames == 5)
            {
                EXPECT_TRUE(emitter->channel.IsPlaying()) << "a paused channel is playing";
                // The field and the channel are both changed so that the emitter's setting agrees
                // with what its channel does.
                emitter->Paused = false;
                emitter->channel.SetPaused(false);
            }
        });
    EXPECT_GT(TailRms(unpaused, 0.1), 0.2);
}

TEST_F(SoundEmitterTest, TwoEmittersShareOneSoundAndOneShutdownSilencesBoth)
{
    SoundEmitter* first = nullptr;
    SoundEmitter* second = nullptr;
    int frames = 0;
    const auto mix = ListenToScene(
        0.5,
        [&]
        {
            auto configure = [](SoundEmitter& e)
            {
                e.Track = tone;
                e.Looping = true;
                e.Paused = false;
            };
            first = AddEmitter(0, 0, configure);
            second = AddEmitter(0, 0, configure);
            // Both emitters name the same file, so the manager holds a single entry that the two
            // channels share.
            ASSERT_EQ(audio->tracks.size(), 1u) << "one sound for both";
        },
        [&]
        {
            // By frame 20 at least 95 ms have passed in sleeps, so both emitters have had time to
            // be heard before the cut.
            if (++frames == 20)
            {
                EXPECT_TRUE(first->channel.IsPlaying());
                EXPECT_TRUE(second->channel.IsPlaying());
                // Only the first emitter is shut down, but this releases the shared sound and so
                // ends the second one's channel too.
                first->Shutdown();
                EXPECT_TRUE(audio->tracks.empty());
                EXPECT_FALSE(second->channel.IsPlaying()) << "the shared sound is released";
                // The survivor's channel is dead: driving it, restarting by name and updating are harmless.
                second->channel.SetPaused(false);
                second->channel.SetLoopCount(-1);
                second->Track = "";
            }
            // The second emitter spends a few frames with an empty track first, so naming the tone
            // again is a real change for its update to handle.
            if (frames == 25)
                second->Track = tone;
        });
    // Shows that the tone was heard before the cut. Without this check, a run that never made a
    // sound would pass the silence check on the next line.
    EXPECT_GT(AudibleSeconds(mix), 0.05);
    EXPECT_LT(TailRms(mix, 0.1), Silent);
}

TEST_F(SoundEmitterTest, TorchStatesDriveLoopCountAndPlayingState)
{
    // As the torch ignites: unpause, choose looping through the loop count, and when the channel has
    // stopped playing switch the track to the empty lit sound.
    struct Case
    {
        bool loop;
        bool endsByItself;
    };
    // Played once, the 0.1 s blip ends well within the 0.4 s run. Looped, it must still be playing
    // at the end.
    for (const Case c : {Case{false, true}, Case{true, false}})
    {
        // Audio is started directly instead of through ListenToScene because this test looks at
        // channel state and does not read the mix.
        StartAudio();
        SoundEmitter* emitter = AddEmitter(0, 0,
                                           [&](SoundEmitter& e)
                                           {
                                               e.Track = blip;
                                               e.Looping = true;
                                           });
        RunFrames(0.02);
        ASSERT_TRUE(emitter->channel);
        emitter->Paused = false;
        emitter->channel.SetPaused(false);
        emitter->Looping = c.loop;
        // A loop count of -1 repeats without end, and 0 plays the sound a single time.
        emitter->channel.SetLoopCount(c.loop ? -1 : 0);
        bool stopped = false;
        RunFrames(0.4,
                  [&]
                  {
                      // The flag makes the track change happen once, at the first frame that finds
                      // the channel stopped. The frames that follow give the emitter time to react
                      // to the empty track before its channel is checked.
                      if (!emitter->channel.IsPlaying() && !stopped)
                      {
                          stopped = true;
                          emitter->Track = "";
                      }
                  });
        EXPECT_EQ(stopped, c.endsByItself) << (c.loop ? "looping" : "once");
        if (stopped)
        {
            EXPECT_FALSE(emitter->channel) << "the empty track leaves no channel";
        }
        objects.clear();
        StopAudio();
    }
}

TEST_F(SoundEmitterTest, MissingAndBrokenTracksLeaveTheEmitterSilentWithAMessage)
{
    const std::string broken = WaveCapture::Folder() + "/broken.mp3";
    // The temporary stream closes at the end of this statement, so the file is fully written
    // before an emitter tries to read it.
    std::ofstream(broken) << "not a sound";
    struct Case
    {
        std::string path;
        std::string message;
    };
    for (const Case& c :
         {Case{"./data/Sounds/no_such_sound.mp3", "cannot be opened"}, Case{broken, "is not an MP3"}})
    {
        StartAudio();
        // Capture begins before the emitter is created so that messages printed during its
        // initialisation are included.
        Console::BeginCapture();
        SoundEmitter* emitter = AddEmitter(0, 0,
                                           [&](SoundEmitter& e)
                                           {
                                               e.Track = c.path;
                                               e.Paused = false;
                                           });
        RunFrames(0.05);
        const std::string printed = Console::EndCapture();
        EXPECT_NE(printed.find(c.path), std::string::npos) << printed;
        EXPECT_NE(printed.find(c.message), std::string::npos) << printed;
        EXPECT_FALSE(emitter->channel);
        // A track that fails to load must not leave an entry behind in the manager.
        EXPECT_TRUE(audio->tracks.empty());
        objects.clear();
        StopAudio();
    }
}

TEST_F(SoundEmitterTest, KeysRoundTripAndBadNumbersFallBack)
{
    StartAudio();
    SoundEmitter* written = AddEmitter(0, 0,
                                       [](SoundEmitter& e)
                                       {
                                           e.Volume = 0.4f;
                                           e.Type = 1;
                                           e.Paused = false;
                                           e.Looping = true;
                                           e.Track = "./data/Sounds/torch_crackle.mp3";
                                           e.Minimum_Distance = 2.0f;
                                           e.Maximum_Distance = 7.5f;
                                       });
    XMLSerializer writer(ISerializer::Writing);
    written->Serialize(writer);
    const std::string text = writer.ToText();
    const char* keys[] = {"Volume",          "Type", "Paused", "Looping", "Track", "Minimum_Distance",
                          "Maximum_Distance"};
    // Each key must be found beyond the one before it. Starting from 0 with a strict comparison
    // also means that Volume cannot be the very first thing in the text.
    size_t at = 0;
    for (const char* key : keys)
    {
        const size_t found = text.find(std::string("<") + key);
        ASSERT_NE(found, std::string::npos) << key << " in " << text;
        EXPECT_GT(found, at) << key << " out of order in " << text;
        at = found;
    }

    XMLSerializer reader(ISerializer::Reading);
    ASSERT_TRUE(reader.LoadText(text.data(), text.size()));
    SoundEmitter read;
    read.Deserialize(reader);
    EXPECT_FLOAT_EQ(read.Volume, 0.4f);
    EXPECT_EQ(read.Type, 1);
    EXPECT_FALSE(read.Paused);
    EXPECT_TRUE(read.Looping);
    EXPECT_EQ(read.Track, "./data/Sounds/torch_crackle.mp3");
    EXPECT_FLOAT_EQ(read.Minimum_Distance, 2.0f);
    EXPECT_FLOAT_EQ(read.Maximum_Distance, 7.5f);

    // Covers three kinds of unusable number: not a number, negative and infinite. Each field falls
    // back separately, to 1 for the volume, 1 for the minimum distance and 4 for the maximum.
    const std::string bad = "<root><Volume value=\"nan\"/><Minimum_Distance value=\"-3\"/>"
                            "<Maximum_Distance value=\"inf\"/></root>";
    XMLSerializer badReader(ISerializer::Reading);
    ASSERT_TRUE(badReader.LoadText(bad.data(), bad.size()));
    SoundEmitter fallback;
    fallback.Deserialize(badReader);
    EXPECT_FLOAT_EQ(fallback.Volume, 1.0f);
    EXPECT_FLOAT_EQ(fallback.Minimum_Distance, 1.0f);
    EXPECT_FLOAT_EQ(fallback.Maximum_Distance, 4.0f);

    // The copy belongs to no object, so the test deletes it itself, while the original stays owned
    // by the fixture's list.
    Component* copy = written->CloneComponent();
    ASSERT_NE(copy, nullptr);
    auto* clone = static_cast<SoundEmitter*>(copy);
    EXPECT_EQ(clone->Track, written->Track);
    EXPECT_FLOAT_EQ(clone->Maximum_Distance, 7.5f);
    EXPECT_FALSE(clone->channel) << "a copy starts without a channel";
    delete copy;
}

} // namespace
} // namespace Engine
