#pragma once
#include "game/frontend/IButton.h"

#include <string>

namespace Game
{

/// The shared hover of a button with a left and a right arrow (siblings found by name): the cursor is
/// tested against the left arrow, the right arrow and the button itself, the first match wins, and
/// the feedback shows on the button's sprite alpha only.
class ArrowTargets
{
  public:
    enum Target
    {
        None,
        LeftArrow,
        RightArrow,
        Self,
    };

    void Find(const IButton& button, const std::string& leftName, const std::string& rightName);
    /// Advances the feedback and returns the target that a click this frame lands on (None without one).
    Target Update(IButton& button);
    /// Lets go of an arrow that belongs to an object about to be deleted.
    void Forget(const Engine::IBase* object);

    Engine::TransformComp* left = nullptr;  // not owned
    Engine::TransformComp* right = nullptr; // not owned
    HoverFeedback hover;
};

/// Wraps an index into [0, count) after a step of +1 or -1; 0 for an empty list.
size_t WrapIndex(long long index, size_t count);

} // namespace Game
