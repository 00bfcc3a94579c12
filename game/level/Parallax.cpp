/*
 * Registers a creator for the component with the logic manager, declares its dependencies on the
 * camera and the follow transform, and exposes its single flag to property visitors.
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
ENGINE_REGISTER_DEPENDENCY(Game::Parallax, Engine::Camera);
ENGINE_REGISTER_DEPENDENCY(Game::Parallax, Engine::FollowTransform);

void Parallax::Describe(Engine::PropertyVisitor& visitor)
{
    // Files know the flag by this key, so the string has to stay as it is.
    visitor.Value(Engine::PropertyKey("Is_parallaxed").KeptForFile(), isParallaxed);
}

} // namespace Game
