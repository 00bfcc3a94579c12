/*
 * Gives a two-state button its pictures: a click asks TurnOver to change the state, and ShowState
 * then picks the texture from IsOn.
 */
#include "game/frontend/CheckButton.h"

#include "engine/graphics/Sprite.h"
#include "engine/resources/ResourceReference.h"

namespace Game
{

void CheckButton::Describe(Engine::PropertyVisitor& visitor)
{
    IButton::Describe(visitor);
    visitor.Value("Path1", path1);
    visitor.Value("Path2", path2);
}

void CheckButton::Initialize()
{
    IButton::Initialize();
    offTexture = Engine::ResourceReference::Resolve<Engine::Texture>(path1);
    onTexture = Engine::ResourceReference::Resolve<Engine::Texture>(path2);
}

void CheckButton::Update()
{
    Hover();
    // TurnOver runs only after a click; when it returns false the old picture stays.
    if (!Clicked() || !TurnOver())
        return;
    ShowState();
}

void CheckButton::ShowState()
{
    if (sprite)
        sprite->SetTexture(IsOn() ? onTexture : offTexture);
}

} // namespace Game
