#pragma once
#include "engine/core/TypeRecord.h"

#include <cstdint>
#include <string>

namespace Engine
{

/// Root of every engine object: an id unique among live objects, a name and an enabled flag.
class IBase
{
  public:
    IBase();
    IBase(const IBase&) = delete;
    IBase& operator=(const IBase&) = delete;
    virtual ~IBase();

    virtual void SetEnabled(bool value) { enabled = value; }
    virtual bool IsEnabled() const { return enabled; }
    inline static const TypeRecord typeRecord{"Engine::IBase", nullptr};
    virtual const TypeRecord* GetType() const { return &typeRecord; }

    /// Ids come from a counter, so two live objects never share one (an address would not fit 32 bits).
    uint32_t id;
    std::string name;
    bool enabled = false;
    /// Set while the object waits in the factory's deferred-destruction queue.
    bool queuedForDestroy = false;

    /// Called by the destructor of an object still marked `queuedForDestroy`, so that whoever keeps
    /// the queue (the factory installs itself) lets go of it before it is gone. Null: nobody to tell.
    using PendingForget = void (*)(IBase* object);
    static void SetPendingForget(PendingForget hook);
};

} // namespace Engine
