/*
 * Adapts a member function that takes a concrete event to the untyped handler interface.
 */
#pragma once
#include "engine/events/HandlerFunction.h"

namespace Engine
{

template <class T, class E> class MemberFunctionHandler final : public HandlerFunction
{
  public:
    using Function = void (T::*)(const E&);
    MemberFunctionHandler(T* object, Function function) : object(object), function(function) {}

    const void* GetObject() const override { return object; }
    // The unchecked cast relies on registration under E's own record, which dispatch matches
    // exactly.
    void Call(const Event& event) override { (object->*function)(static_cast<const E&>(event)); }

    T* object; // not owned
    Function function;
};

} // namespace Engine
