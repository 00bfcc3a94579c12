#pragma once
#include "engine/core/ISystem.h"

#include <memory>
#include <vector>

namespace Engine
{

/// Makes the process's systems and owns them: each is made once, in the order asked, and deleted in the
/// reverse order, so a system may rely on every system made before it for its whole life. Making a
/// system fills its Instance() slot. The application makes the engine's set (EngineSystems) and then
/// its menu system through one of these; tests make what they need through Create.
class Systems
{
  public:
    Systems() = default;
    Systems(const Systems&) = delete;
    Systems& operator=(const Systems&) = delete;
    ~Systems() { DestroyAll(); }

    template <class T> T& Create()
    {
        auto system = std::make_unique<T>();
        T& made = *system;
        owned.push_back(std::move(system));
        return made;
    }
    /// As Create, and listed: the application initialises, updates and shuts down the listed systems.
    template <class T> T& CreateListed()
    {
        T& made = Create<T>();
        listed.push_back(&made);
        return made;
    }
    /// Takes a system made elsewhere (the game's menu system) as the next one, and lists it.
    ISystem& Adopt(std::unique_ptr<ISystem> system)
    {
        ISystem& adopted = *system;
        owned.push_back(std::move(system));
        listed.push_back(&adopted);
        return adopted;
    }
    /// The listed systems, in their order.
    const std::vector<ISystem*>& Listed() const { return listed; }
    /// Deletes every system, the last made first.
    void DestroyAll()
    {
        listed.clear();
        while (!owned.empty())
            owned.pop_back();
    }
    bool Empty() const { return owned.empty(); }

  private:
    std::vector<std::unique_ptr<ISystem>> owned;
    std::vector<ISystem*> listed;
};

} // namespace Engine
