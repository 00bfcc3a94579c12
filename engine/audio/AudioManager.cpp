/*
 * Connects tracks, emitters and the audio device. CreateTrack turns a path into a device sound and
 * lists its track; Play and PlayByName put such a sound on an emitter's channel, while PlayOnce
 * hands back a channel that no list keeps. Update moves the listener, reapplies volumes when they
 * are marked stale and runs the device. Tracks and emitters are held as raw pointers, so their
 * destructors must take them off the lists.
 */
#include "engine/audio/AudioManager.h"
#include "engine/core/RegularFile.h"

#include "engine/audio/SoundEmitter.h"
#include "engine/audio/Track.h"
#include "engine/core/Console.h"
#include "engine/events/EventHandler.h"
#include "engine/objects/Factory.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/ObjectDeletedEvent.h"
#include "engine/objects/SpaceLoadedEvent.h"
#include "engine/objects/TransformComp.h"
#include "engine/platform/AudioDevice.h"
#include "engine/resources/ResourceManager.h"

#include <algorithm>
#include <cmath>

namespace Engine
{

void AudioManager::Initialize()
{
    // Stays null when the device does not open, which is what the other methods test for.
    system = nullptr;
    IAudioDevice& device = AudioDevice::Get();
    if (device.Open(ChannelCount))
    {
        system = &device;
        emitters.reserve(ChannelCount);
    }
    // Registered even without sound: a scene naming emitters must still load, its emitters silent.
    Factory::Instance()->RegisterCreatorsOf(&typeRecord);
    EventHandler::Instance()->Unregister(this, &AudioManager::OnObjectDeleted);
    EventHandler::Instance()->Register(this, &AudioManager::OnObjectDeleted);
    EventHandler::Instance()->Unregister(this, &AudioManager::OnSpaceLoaded);
    EventHandler::Instance()->Register(this, &AudioManager::OnSpaceLoaded);
}

void AudioManager::OnSpaceLoaded(const SpaceLoadedEvent&)
{
    // A freshly read space brings emitters of its own: the volumes are applied again at the next update.
    volumesApplied = false;
}

void AudioManager::Shutdown()
{
    if (system)
    {
        // Sounds are released while the device is still open; the track objects live on with sound
        // 0.
        for (Track* track : tracks)
        {
            system->ReleaseSound(track->sound);
            track->sound = 0;
        }
        tracks.clear();
        for (SoundEmitter* emitter : emitters)
        {
            emitter->channel.Stop();
            emitter->channel = Channel();
        }
        emitters.clear();
        system->Close();
        system = nullptr;
    }
    // Outside the check above because Initialize registers these even without sound.
    Factory::Instance()->UnregisterCreatorsOf(&typeRecord);
    EventHandler::Instance()->Unregister(this, &AudioManager::OnObjectDeleted);
    EventHandler::Instance()->Unregister(this, &AudioManager::OnSpaceLoaded);
}

void AudioManager::OnObjectDeleted(const ObjectDeletedEvent& event)
{
    // Components are announced one by one as their object deletes them: an emitter may outlive
    // its transform by a moment.
    for (SoundEmitter* emitter : emitters)
        if (emitter->transform == event.object)
            emitter->transform = nullptr;
    if (!listener)
        return;
    if (listener == event.object)
    {
        // The next SoundEmitter::Initialize that finds no listener picks the main camera's
        // transform again.
        listener = nullptr;
        return;
    }
    // Children go with their parent unannounced: any deleted ancestor takes the listener along.
    for (const GameObject* object = listener->owner; object; object = object->owner)
        if (object == event.object)
        {
            listener = nullptr;
            return;
        }
}

void AudioManager::TurnOff()
{
    // The device has already closed itself and said why: forget what pointed into it.
    for (Track* track : tracks)
        track->sound = 0;
    tracks.clear();
    for (SoundEmitter* emitter : emitters)
        emitter->channel = Channel();
    // The emitters stay listed, but the manager plays nothing more until Initialize opens the
    // device again.
    system = nullptr;
}

float AudioManager::EffectiveVolume(const SoundEmitter& emitter) const
{
    return CategoryVolume(emitter.Volume, emitter.Type);
}

// With masterVolume at 1.1, a type 1 volume of 0.5 gives 0.55, while 0.95 gives 1.045 and is
// clamped to 1.
float AudioManager::CategoryVolume(float volume, int type) const
{
    float scale = 1.0f;
    if (type == 0)
        scale = sfxVolume;
    else if (type == 1)
        scale = masterVolume;
    const float scaled = volume * scale;
    // NaN is tested first because std::clamp would let it through: comparisons with NaN are false.
    return std::isnan(scaled) ? 0.0f : std::clamp(scaled, 0.0f, 1.0f);
}

void AudioManager::Update()
{
    if (!system)
        return;
    if (listener)
    {
        const Transform2D world = listener->GetWorldTransform();
        system->SetListenerPosition(world.translateX, world.translateY);
    }
    // Channels take their volume when they start, so a later change to masterVolume or sfxVolume
    // reaches playing emitters only once volumesApplied is cleared. Voices from PlayOnce are not
    // in the list and are not reached.
    if (!volumesApplied)
    {
        Console::Out() << "MasterVolume: " << masterVolume << '\n' << "SFX: " << sfxVolume << '\n';
        for (SoundEmitter* emitter : emitters)
            if (emitter->channel && (emitter->Type == 0 || emitter->Type == 1))
                emitter->channel.SetVolume(EffectiveVolume(*emitter));
        volumesApplied = true;
    }
    system->Update();
    // The device can close during its own Update, so this is asked afterwards.
    if (!system->IsOpen())
        TurnOff();
}

Track* AudioManager::CreateTrack(const std::string& path, int type, bool loop)
{
    if (!system)
        return nullptr;
    // Importing does not read the file, so a missing one has to be caught here.
    const RegularFile::Kind kind = RegularFile::Probe(path);
    if (kind == RegularFile::Kind::Other)
        RegularFile::ReportNotRegular(path);
    if (kind != RegularFile::Kind::Regular)
    {
        Console::Out() << "Sound " << path << " cannot be opened.\n";
        return nullptr;
    }
    auto* track = dynamic_cast<Track*>(ResourceManager::Instance()->Load(path).get());
    if (!track)
        return nullptr;
    // A path already listed keeps its first sound: if one emitter made it with loop false, a
    // second asking for loop true still gets the non-looping sound.
    for (Track* listed : tracks)
        if (listed->fileName == path)
            return listed;
    const AudioSoundId sound = system->CreateSound(path, loop);
    if (!sound)
        return nullptr;
    // Filled in only once the sound exists, so a failed CreateSound leaves the track unlisted and
    // a later call tries again.
    track->sound = sound;
    track->fileName = path;
    track->type = type;
    tracks.push_back(track);
    return track;
}

void AudioManager::Play(Track* track, bool paused, SoundEmitter* emitter)
{
    if (!system || !track || !emitter)
        return;
    // The old voice ends first; if the device then gives no new one, the emitter is left with an
    // empty channel.
    emitter->channel.Stop();
    emitter->channel = Channel(system->Play(track->sound, paused));
    if (!emitter->channel)
        return;
    // Every new channel carries the emitter's range, volume and place, not the device's defaults.
    emitter->channel.Set3DMinMaxDistance(emitter->Minimum_Distance, emitter->Maximum_Distance);
    emitter->channel.SetVolume(EffectiveVolume(*emitter));
    if (emitter->transform)
    {
        const Transform2D world = emitter->transform->GetWorldTransform();
        emitter->channel.Set3DAttributes(world.translateX, world.translateY);
    }
}

void AudioManager::PlayByName(const std::string& name, bool paused, SoundEmitter* emitter)
{
    if (!system || name.empty() || !emitter)
        return;
    // Finds only tracks already listed by CreateTrack; an unknown name leaves the emitter's
    // channel as it was.
    for (Track* track : tracks)
        if (track->fileName == name)
        {
            Play(track, paused, emitter);
            return;
        }
}

Channel AudioManager::PlayOnce(const Track* track, const OneShot& how, float x, float y)
{
    if (!system || !track || !track->sound)
        return Channel();
    // Started paused so that the voice is never heard at the device's defaults for a moment.
    const Channel channel(system->Play(track->sound, true));
    if (!channel)
        return channel;
    channel.Set3DMinMaxDistance(how.minimumDistance, how.maximumDistance);
    channel.SetVolume(CategoryVolume(how.volume, how.type));
    channel.Set3DAttributes(x, y);
    channel.SetPaused(false);
    return channel;
}

// Emitters on the same path share one sound, so their voices end with it too, not just the
// caller's. The track object survives with sound 0, and CreateTrack can list it again.
void AudioManager::RemoveTrack(Track* track)
{
    if (!track)
        return;
    // Copied: the track may be one of those erased.
    const std::string fileName = track->fileName;
    std::erase_if(tracks,
                  [&](Track* listed)
                  {
                      if (listed->fileName != fileName)
                          return false;
                      if (system)
                          system->ReleaseSound(listed->sound);
                      listed->sound = 0;
                      return true;
                  });
}

// Matches the pointer rather than the path, so another track of the same path stays listed. The
// sound field is not zeroed, since the object is being destroyed.
void AudioManager::ForgetTrack(Track* track)
{
    std::erase_if(tracks,
                  [&](Track* listed)
                  {
                      if (listed != track)
                          return false;
                      if (system)
                          system->ReleaseSound(listed->sound);
                      return true;
                  });
}

void AudioManager::AddEmitter(SoundEmitter* emitter)
{
    if (std::find(emitters.begin(), emitters.end(), emitter) == emitters.end())
        emitters.push_back(emitter);
}

// An emitter no longer listed is no error: Shutdown and the destructor both call this.
void AudioManager::RemoveEmitter(SoundEmitter* emitter)
{
    std::erase(emitters, emitter);
}

} // namespace Engine
