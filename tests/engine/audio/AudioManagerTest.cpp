/*
 * Checks the audio manager against a recording device that stands in for real output and keeps the
 * sounds, the listener's position and the calls it receives. Tests set up the device, start audio,
 * add emitters and let some frames run, then compare the manager's state with what the device saw.
 * Between them they cover volumes, shared tracks, sounds played once, the listener's lifetime, and
 * audio that is missing or lost. Changes made through fields take effect when frames run, so most
 * checks follow a RunFrames call.
 */
#include "AudioSceneFixture.h"
#include "RecordingAudioDevice.h"
#include "engine/core/Console.h"
#include "engine/graphics/Camera.h"
#include "engine/objects/ObjectDeletedEvent.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Space.h"
#include "engine/platform/AudioDevice.h"
#include "engine/serialization/XMLSerializer.h"

namespace Testing
{
using namespace Engine;
namespace
{

// The recording device is installed before the base fixture sets up and removed after it has torn
// down, so the base never works without it.
class AudioManagerTest : public AudioSceneFixture
{
  protected:
    void SetUp() override
    {
        auto owned = std::make_unique<RecordingDevice>();
        // AudioDevice takes ownership on the next line. This pointer is for tests to steer and
        // inspect the device, and must not be used after TearDown.
        device = owned.get();
        AudioDevice::Install(std::move(owned));
        AudioSceneFixture::SetUp();
    }
    void TearDown() override
    {
        AudioSceneFixture::TearDown();
        AudioDevice::Install(nullptr);
    }

    // Type picks the volume that scales the emitter: 0 the effects volume, 1 the master volume,
    // and 2, as used here, neither.
    SoundEmitter* Emitter(const std::string& track, int type = 0, float volume = 1.0f)
    {
        return AddEmitter(0, 0,
                          [&](SoundEmitter& e)
                          {
                              e.Track = track;
                              e.Type = type;
                              e.Volume = volume;
                          });
    }

    RecordingDevice* device = nullptr;
};

TEST_F(AudioManagerTest, WithoutADeviceEmittersStillLoadAndStaySilent)
{
    // Set before StartAudio, which is when opening is tried.
    device->opens = false;
    StartAudio();
    EXPECT_EQ(audio->system, nullptr);
    EXPECT_TRUE(Factory::Instance()->HasCreator("Engine::SoundEmitter"))
        << "scenes naming emitters still load";
    SoundEmitter* emitter = Emitter(tone);
    RunFrames(0.02);
    EXPECT_FALSE(emitter->channel);
    EXPECT_EQ(audio->CreateTrack(tone, 0, false), nullptr);
    EXPECT_TRUE(audio->tracks.empty());
    // The device counts calls made while it is not open, so 0 proves the manager held back instead
    // of relying on the device to ignore them.
    EXPECT_EQ(device->callsWhileClosed, 0);
} // namespace Testing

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
    // The emitter's own volume is multiplied by that of its category: 1.5 * 0.5 = 0.75 for master,
    // 1.0 * 0.25 = 0.25 for the effect, and 0.8 unchanged for type 2.
    EXPECT_FLOAT_EQ(master->channel.GetVolume(), 0.75f);
    EXPECT_FLOAT_EQ(effect->channel.GetVolume(), 0.25f);
    EXPECT_FLOAT_EQ(neither->channel.GetVolume(), 0.8f);

    // Changed without clearing the flag: nothing happens until the flag is cleared.
    audio->sfxVolume = 1.0f;
    RunFrames(0.01);
    EXPECT_FLOAT_EQ(effect->channel.GetVolume(), 0.25f);
    // Clearing the flag makes the next frame apply and print both volumes again, though just one
    // of them changed.
    audio->volumesApplied = false;
    Console::BeginCapture();
    RunFrames(0.01);
    EXPECT_EQ(Console::EndCapture(), "MasterVolume: 0.5\nSFX: 1\n");
    EXPECT_FLOAT_EQ(effect->channel.GetVolume(), 1.0f);

