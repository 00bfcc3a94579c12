#pragma once
#include "engine/core/ISingleton.h"
#include "engine/core/ISystem.h"
#include "engine/events/Event.h"
#include "engine/events/MemberFunctionHandler.h"

#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Engine
{

/// Delivers typed events synchronously, to every handler of the type (Broadcast) or only to the
/// handlers one object registered (SendTo), in registration order. Handlers may register, unregister
/// or delete their objects from inside a dispatch: removals take effect at once (a removed handler is
/// never called again), additions are called from the next dispatch on. Each type also indexes its
/// handlers by object, so targeted delivery costs the same however many other objects listen, and
/// nothing for an object that does not listen.
class EventHandler : public ISystem, public ISingleton<EventHandler>
{
    ENGINE_TYPE(Engine::EventHandler, ISystem)
  public:
    void Initialize() override {}
    void Shutdown() override;

    template <class T, class E> void Register(T* object, void (T::*function)(const E&))
    {
        Add(&E::typeRecord, std::make_unique<MemberFunctionHandler<T, E>>(object, function));
    }
    /// Removes the first handler of the event type registered by the object (the function is not compared).
    template <class T, class E> void Unregister(T* object, void (T::*)(const E&))
    {
        Remove(&E::typeRecord, object);
    }
    /// Removes every handler the object registered, of any event type.
    void UnregisterAll(const void* object);

    void Broadcast(const Event& event);
    void SendTo(const Event& event, const void* object);
    size_t HandlerCount(const TypeRecord* eventType) const;
    /// Whether anybody, or the given object, has a handler of the event type.
    bool HasHandlers(const TypeRecord* eventType) const { return Find(eventType) != nullptr; }
    bool Listens(const TypeRecord* eventType, const void* object) const;

  private:
    struct Entry
    {
        /// Every handler of the type in registration order (owned); null slots are removed handlers
        /// waiting for the dispatch walking the list to end.
        std::vector<std::unique_ptr<HandlerFunction>> handlers;
        /// The same handlers by object, each list in registration order.
        std::unordered_map<const void*, std::vector<HandlerFunction*>> byObject;
        size_t live = 0;
        int dispatching = 0;
        bool hasRemoved = false;
    };
    void Add(const TypeRecord* eventType, std::unique_ptr<HandlerFunction> handler);
    void Remove(const TypeRecord* eventType, const void* object);
    /// The entry of the type when it has live handlers, else null.
    const Entry* Find(const TypeRecord* eventType) const;
    static void Compact(Entry& entry);

    std::map<const TypeRecord*, Entry> handlers;
};

} // namespace Engine
