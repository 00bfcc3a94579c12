#pragma once
#include "engine/core/Error.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace Engine
{

/// Marks a class as having one process-wide instance. Instance() never creates it: the application
/// (or a test, through the same Systems helper) constructs the object, whose construction fills the
/// slot, and deletes it, which clears the slot. Asking for an instance that is not there is a fault:
/// a debug build stops at once with the system's name, a release build throws MissingSystem.
template <class T> class ISingleton
{
  public:
    static T* Instance()
    {
        if (!slot)
            Missing();
        return static_cast<T*>(slot);
    }
    /// Whether the instance is there: only for code that may run before the systems are made or after
    /// they are gone.
    static bool Exists() { return slot != nullptr; }

    ISingleton(const ISingleton&) = delete;
    ISingleton& operator=(const ISingleton&) = delete;

    virtual ~ISingleton()
    {
        if (slot == this)
            slot = nullptr;
    }

  protected:
    ISingleton()
    {
        if (slot)
            Fault(" made a second time");
        slot = this;
    }

  private:
    [[noreturn]] static void Missing()
    {
        Stop(Name() + " asked for before it was made (or after it went)");
        throw MissingSystem(Name() + " asked for before it was made (or after it went)");
    }
    [[noreturn]] static void Fault(const char* what)
    {
        Stop(Name() + what);
        throw SystemFault(Name() + what);
    }
    static std::string Name() { return std::string("System ") + T::typeRecord.name; }
    /// A debug build stops at the fault, where a debugger shows who asked.
    static void Stop([[maybe_unused]] const std::string& message)
    {
#ifndef NDEBUG
        std::fprintf(stderr, "%s\n", message.c_str());
        std::abort();
#endif
    }

    inline static ISingleton* slot = nullptr;
};

} // namespace Engine
