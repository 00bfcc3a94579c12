#pragma once
#include "engine/core/ISystem.h"

#include <memory>
#include <vector>

namespace Engine
{

class MenuSystem;

/// Makes the process's systems and owns them: each is made once, in the order asked, and deleted in the
/// reverse order, so a system may rely on every system made before it for its whole life. Making a
/// system fills its Instance() slot; the application makes the whole engine set through CreateEngine,
/// tests make what they need through Create.
class Systems
{
  public:
    Systems() = default;
    Systems(const Systems&) = delete;
    Systems& operator=(const Systems&) = delete;
    ~Systems() { DestroyAll(); }

    /// The engine's systems in their fixed order: the event handler, the dependency table and the random
    /// source (used by all, never initialised), then the eleven that the application initialises,
    /// updates and shuts down: factory, resources, windows, input, frame pacing, scene, logic, physics,
    /// graphics, audio and the state map. The menu system comes after them (Adopt).
    void CreateEngine();
    template <class T> T& Create()
    {
        auto system = std::make_unique<T>();
        T& made = *system;
        owned.push_back(std::move(system));
        return made;
    }
    /// Takes a system made elsewhere (the game's menu system) as the next one, and lists it.
    ISystem& Adopt(std::unique_ptr<ISystem> system);
    /// The systems the application initialises and shuts down, in their order.
    const std::vector<ISystem*>& Listed() const { return listed; }
    /// Deletes every system, the last made first.
    void DestroyAll();
    bool Empty() const { return owned.empty(); }

  private:
    std::vector<std::unique_ptr<ISystem>> owned;
    std::vector<ISystem*> listed;
};

} // namespace Engine
