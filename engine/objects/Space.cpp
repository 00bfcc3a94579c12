/*
 * Ties a space's lifetime to the scene's list and announces it once read. Destroy is the full way
 * out: it leaves the scene, shuts down if enabled, detaches from an owner and ends in the factory.
 * The destructor repeats only the unlisting, for a space deleted while still in the scene.
 */
#include "engine/objects/Space.h"

#include "engine/events/EventHandler.h"
#include "engine/objects/CreatorTable.h"
#include "engine/objects/Factory.h"
#include "engine/objects/Scene.h"
#include "engine/objects/SpaceLoadedEvent.h"
#include "engine/serialization/ISerializer.h"
#include "engine/serialization/PropertyCopier.h"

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

void Space::Describe(PropertyVisitor& visitor)
{
    visitor.Value(PropertyKey("Name").NoCopy(), name);
    visitor.Value("Layer", layer);
    DescribeContents(visitor);
}

void Space::Deserialize(ISerializer& serializer)
{
    Component::Deserialize(serializer);
    EventHandler::Instance()->Broadcast(SpaceLoadedEvent(this));
}

Component* Space::CloneComponent()
{
    Space* copy = Factory::Instance()->CreateSpace(name);
    if (!copy)
        return nullptr;
    CloneContentsInto(copy);
    // Must come before AddSpace, which picks the position from the layer.
    PropertyCopier::Copy<Component>(*this, *copy);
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
