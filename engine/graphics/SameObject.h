#pragma once

#include <memory>

namespace Engine
{

/// Whether the weak reference names the very object the shared one holds (alive, since it is held),
/// found without touching either's control block.
template <class T> bool SameObject(const std::weak_ptr<T>& weak, const std::shared_ptr<T>& held)
{
    return held && !weak.owner_before(held) && !held.owner_before(weak);
}

} // namespace Engine
