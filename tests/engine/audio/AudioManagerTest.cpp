#include "AudioSceneFixture.h"
#include "engine/core/Console.h"
#include "engine/platform/AudioDevice.h"

#include <map>

namespace Engine
{
namespace
{

// Stands in for the device where the manager's bookkeeping is the point: records what it is asked,
// can refuse to open and can lose its output on a chosen update.
class RecordingDevice final : public IAudioDevice
{
public:
    bool opens = true;
    int updatesUntilLost = -1;
    bool open = false;
    std::map<AudioSoundId, std::string> sounds;
    std::map<AudioChannelId, float> volumes;
    int callsWhileClosed = 0;
    float listenerX = 0.0f;
    float listenerY = 0.0f;
    AudioSoundId nextSound = 1;
    AudioChannelId nextChannel = 1;

    bool Open(int channelCount) override
    {
        EXPECT_EQ(channelCount, 50);
        open = opens;
        return open;
    }
    void Close() override { open = false; }
    bool IsOpen() const override { return open; }
    AudioSoundId CreateSound(const std::string& path, bool) override
    {
        Touch();
        sounds[nextSound] = path;
        return nextSound++;
    }
    void ReleaseSound(AudioSoundId sound) override { sounds.erase(sound); }
    AudioChannelId Play(AudioSoundId sound, bool) override
    {
        Touch();
        if (!sounds.count(sound))
            return 0;
        volumes[nextChannel] = 1.0f;
        return nextChannel++;
    }
    void SetListenerPosition(float x, float y) override
    {
        Touch();
        listenerX = x;
        listenerY = y;
    }
    void Update() override
    {
        Touch();
        if (updatesUntilLost > 0 && --updatesUntilLost == 0)
            open = false;
    }
    void Stop(AudioChannelId) override {}
    void SetPaused(AudioChannelId, bool) override {}
    void SetVolume(AudioChannelId channel, float volume) override
    {
        if (volumes.count(channel))
            volumes[channel] = volume;
    }
    void Set3DMinMaxDistance(AudioChannelId, float, float) override {}
    void Set3DPosition(AudioChannelId, float, float) override {}
    void SetLoopCount(AudioChannelId, int) override {}
    bool IsPlaying(AudioChannelId channel) const override { return volumes.count(channel) != 0; }
    bool IsPaused(AudioChannelId) const override { return false; }
    float GetVolume(AudioChannelId channel) const override
    {
        const auto it = volumes.find(channel);
        return it == volumes.end() ? 0.0f : it->second;
    }
    void SetMessageSink(AudioMessageSink) override {}

private:
    void Touch()
    {
        if (!open)
            ++callsWhileClosed;
    }
};

class AudioManagerTest : public AudioSceneFixture
{
protected:
    void SetUp() override
    {
        auto owned = std::make_unique<RecordingDevice>();
        device = owned.get();
        AudioDevice::Install(std::move(owned));
        AudioSceneFixture::SetUp();
    }
    void TearDown() override
    {
        AudioSceneFixture::TearDown();
        AudioDevice::Install(nullptr);
    }

    SoundEmitter* Emitter(const std::string& track, int type = 0, float volume = 1.0f)
    {
        return AddEmitter(0, 0, [&](SoundEmitter& e) {
            e.Track = track;
            e.Type = type;
            e.Volume = volume;
        });
    }

