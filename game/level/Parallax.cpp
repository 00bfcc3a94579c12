/*
 * Carries a single setting through loading, saving and cloning and has no behaviour of its own.
 */
#include "game/level/Parallax.h"

#include "engine/graphics/Camera.h"
#include "engine/logic/FollowTransform.h"
#include "engine/logic/LogicManager.h"
#include "engine/objects/CreatorTable.h"
#include "engine/objects/DependencySystem.h"
#include "engine/serialization/ISerializer.h"

namespace Game
{

ENGINE_REGISTER_CREATOR(Game::Parallax, Engine::LogicManager);
// The camera and follow components are declared as dependencies, though no method here reads them.
ENGINE_REGISTER_DEPENDENCY(Game::Parallax, Engine::Camera);
ENGINE_REGISTER_DEPENDENCY(Game::Parallax, Engine::FollowTransform);

void Parallax::Deserialize(Engine::ISerializer& serializer)
{
    serializer.ReadBool("Is_parallaxed", &isParallaxed);
}

void Parallax::Serialize(Engine::ISerializer& serializer)
{
    serializer.WriteBool("Is_parallaxed", &isParallaxed);
}

Engine::Component* Parallax::CloneComponent()
{
    // A failed clone is returned as null. A new setting needs a line here as well as in
    // Deserialize and Serialize.
    auto* copy = static_cast<Parallax*>(Component::CloneComponent());
    if (copy)
        copy->isParallaxed = isParallaxed;
    return copy;
}

} // namespace Game
