/*
 * Implements the audio device interface in memory, producing no sound, so that a test can read
 * back the sounds, plays, volumes and listener position it was given. CreateSound hands out an id,
 * Play turns that id into a channel and logs the call, and later volume calls work on that
 * channel. The open flag links Open, Close and a simulated loss in Update to the count of calls
 * made while closed.
 */
#pragma once
#include "engine/platform/IAudioDevice.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace Testing
{
using namespace Engine;

/// Stands in for the device where the manager's bookkeeping is the point: records what it is asked,
/// can refuse to open and can lose its output on a chosen update.
class RecordingDevice final : public IAudioDevice
{
  public:
    bool opens = true;
    // Zero or less means the output is never lost. With 2, the first Update leaves 1 and the
    // second reaches 0 and closes the device.
    int updatesUntilLost = -1;
    bool open = false;
    std::map<AudioSoundId, std::string> sounds;
    std::map<AudioChannelId, float> volumes;
    int callsWhileClosed = 0;
    struct PlayCall
    {
        std::string path;
        bool paused;
    };
    std::vector<PlayCall> plays;
    float listenerX = 0.0f;
    float listenerY = 0.0f;
    // Ids start at 1 because Play returns 0 for an unknown sound.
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
    AudioChannelId Play(AudioSoundId sound, bool paused) override
    {
        Touch();
        if (!sounds.count(sound))
            return 0;
        plays.push_back({sounds[sound], paused});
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
    // A channel counts as playing from Play onwards, since Stop keeps its entry in volumes.
    bool IsPlaying(AudioChannelId channel) const override { return volumes.count(channel) != 0; }
    bool IsPaused(AudioChannelId) const override { return false; }
    float GetVolume(AudioChannelId channel) const override
    {
        const auto it = volumes.find(channel);
        return it == volumes.end() ? 0.0f : it->second;
    }
    void SetMessageSink(AudioMessageSink) override {}

  private:
    // Counts the call instead of failing, so the test decides what number is acceptable.
    void Touch()
    {
        if (!open)
            ++callsWhileClosed;
    }
};

} // namespace Testing
