/*
 * Keeps two lists: owned decides how long each system lives, while listed holds bare pointers to
 * those the application drives. Create fills only the first, Adopt both.
 */
#include "engine/app/Systems.h"

#include "engine/audio/AudioManager.h"
#include "engine/core/RandomGenerator.h"
#include "engine/events/EventHandler.h"
#include "engine/graphics/GraphicsManager.h"
#include "engine/logic/LogicManager.h"
#include "engine/logic/StateMap.h"
#include "engine/objects/DependencySystem.h"
#include "engine/objects/Factory.h"
#include "engine/objects/Scene.h"
#include "engine/physics/PhysicsManager.h"
#include "engine/resources/ResourceManager.h"
#include "engine/window/FrameRateController.h"
#include "engine/window/InputManager.h"
#include "engine/window/WindowManager.h"

#include <iterator>

namespace Engine
{

void Systems::CreateEngine()
{
    Create<EventHandler>();
    Create<DependencySystem>();
    Create<RandomGenerator>();
    // A braced list is evaluated left to right, so the systems are made in exactly the order
    // written here.
    ISystem* const inOrder[] = {&Create<Factory>(),       &Create<ResourceManager>(), &Create<WindowManager>(),
                                &Create<InputManager>(),  &Create<FrameRateController>(), &Create<Scene>(),
                                &Create<LogicManager>(),  &Create<PhysicsManager>(), &Create<GraphicsManager>(),
                                &Create<AudioManager>(),  &Create<StateMap>()};
    // This replaces the whole list, so Adopt has to come after CreateEngine for its system to stay
    // listed.
    listed.assign(std::begin(inOrder), std::end(inOrder));
}

ISystem& Systems::Adopt(std::unique_ptr<ISystem> system)
{
    ISystem& adopted = *system;
    owned.push_back(std::move(system));
    listed.push_back(&adopted);
    return adopted;
}

void Systems::DestroyAll()
{
    listed.clear();
    // Popped one by one because clearing a vector does not promise last-to-first destruction.
    while (!owned.empty())
        owned.pop_back();
}

} // namespace Engine