    // Reading a space (as every scene load does) clears the flag too.
    XMLSerializer reader(ISerializer::Reading);
    const std::string space = "<root><Name value=\"Loaded\"/></root>";
    ASSERT_TRUE(reader.LoadText(space.data(), space.size()));
    Space loaded;
    loaded.Deserialize(reader);
    EXPECT_FALSE(audio->volumesApplied);
}

TEST_F(AudioManagerTest, TracksAreSharedByPathAndRemovedByName)
{
    // The importer only records the path, so even a missing file gives a track; its sound is made later.
    const auto missing = ResourceManager::Instance()->Load("./data/Sounds/none.mp3");
    auto* recorded = dynamic_cast<Track*>(missing.get());
    ASSERT_NE(recorded, nullptr);
    EXPECT_EQ(recorded->fileName, "./data/Sounds/none.mp3");
    // A sound of 0 means that the device has not made one for this track.
    EXPECT_EQ(recorded->sound, 0u);
    EXPECT_EQ(ResourceManager::Instance()->Load("./data/Sounds/none.mp3"), missing) << "cached";
    EXPECT_EQ(ResourceManager::Instance()->GetResource<Track>("./data/Sounds/none.mp3"), missing);

    StartAudio();
    Track* first = audio->CreateTrack(tone, 1, true);
    ASSERT_NE(first, nullptr);
    // The path alone decides the match. The second call's other arguments are ignored, and the
    // device still holds one sound.
    EXPECT_EQ(audio->CreateTrack(tone, 0, false), first);
    EXPECT_EQ(first->type, 1) << "the first creator's category stays";
    EXPECT_EQ(device->sounds.size(), 1u);
    Track* other = audio->CreateTrack(blip, 0, false);
    ASSERT_NE(other, nullptr);
    audio->RemoveTrack(first);
    EXPECT_EQ(audio->tracks, std::vector<Track*>{other});
    // Removing a track frees its sound and takes it off the list, but the object lives on in the
    // resource cache, so it can still be read here.
    EXPECT_EQ(first->sound, 0u);
    EXPECT_EQ(device->sounds.size(), 1u);

    // A track dropped from the resource cache leaves the list and frees its sound.
    ResourceManager::Instance()->cache.clear();
    EXPECT_TRUE(audio->tracks.empty());
    EXPECT_TRUE(device->sounds.empty());
}

// Sounds played once overlap: each is a voice of its own beside the emitters', at its category's volume.
TEST_F(AudioManagerTest, SoundsPlayedOnceOverlapAndObeyTheirCategory)
{
    StartAudio();
    audio->masterVolume = 0.5f;
    audio->sfxVolume = 0.25f;
    SoundEmitter* emitter = Emitter(tone);
    RunFrames(0.02);
    Track* track = audio->CreateTrack(tone, 0, false);
    ASSERT_NE(track, nullptr);
    // The first two settings are volume and category, so the expected results are 0.8 * 0.25 =
    // 0.2, 1.5 * 0.5 = 0.75 and 0.6 unscaled.
    const Channel effect = audio->PlayOnce(track, {0.8f, 0, 1.0f, 4.0f}, 1.0f, 2.0f);
    const Channel master = audio->PlayOnce(track, {1.5f, 1, 1.0f, 4.0f}, 1.0f, 2.0f);
    const Channel neither = audio->PlayOnce(track, {0.6f, 2, 1.0f, 4.0f}, 1.0f, 2.0f);
    ASSERT_TRUE(effect && master && neither);
    EXPECT_NE(effect.Id(), master.Id());
    EXPECT_FLOAT_EQ(effect.GetVolume(), 0.2f);
    EXPECT_FLOAT_EQ(master.GetVolume(), 0.75f);
    EXPECT_FLOAT_EQ(neither.GetVolume(), 0.6f);
    EXPECT_TRUE(emitter->channel.IsPlaying()) << "the emitter's voice is not taken over";

    // Nothing to play: no track, a released sound, audio off.
    EXPECT_FALSE(audio->PlayOnce(nullptr, {}, 0.0f, 0.0f));
    audio->RemoveTrack(track);
    EXPECT_FALSE(audio->PlayOnce(track, {}, 0.0f, 0.0f));
    // The track gets a sound again, so that the last refusal can come just from audio being off
    // and not from a released sound.
    Track* again = audio->CreateTrack(tone, 0, false);
    ASSERT_NE(again, nullptr);
    StopAudio();
    EXPECT_FALSE(audio->PlayOnce(again, {}, 0.0f, 0.0f));
}

TEST_F(AudioManagerTest, ListenerFollowsItsTransformAndUnknownNamesPlayNothing)
{
    StartAudio();
    TransformComp* place = AddPlace(3, 4);
    audio->listener = place;
    RunFrames(0.01);
    EXPECT_FLOAT_EQ(device->listenerX, 3.0f);
    EXPECT_FLOAT_EQ(device->listenerY, 4.0f);
    // The listener is not told of the move. The manager has to read the transform again in the
    // next frame.
    place->local.translateX = -2.0f;
    RunFrames(0.01);
    EXPECT_FLOAT_EQ(device->listenerX, -2.0f);

    SoundEmitter* emitter = Emitter(tone);
    RunFrames(0.01);
    const Channel before = emitter->channel;
    // Three requests that must leave the current voice alone: a path with no track, an empty name,
    // and no emitter to play on. The unchanged channel id shows that nothing was restarted.
    audio->PlayByName("./data/Sounds/none.mp3", false, emitter);
    audio->PlayByName("", false, emitter);
    audio->PlayByName(tone, false, nullptr);
    EXPECT_EQ(emitter->channel.Id(), before.Id());
    EXPECT_TRUE(emitter->channel.IsPlaying());
}

TEST_F(AudioManagerTest, TheFirstEmitterPutsTheListenerOnTheMainCamerasObject)
{
    StartAudio();
    objects.emplace_back(Factory::Instance()->CreateGameObject("Camera"));
    GameObject* cameraObject = objects.back().get();
    auto* cameraPlace = Factory::Instance()->AddComponent<TransformComp>(cameraObject);
    cameraPlace->local.translateX = 7.0f;
    auto* camera = new Camera();
    camera->isMain = true;
    ASSERT_NE(cameraObject->AddComponent(camera), nullptr);
    // Initializing the object makes its camera the scene's main one, yet the listener stays null
    // until an emitter appears.
    cameraObject->Initialize();
    ASSERT_EQ(Scene::Instance()->mainCamera, camera);
    EXPECT_EQ(audio->listener, nullptr);

    Emitter(tone);
    EXPECT_EQ(audio->listener, cameraPlace);
    RunFrames(0.01);
    EXPECT_FLOAT_EQ(device->listenerX, 7.0f);
}

TEST_F(AudioManagerTest, DeletingTheListenersObjectOrAnAncestorLetsGoOfIt)
{
    StartAudio();
    AddPlace(0, 0);
    TransformComp* parent = AddPlace(1, 1);
    // The child is not put in objects, because its parent owns it after AddChild and takes it
    // along when destroyed.
    GameObject* child = Factory::Instance()->CreateGameObject("Camera");
    auto* childTransform = Factory::Instance()->AddComponent<TransformComp>(child);
    parent->owner->AddChild(child);
    child->Initialize();

    audio->listener = childTransform;
    // release() hands the object over, so the unique_ptr left in the list is null and does not
    // delete it a second time. The front entry is the unrelated place, the back one the parent.
    Factory::Instance()->DestroyNow(objects.front().release());
    EXPECT_EQ(audio->listener, childTransform) << "an unrelated object changes nothing";
    Factory::Instance()->DestroyNow(objects.back().release());
    EXPECT_EQ(audio->listener, nullptr);
    RunFrames(0.01);

    // The transform alone, deleted while its emitter and the listener still point at it.
    SoundEmitter* emitter = Emitter(tone);
    TransformComp* place = emitter->transform;
    audio->listener = place;
    // Detached first, the transform can be destroyed alone while its emitter lives on. Both
    // pointers to it must then be null before the next frames run, or they would be followed into
    // freed memory.
    place->SetOwner(nullptr);
    Factory::Instance()->DestroyNow(place);
    EXPECT_EQ(audio->listener, nullptr);
    EXPECT_EQ(emitter->transform, nullptr);
    RunFrames(0.01);
}

TEST_F(AudioManagerTest, DeviceLostDuringPlayTurnsAudioOff)
{
    // The loss has to come in the middle of play, so the frames run below must span more than
    // three device updates.
    device->updatesUntilLost = 3;
    StartAudio();
    SoundEmitter* emitter = Emitter(tone);
    RunFrames(0.05);
    EXPECT_EQ(audio->system, nullptr);
    EXPECT_FALSE(emitter->channel);
    EXPECT_TRUE(audio->tracks.empty());
    // A new track name would normally make the emitter load and play. After the loss it must stay
    // without a channel.
    emitter->Track = blip;
    RunFrames(0.02);
    EXPECT_FALSE(emitter->channel);
    EXPECT_EQ(device->callsWhileClosed, 0) << "nothing reaches a lost device";
}

} // namespace
} // namespace Engine