    RecordingDevice* device = nullptr;
};

TEST_F(AudioManagerTest, WithoutADeviceEmittersStillLoadAndStaySilent)
{
    device->opens = false;
    StartAudio();
    EXPECT_EQ(audio->system, nullptr);
    EXPECT_TRUE(Factory::Instance()->HasCreator("Engine::SoundEmitter")) << "scenes naming emitters still load";
    SoundEmitter* emitter = Emitter(tone);
    RunFrames(0.02);
    EXPECT_FALSE(emitter->channel);
    EXPECT_EQ(audio->CreateTrack(tone, 0, false), nullptr);
    EXPECT_TRUE(audio->tracks.empty());
    EXPECT_EQ(device->callsWhileClosed, 0);
}

TEST_F(AudioManagerTest, VolumesAreAppliedOncePerChange)
{
    StartAudio();
    audio->masterVolume = 0.5f;
    audio->sfxVolume = 0.25f;
    SoundEmitter* master = Emitter(tone, 1, 1.5f);
    SoundEmitter* effect = Emitter(blip, 0, 1.0f);
    SoundEmitter* neither = Emitter(tone, 2, 0.8f);
    Console::BeginCapture();
    RunFrames(0.03);
    EXPECT_EQ(Console::EndCapture(), "MasterVolume: 0.5\nSFX: 0.25\n") << "printed once, not per frame";
    EXPECT_FLOAT_EQ(master->channel.GetVolume(), 0.75f);
    EXPECT_FLOAT_EQ(effect->channel.GetVolume(), 0.25f);
    EXPECT_FLOAT_EQ(neither->channel.GetVolume(), 0.8f);

    // Changed without clearing the flag: nothing happens until the flag is cleared.
    audio->sfxVolume = 1.0f;
    RunFrames(0.01);
    EXPECT_FLOAT_EQ(effect->channel.GetVolume(), 0.25f);
    audio->volumesApplied = false;
    Console::BeginCapture();
    RunFrames(0.01);
    EXPECT_EQ(Console::EndCapture(), "MasterVolume: 0.5\nSFX: 1\n");
    EXPECT_FLOAT_EQ(effect->channel.GetVolume(), 1.0f);
}

TEST_F(AudioManagerTest, TracksAreSharedByPathAndRemovedByName)
{
    StartAudio();
    Track* first = audio->CreateTrack(tone, 1, true);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(audio->CreateTrack(tone, 0, false), first);
    EXPECT_EQ(first->type, 1) << "the first creator's category stays";
    EXPECT_EQ(device->sounds.size(), 1u);
    Track* other = audio->CreateTrack(blip, 0, false);
    ASSERT_NE(other, nullptr);
    audio->RemoveTrack(first);
    EXPECT_EQ(audio->tracks, std::vector<Track*>{other});
    EXPECT_EQ(first->sound, 0u);
    EXPECT_EQ(device->sounds.size(), 1u);

    // A track dropped from the resource cache leaves the list and frees its sound.
    ResourceManager::Instance()->cache.clear();
    EXPECT_TRUE(audio->tracks.empty());
    EXPECT_TRUE(device->sounds.empty());
}

TEST_F(AudioManagerTest, ListenerFollowsItsTransformAndUnknownNamesPlayNothing)
{
    StartAudio();
    TransformComp* place = AddPlace(3, 4);
    audio->listener = place;
    RunFrames(0.01);
    EXPECT_FLOAT_EQ(device->listenerX, 3.0f);
    EXPECT_FLOAT_EQ(device->listenerY, 4.0f);
    place->local.translateX = -2.0f;
    RunFrames(0.01);
    EXPECT_FLOAT_EQ(device->listenerX, -2.0f);

    SoundEmitter* emitter = Emitter(tone);
    RunFrames(0.01);
    const Channel before = emitter->channel;
    audio->PlayByName("./data/Sounds/none.mp3", false, emitter);
    audio->PlayByName("", false, emitter);
    audio->PlayByName(tone, false, nullptr);
    EXPECT_EQ(emitter->channel.Id(), before.Id());
    EXPECT_TRUE(emitter->channel.IsPlaying());
}

TEST_F(AudioManagerTest, DeviceLostDuringPlayTurnsAudioOff)
{
    device->updatesUntilLost = 3;
    StartAudio();
    SoundEmitter* emitter = Emitter(tone);
    RunFrames(0.05);
    EXPECT_EQ(audio->system, nullptr);
    EXPECT_FALSE(emitter->channel);
    EXPECT_TRUE(audio->tracks.empty());
    emitter->Track = blip;
    RunFrames(0.02);
    EXPECT_FALSE(emitter->channel);
    EXPECT_EQ(device->callsWhileClosed, 0) << "nothing reaches a lost device";
}

} // namespace
} // namespace Engine
