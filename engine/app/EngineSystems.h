#pragma once

namespace Engine
{

class Systems;

/// The engine's systems in their fixed order: the event handler, the dependency table and the random
/// source (used by all, never initialised), then the eleven that the application initialises, updates
/// and shuts down: factory, resources, windows, input, frame pacing, scene, logic, physics, graphics,
/// audio and the state map. The menu system comes after them.
class EngineSystems
{
  public:
    static void Create(Systems& systems);
};

} // namespace Engine
