#include "engine/audio/SoundDetector.h"

#include "engine/audio/AudioManager.h"
#include "engine/audio/SoundEmitter.h"
#include "engine/events/EventHandler.h"
#include "engine/logic/LogicManager.h"
#include "engine/objects/CreatorTable.h"
#include "engine/objects/DependencySystem.h"
#include "engine/objects/GameObject.h"
#include "engine/physics/ColliderBox.h"
#include "engine/physics/CollisionStartedEvent.h"
#include "engine/resources/ResourceManager.h"
#include "engine/serialization/ISerializer.h"


namespace Engine
{

ENGINE_REGISTER_CREATOR(Engine::SoundDetector, Engine::LogicManager);
ENGINE_REGISTER_DEPENDENCY(Engine::SoundDetector, Engine::SoundEmitter);
ENGINE_REGISTER_DEPENDENCY(Engine::SoundDetector, Engine::ColliderBox);

SoundDetector::~SoundDetector()
{
    EventHandler::Instance()->UnregisterAll(this);
}

void SoundDetector::Initialize()
{
    emitter = owner ? owner->GetComponent<SoundEmitter>() : nullptr;
    Arm();
    EventHandler* events = EventHandler::Instance();
    // Initialising twice must not deliver each contact twice.
    events->Unregister(this, &SoundDetector::OnCollisionStarted);
    events->Register(this, &SoundDetector::OnCollisionStarted);
}

void SoundDetector::Arm()
{
    // Recorded before loading, whatever the outcome, so Update sees no difference next time and a
    // path that cannot be loaded is not tried again every frame.
    armedTrack = SSpecified;
    ResourceManager::Instance()->Load(SSpecified);
    // The sound is made now, while the scene loads: a track only cached would give PlayByName
    // nothing to find when the contact comes.
    if (!SSpecified.empty() && emitter)
        AudioManager::Instance()->CreateTrack(SSpecified, emitter->Type, false);
}

void SoundDetector::Update()
{
    if (SSpecified != armedTrack)
    {
        // Only a changed path clears this here; initialising again does not. After "a.mp3" has
        // played, setting `SSpecified` to "b.mp3" lets the next contact play "b.mp3".
        played = false;
        Arm();
    }
}

void SoundDetector::Shutdown()
{
    EventHandler::Instance()->Unregister(this, &SoundDetector::OnCollisionStarted);
}

void SoundDetector::OnCollisionStarted(const CollisionStartedEvent& event)
{
    if (played || !event.otherObject || event.otherObject->name != StargetPath)
        return;
    if (!event.BothSensors())
        return;
    // Looked up again: the emitter may have been removed since the detector was initialised.
    emitter = owner ? owner->GetComponent<SoundEmitter>() : nullptr;
    if (!emitter)
        return;
    AudioManager* audio = AudioManager::Instance();
    // The emitter's own track keeps the emitter's `Paused` setting, so it may start paused; a
    // specified track is always started unpaused.
    if (SSpecified.empty())
        audio->PlayByName(emitter->Track, emitter->Paused, emitter);
    else
        audio->PlayByName(SSpecified, false, emitter);
    // Reached only when an emitter was found, so a contact without one leaves the detector armed
    // for a later contact.
    played = true;
}

void SoundDetector::Describe(PropertyVisitor& visitor)
{
    visitor.Value("StargetPath", StargetPath);
    visitor.Value("SSpecified", SSpecified);
}

} // namespace Engine
