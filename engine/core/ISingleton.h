#pragma once

namespace Engine
{

/// Marks a class as having one process-wide instance, created by Instance() on first use.
/// Deleting the instance (the application deletes its systems at exit) clears the slot, so a later
/// Instance() creates a fresh object instead of handing out a dangling pointer.
template <class T> class ISingleton
{
  public:
    static T* Instance()
    {
        if (!slot)
            slot = new T();
        return slot;
    }
    static bool Exists() { return slot != nullptr; }

    virtual ~ISingleton()
    {
        if (slot && static_cast<ISingleton*>(slot) == this)
            slot = nullptr;
    }

  protected:
    ISingleton() = default;

  private:
    inline static T* slot = nullptr;
};

} // namespace Engine
