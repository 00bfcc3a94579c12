/*
 * Creates the engine's own systems inside the given Systems object, one call after another in a
 * fixed order. Create serves the three that have no turn in the application's start-up, update and
 * shutdown; CreateListed serves those that do.
 */
#include "engine/app/EngineSystems.h"

#include "engine/core/Systems.h"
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

namespace Engine
{

void EngineSystems::Create(Systems& systems)
{
    systems.Create<EventHandler>();
    systems.Create<DependencySystem>();
    systems.Create<RandomGenerator>();
    // From here on the place of a call is part of the engine's order, so a new system goes where
    // its turn should come, not simply at the end.
    systems.CreateListed<Factory>();
    systems.CreateListed<ResourceManager>();
    systems.CreateListed<WindowManager>();
    systems.CreateListed<InputManager>();
    systems.CreateListed<FrameRateController>();
    systems.CreateListed<Scene>();
    systems.CreateListed<LogicManager>();
    systems.CreateListed<PhysicsManager>();
    systems.CreateListed<GraphicsManager>();
    systems.CreateListed<AudioManager>();
    systems.CreateListed<StateMap>();
}

} // namespace Engine
