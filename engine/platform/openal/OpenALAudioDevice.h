#pragma once
#include "engine/platform/openal/DecodeWorker.h"
#include "engine/platform/IAudioDevice.h"
#include "engine/platform/openal/OpenALSound.h"
#include "engine/platform/openal/OpenALVoice.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace Engine
{

/// The audio device over OpenAL Soft (mixing, 3D attenuation) and libmpg123 (decoding). Files up to
/// a few seconds are decoded whole when the sound is made; longer ones are decoded ahead on a
/// background thread and streamed, so making a sound never holds a frame for the whole file.
/// Owns the AL device and context, its voices, its sounds and the decoder thread.
class OpenALAudioDevice final : public IAudioDevice
{
  public:
    /// Sounds announced longer than `wholeSeconds` are streamed.
    explicit OpenALAudioDevice(double wholeSeconds = 6.0);
    ~OpenALAudioDevice() override;

    bool Open(int channelCount) override;
    void Close() override;
    bool IsOpen() const override { return context != nullptr; }

    AudioSoundId CreateSound(const std::string& path, bool looping) override;
    void ReleaseSound(AudioSoundId sound) override;
    AudioChannelId Play(AudioSoundId sound, bool paused) override;

    void SetListenerPosition(float x, float y) override;
    void Update() override;

    void Stop(AudioChannelId channel) override;
    void SetPaused(AudioChannelId channel, bool paused) override;
    void SetVolume(AudioChannelId channel, float volume) override;
    void Set3DMinMaxDistance(AudioChannelId channel, float minDistance, float maxDistance) override;
    void Set3DPosition(AudioChannelId channel, float x, float y) override;
    void SetLoopCount(AudioChannelId channel, int count) override;
    bool IsPlaying(AudioChannelId channel) const override;
    bool IsPaused(AudioChannelId channel) const override;
    float GetVolume(AudioChannelId channel) const override;

    void SetMessageSink(AudioMessageSink sink) override;

    /// True once every sample of the sound is decoded (whole sounds at once); false for unknown ids.
    bool IsFullyDecoded(AudioSoundId sound) const;

  private:
    struct Slot
    {
        std::unique_ptr<OpenALVoice> voice;
        uint32_t generation = 1;
        uint64_t startedAt = 0;
    };

    OpenALVoice* Resolve(AudioChannelId channel) const;
    void Retire(Slot& slot);
    std::unique_ptr<OpenALSound> MakeSound(const std::string& path, bool looping, std::string& problem);
    void Post(const std::string& line) const;

    const double wholeSeconds;
    void* device = nullptr;  // ALCdevice
    void* context = nullptr; // ALCcontext
    bool canDetectLoss = false;
    std::vector<Slot> slots;
    std::unordered_map<AudioSoundId, std::unique_ptr<OpenALSound>> sounds;
    struct Pending
    {
        AudioSoundId id;
        std::string path;
    };
    // Streamed sounds whose decoding has not finished: a problem found late is reported by path.
    std::vector<Pending> unreported;
    AudioSoundId nextSound = 1;
    uint64_t plays = 0;
    std::unique_ptr<DecodeWorker> worker;
    AudioMessageSink sink;
};

} // namespace Engine
