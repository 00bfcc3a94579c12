/*
 * Works out which of three rectangles the cursor is over and whether this frame's press counts as
 * a click there. One hover state serves all three, so Step sees no exit when the cursor goes
 * straight from an arrow to the button.
 */
#include "game/frontend/ArrowTargets.h"

#include "engine/objects/GameObject.h"
#include "engine/objects/TransformComp.h"

namespace Game
{

void ArrowTargets::Find(const IButton& button, const std::string& leftName, const std::string& rightName)
{
    Engine::GameObject* l = button.FindSibling(leftName);
    Engine::GameObject* r = button.FindSibling(rightName);
    left = l ? l->GetComponent<Engine::TransformComp>() : nullptr;
    right = r ? r->GetComponent<Engine::TransformComp>() : nullptr;
}

void ArrowTargets::Forget(const Engine::IBase* object)
{
    if (IButton::OwnedBy(left, object))
        left = nullptr;
    if (IButton::OwnedBy(right, object))
        right = nullptr;
}

ArrowTargets::Target ArrowTargets::Update(IButton& button)
{
    const Engine::Vec2 mouse = button.MouseWorld();
    Target under = None;
    if (IButton::InsideRectangle(left, mouse))
        under = LeftArrow;
    else if (IButton::InsideRectangle(right, mouse))
        under = RightArrow;
    else if (IButton::InsideRectangle(button.transform, mouse))
        under = Self;
    IButton::ApplyFeedback(hover.Step(under != None), nullptr, button.sprite, {1.0f, 1.0f},
                           button.hoverAlpha);
    // Read after hover.Step, which has advanced the state for this frame; a press counts only once
    // the hover is both armed and grown.
    const bool click = hover.armed && hover.grown && IButton::LeftPressed();
    return click ? under : None;
}

size_t WrapIndex(long long index, size_t count)
{
    if (count == 0)
        return 0;
    const long long n = static_cast<long long>(count);
    // C++ remainders keep the sign of the dividend: for index -1 and count 3, -1 % 3 is -1, adding
    // 3 gives 2, and the last % 3 leaves 2.
    return static_cast<size_t>(((index % n) + n) % n);
}

} // namespace Game
