#include "engine/objects/Space.h"

#include "engine/events/EventHandler.h"
#include "engine/objects/CreatorTable.h"
#include "engine/objects/Factory.h"
#include "engine/objects/Scene.h"
#include "engine/objects/SpaceLoadedEvent.h"
#include "engine/serialization/ISerializer.h"

namespace Engine
{

ENGINE_REGISTER_CREATOR(Engine::Space, Engine::Scene);

Space::~Space()
{
    if (inScene)
        Scene::Instance()->RemoveSpace(this);
    transforms.clear();
    renderComponents.clear();
    cameras.clear();
}

void Space::Deserialize(ISerializer& serializer)
{
    serializer.ReadString("Name", &name);
    serializer.ReadUnsigned("Layer", &layer);
    DeserializeContents(serializer);
    EventHandler::Instance()->Broadcast(SpaceLoadedEvent(this));
}

void Space::Serialize(ISerializer& serializer)
{
    serializer.WriteString("Name", &name);
    serializer.WriteUnsigned("Layer", &layer);
    SerializeContents(serializer);
}

Component* Space::CloneComponent()
{
    Space* copy = Factory::Instance()->CreateSpace(name);
    if (!copy)
        return nullptr;
    CloneContentsInto(copy);
    copy->layer = layer;
    Scene::Instance()->AddSpace(copy);
    return copy;
}

void Space::Destroy()
{
    if (inScene)
        Scene::Instance()->RemoveSpace(this);
    if (IsEnabled())
        Shutdown();
    SetOwner(nullptr);
    Factory::Instance()->Destroy(this);
}

} // namespace Engine
