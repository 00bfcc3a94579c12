#include "engine/events/EventHandler.h"

#include <algorithm>

namespace Engine
{

void EventHandler::Shutdown()
{
    handlers.clear();
}

void EventHandler::Add(const TypeRecord* eventType, std::unique_ptr<HandlerFunction> handler)
{
    handlers[eventType].handlers.push_back(std::move(handler));
}

void EventHandler::Remove(const TypeRecord* eventType, const void* object)
{
    const auto it = handlers.find(eventType);
    if (it == handlers.end())
        return;
    Entry& entry = it->second;
    for (auto& h : entry.handlers)
        if (h && h->GetObject() == object)
        {
            if (entry.dispatching > 0)
            {
                // A dispatch is walking this list: leave a hole and close it when the walk ends.
                h.reset();
                entry.hasRemoved = true;
            }
            else
            {
                entry.handlers.erase(std::find(entry.handlers.begin(), entry.handlers.end(), h));
            }
            return;
        }
}

void EventHandler::UnregisterAll(const void* object)
{
    for (auto& [type, entry] : handlers)
        while (std::any_of(entry.handlers.begin(), entry.handlers.end(),
                           [object](const auto& h) { return h && h->GetObject() == object; }))
            Remove(type, object);
}

void EventHandler::Broadcast(const Event& event)
{
    Dispatch(event, nullptr, false);
}

void EventHandler::SendTo(const Event& event, const void* object)
{
    Dispatch(event, object, true);
}

void EventHandler::Dispatch(const Event& event, const void* target, bool targeted)
{
    const auto it = handlers.find(event.GetType());
    if (it == handlers.end())
        return;
    Entry& entry = it->second;
    ++entry.dispatching;
    // Handlers added during the walk lie beyond the length noted here and wait for the next dispatch.
    const size_t count = entry.handlers.size();
    for (size_t i = 0; i < count; ++i)
    {
        HandlerFunction* h = entry.handlers[i].get();
        if (h && (!targeted || h->GetObject() == target))
            h->Call(event);
    }
    if (--entry.dispatching == 0 && entry.hasRemoved)
        Compact(entry);
}

void EventHandler::Compact(Entry& entry)
{
    std::erase_if(entry.handlers, [](const auto& h) { return !h; });
    entry.hasRemoved = false;
}

size_t EventHandler::HandlerCount(const TypeRecord* eventType) const
{
    const auto it = handlers.find(eventType);
    if (it == handlers.end())
        return 0;
    return static_cast<size_t>(std::count_if(it->second.handlers.begin(), it->second.handlers.end(),
                                             [](const auto& h) { return h != nullptr; }));
}

} // namespace Engine
