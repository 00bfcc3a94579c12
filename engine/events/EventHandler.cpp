/*
 * Keeps the handlers of an event type in two forms, an owning list in registration order and raw
 * pointers grouped by object, and every change must update both. Broadcast walks the first, SendTo
 * the second. Each dispatch raises the type's counter; while it is above zero, Remove leaves null
 * holes, and the outermost dispatch closes them as it ends. Events match by exact type record, so
 * a handler of a base event type is not called for a derived event.
 */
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
    Entry& entry = handlers[eventType];
    // The raw pointer must be stored before the move below empties the unique_ptr.
    entry.byObject[handler->GetObject()].push_back(handler.get());
    entry.handlers.push_back(std::move(handler));
    ++entry.live;
}

void EventHandler::Remove(const TypeRecord* eventType, const void* object)
{
    const auto it = handlers.find(eventType);
    if (it == handlers.end())
        return;
    Entry& entry = it->second;
    const auto own = entry.byObject.find(object);
    if (own == entry.byObject.end())
        return;
    std::vector<HandlerFunction*>& list = own->second;
    // Nulls left by removals in a running dispatch are skipped, so this finds the object's oldest
    // live handler.
    const auto first = std::find_if(list.begin(), list.end(), [](const HandlerFunction* h) { return h; });
    if (first == list.end())
        return;
    HandlerFunction* removed = *first;
    const auto slot = std::find_if(entry.handlers.begin(), entry.handlers.end(),
                                   [removed](const auto& h) { return h.get() == removed; });
    // Counted down at once, so HandlerCount and HasHandlers are right even while holes remain.
    --entry.live;
    if (entry.dispatching > 0)
    {
        // A dispatch is walking these lists: leave holes and close them when the walk ends.
        *first = nullptr;
        // The slot itself stays, so the walk's indices hold: if A removes B from A, B, C, the list
        // becomes A, null, C and C is still called.
        slot->reset();
        entry.hasRemoved = true;
        return;
    }
    list.erase(first);
    if (list.empty())
        entry.byObject.erase(own);
    entry.handlers.erase(slot);
}

void EventHandler::UnregisterAll(const void* object)
{
    // Remove takes one handler and may erase the object's node, so the node is looked up again
    // each time. The test for a live pointer ends the loop during a dispatch, when the node stays
    // behind holding only nulls.
    for (auto& [type, entry] : handlers)
        for (auto own = entry.byObject.find(object);
             own != entry.byObject.end() &&
             std::any_of(own->second.begin(), own->second.end(), [](const HandlerFunction* h) { return h; });
             own = entry.byObject.find(object))
            Remove(type, object);
}

void EventHandler::Broadcast(const Event& event)
{
    const auto it = handlers.find(event.GetType());
    if (it == handlers.end())
        return;
    // Map nodes do not move, so this reference survives handlers that register new event types.
    Entry& entry = it->second;
    ++entry.dispatching;
    // Handlers added during the walk lie beyond the length noted here and wait for the next dispatch.
    const size_t count = entry.handlers.size();
    // Walks by index because a handler that registers another may reallocate the vector, which
    // would invalidate iterators.
    for (size_t i = 0; i < count; ++i)
        if (HandlerFunction* h = entry.handlers[i].get())
            h->Call(event);
    // A nested dispatch of the same type leaves the holes alone, since the outer walk still relies
    // on its positions.
    if (--entry.dispatching == 0 && entry.hasRemoved)
        Compact(entry);
}

void EventHandler::SendTo(const Event& event, const void* object)
{
    const auto it = handlers.find(event.GetType());
    if (it == handlers.end())
        return;
    Entry& entry = it->second;
    const auto own = entry.byObject.find(object);
    if (own == entry.byObject.end())
        return;
    ++entry.dispatching;
    // The object's list stays where it is while any dispatch of the type runs (nodes are erased only
    // by Compact), so it is read afresh at every step however the map grows.
    std::vector<HandlerFunction*>& list = own->second;
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i)
        if (HandlerFunction* h = list[i])
            h->Call(event);
    if (--entry.dispatching == 0 && entry.hasRemoved)
        Compact(entry);
}

void EventHandler::Compact(Entry& entry)
{
    std::erase_if(entry.handlers, [](const auto& h) { return !h; });
    for (auto own = entry.byObject.begin(); own != entry.byObject.end();)
    {
        std::erase(own->second, nullptr);
        own = own->second.empty() ? entry.byObject.erase(own) : std::next(own);
    }
    entry.hasRemoved = false;
}

const EventHandler::Entry* EventHandler::Find(const TypeRecord* eventType) const
{
    const auto it = handlers.find(eventType);
    // An entry outlives its last handler, so its presence alone does not mean that anybody
    // listens.
    return it == handlers.end() || it->second.live == 0 ? nullptr : &it->second;
}

bool EventHandler::Listens(const TypeRecord* eventType, const void* object) const
{
    const Entry* entry = Find(eventType);
    if (!entry)
        return false;
    const auto own = entry->byObject.find(object);
    return own != entry->byObject.end() &&
           std::any_of(own->second.begin(), own->second.end(), [](const HandlerFunction* h) { return h; });
}

size_t EventHandler::HandlerCount(const TypeRecord* eventType) const
{
    const auto it = handlers.find(eventType);
    return it == handlers.end() ? 0 : it->second.live;
}

} // namespace Engine
